// The SDL sound device without a sound card, and the desktop device on a folder of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/DesktopDevice.h"
#include "desktop/SdlAudioDevice.h"

namespace vantor::test {
namespace fs = std::filesystem;
namespace {

// Runs the SDL sound device and the desktop device against the real environment and file system,
// with no sound card or browser needed. Tests that need a folder use a fixture that clears one
// path before and after each of them, and the device under test is left to create it. Identifier
// tests build a device, then read its file back to compare what is on disk with what it reports.
// The helper here returns the first line without its newline, or an empty string when the file
// cannot be opened.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p);
  std::string s;
  std::getline(in, s);
  return s;
}

class Folder : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart. Tests within one process share
  // the path, so it is cleared here, and it is not created, so that the device has to do that.
  Folder() : dir(fs::path(::testing::TempDir()) / ("vantor-desktop-" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
  }
  ~Folder() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST(SdlAudio, PlaysWithTheDummyDriverAndIsSilentWithoutAnyDriver) {
  struct Row {
    const char* driver;
    bool open;
  };
  for (const Row& r : {Row{"dummy", true}, Row{"no-such-driver", false}}) {
    SCOPED_TRACE(r.driver);
    ::setenv("SDL_AUDIODRIVER", r.driver, 1);
    // Built after the driver variable is set, because the next lines expect the device to be open,
    // or not, straight after construction.
    SdlAudioDevice device;
    EXPECT_EQ(device.IsOpen(), r.open);
    EXPECT_EQ(device.silenceReason().empty(), r.open);
    // Whatever the machine has, playing never fails.
    device.Play("music.colony", 1.0f, true);
    device.SetLevel("music.colony", 0.0f);
    device.Play("cue.press", 0.3f, false);
    // A clip nobody supplies, and stopping one that never played, must be harmless with or without
    // a driver.
    device.Play("site.nobody-made-this", 0.3f, false);
    device.Stop("music.colony");
    device.Stop("never played");
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(Folder, TheIdentifierIsMadeOnceAndKept) {
  DesktopDevice first(dir.string());
  EXPECT_TRUE(first.problem().empty()) << first.problem();
  EXPECT_EQ(first.PersistentDataPath(), dir.string());
  const std::string id = first.DeviceUniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(ReadFile(dir / DesktopDevice::kIdFile), id);
  // The trailing slash must not make a second folder: the path comes back without it and the
  // identifier is the same.
  DesktopDevice again(dir.string() + "/");
  EXPECT_EQ(again.DeviceUniqueIdentifier(), id);
  EXPECT_EQ(again.PersistentDataPath(), dir.string());
  // The identifier belongs to the folder, so another folder gets a different one.
  EXPECT_NE(DesktopDevice((dir / "elsewhere").string()).DeviceUniqueIdentifier(), id);
}

TEST_F(Folder, ADamagedIdentifierIsSetAsideAndReplaced) {
  for (const std::string& damaged : {std::string("not an id"), std::string(""), std::string(40, 'a')}) {
    SCOPED_TRACE(damaged);
    fs::remove_all(dir);
    fs::create_directories(dir);
    { std::ofstream(dir / DesktopDevice::kIdFile) << damaged; }
    { std::ofstream(dir / "device-id.damaged") << "an older one"; }
    DesktopDevice device(dir.string());
    EXPECT_EQ(device.DeviceUniqueIdentifier().size(), 32u);
    EXPECT_EQ(ReadFile(dir / DesktopDevice::kIdFile), device.DeviceUniqueIdentifier());
    EXPECT_EQ(ReadFile(dir / "device-id.damaged"), "an older one");  // never overwritten
    // The first name was already taken by the older file, so the damaged text moves on to the name
    // ending in .1.
    EXPECT_EQ(ReadFile(dir / "device-id.damaged.1"), damaged);
  }
}

TEST(DesktopDevice, AFolderThatCannotBeMadeLeavesAnIdentifierForThisRun) {
  // Linux's /proc does not let directories be created in it, even by root, so this fails on any
  // account.
  DesktopDevice device("/proc/vantor-cannot-be-here");
  EXPECT_FALSE(device.problem().empty());
  EXPECT_EQ(device.DeviceUniqueIdentifier().size(), 32u);
}

TEST_F(Folder, TheDefaultFolderIsTheXdgDataHomeOrTheHomesShare) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from getenv may no longer hold the old value after
  // setenv.
  const std::string kept = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", dir.string().c_str(), 1);
  DesktopDevice device;
  EXPECT_EQ(device.PersistentDataPath(), (dir / "vantor").string());
  EXPECT_TRUE(fs::is_directory(dir / "vantor"));
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  EXPECT_EQ(DesktopDevice::DefaultDataPath(), std::string(home ? home : "/tmp") + "/.local/share/vantor");
  if (xdg) ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
}

TEST_F(Folder, OnlyWebLinksAreOpened) {
  std::vector<std::string> opened;
  // The callback stands in for the browser and records what gets through.
  DesktopDevice device(dir.string(), [&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  for (const char* url : {"https://example.org/privacy", "HTTP://example.org/x?y=1", "file:///etc/passwd",
                          "javascript:alert(1)", "https://", "https://example.org/a b", "ftp://example.org",
                          "httpx://example.org", ""})
    device.OpenURL(url);
  // Two of the nine pass: the scheme may be in capitals, but a missing host, a space or another
  // scheme is refused.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "HTTP://example.org/x?y=1"}));
}

TEST_F(Folder, KindVersionClipboardAndQuit) {
  DesktopDevice device(dir.string());
  EXPECT_EQ(device.Kind(), PlatformKind::Desktop);
  EXPECT_EQ(device.ApplicationVersion(), VANTOR_VERSION);
  device.SetClipboard("game id 1234");
  EXPECT_EQ(device.GetClipboard(), "game id 1234");
  EXPECT_FALSE(device.QuitRequested());
  // Quitting only raises a flag to be asked for, so the test process carries on.
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
}

}  // namespace
}  // namespace vantor::test
