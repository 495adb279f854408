#pragma once
// The desktop as the game's device: the data folder under the XDG data home, an identifier made
// once for this installation and kept in that folder, SDL's browser launch and clipboard, and a
// quit request the main loop reads.

#include <functional>
#include <string>

#include "platform/Device.h"

namespace vantor {

class DesktopDevice : public Device {
 public:
  // Opens a URL in the browser; true when it was handed over.
  using UrlOpener = std::function<bool(const std::string& url)>;
  static constexpr const char* kIdFile = "device-id";

  // `saveDir` (the --save-dir option) replaces the default folder when not empty. `opener`
  // defaults to SDL's.
  explicit DesktopDevice(std::string saveDir = {}, UrlOpener opener = {});

  // $XDG_DATA_HOME/vantor, or ~/.local/share/vantor: the folder the headless runner uses too.
  static std::string DefaultDataPath();
  // Only http and https links are opened; anything else (a file, a script) is refused.
  static bool IsWebUrl(const std::string& url);

  std::string PersistentDataPath() const override { return dataPath_; }
  std::string DeviceUniqueIdentifier() const override { return deviceId_; }
  std::string ApplicationVersion() const override;
  PlatformKind Kind() const override { return PlatformKind::Desktop; }
  void OpenURL(const std::string& url) override;
  void SetClipboard(const std::string& text) override;
  std::string GetClipboard() const override;
  void Quit() override { quitRequested_ = true; }

  bool QuitRequested() const { return quitRequested_; }
  // What went wrong setting up the folder or the identifier, empty when nothing did. The game
  // runs on regardless: without a folder it keeps this run's identifier in memory.
  const std::string& problem() const { return problem_; }

 private:
  void LoadOrMakeIdentifier();

  std::string dataPath_;
  std::string deviceId_;
  std::string problem_;
  std::string clipboard_;  // while SDL has no window, the clipboard stays within the game
  UrlOpener opener_;
  bool quitRequested_ = false;
};

}  // namespace vantor
