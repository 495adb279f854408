#pragma once
// The device and the application: where persistent data lives, who this installation is, and the
// few things the game asks of the operating system.

#include <string>
#include <vector>

namespace vantor {

enum class PlatformKind { Desktop, Android, IPhone, Headless };

class Device {
 public:
  virtual ~Device() = default;
  // The folder that survives between runs (no trailing '/').
  virtual std::string PersistentDataPath() const = 0;
  // Stable for an installation: the same every run until the application's data is wiped.
  virtual std::string DeviceUniqueIdentifier() const = 0;
  virtual std::string ApplicationVersion() const = 0;
  virtual PlatformKind Kind() const = 0;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  virtual std::string GetClipboard() const = 0;
  virtual void Quit() = 0;
};

// For tests and the headless runner: everything is a field, and requests are recorded.
class HeadlessDevice : public Device {
 public:
  std::string dataPath = "/tmp/vantor-headless";
  std::string deviceId = "headless-device";
  std::string version = "0.1.0";
  std::string clipboard;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;

  std::string PersistentDataPath() const override { return dataPath; }
  std::string DeviceUniqueIdentifier() const override { return deviceId; }
  std::string ApplicationVersion() const override { return version; }
  PlatformKind Kind() const override { return PlatformKind::Headless; }
  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  std::string GetClipboard() const override { return clipboard; }
  void Quit() override { quitRequested = true; }
};

}  // namespace vantor
