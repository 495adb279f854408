/*
 * Sets up the data folder and the installation's identifier in the constructor, then serves the
 * game's requests for links and the clipboard. The folder comes first, because
 * LoadOrMakeIdentifier reads problem_ to learn whether there is a place to write. Folder and file
 * errors are kept in problem_ rather than thrown, and an identifier is set on each of those paths
 * too.
 */
#include "desktop/DesktopDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#ifndef VANTOR_VERSION
#error "VANTOR_VERSION must name the project's version"
#endif

namespace vantor {
namespace fs = std::filesystem;
namespace {

constexpr size_t kIdLength = 32;  // hexadecimal digits

// Lower case only: an upper-case A fails, and the file it came from then counts as damaged.
bool IsIdentifier(const std::string& s) {
  return s.size() == kIdLength &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); });
}

std::string NewIdentifier() {
  std::random_device entropy;
  static const char digits[] = "0123456789abcdef";
  std::string id;
  while (id.size() < kIdLength) {
    // Each draw yields eight digits, four bits at a time from the low end, so four draws make the
    // 32.
    unsigned v = entropy();
    for (int i = 0; i < 8 && id.size() < kIdLength; ++i, v >>= 4) id += digits[v & 0xF];
  }
  return id;
}

// The first free name of `base.damaged`, `base.damaged.1`, ...: a damaged file is kept for support
// and never overwritten.
fs::path SetAsideName(const fs::path& base) {
  fs::path candidate = base.string() + ".damaged";
  std::error_code ec;
  // With .damaged and .damaged.1 taken, the result is .damaged.2. An error in exists reads as
  // false and ends the search.
  for (int n = 1; fs::exists(candidate, ec); ++n) candidate = base.string() + ".damaged." + std::to_string(n);
  return candidate;
}

}  // namespace

std::string DesktopDevice::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/vantor";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/vantor";
}

bool DesktopDevice::IsWebUrl(const std::string& url) {
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (scheme != "http" && scheme != "https") return false;
  if (url.compare(scheme.size(), 3, "://") != 0 || url.size() <= scheme.size() + 3) return false;
  // No spaces or control characters: they would change what the browser launcher is told.
  return std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

DesktopDevice::DesktopDevice(std::string saveDir, UrlOpener opener)
    : dataPath_(saveDir.empty() ? DefaultDataPath() : std::move(saveDir)), opener_(std::move(opener)) {
  while (dataPath_.size() > 1 && dataPath_.back() == '/') dataPath_.pop_back();
  if (!opener_) opener_ = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  std::error_code ec;
  fs::create_directories(dataPath_, ec);
  if (ec) problem_ = "cannot make the data folder " + dataPath_ + ": " + ec.message();
  LoadOrMakeIdentifier();
  if (!problem_.empty()) std::fprintf(stderr, "vantor: %s\n", problem_.c_str());
}

void DesktopDevice::LoadOrMakeIdentifier() {
  const fs::path file = fs::path(dataPath_) / kIdFile;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    std::ifstream in(file);
    std::string id;
    std::getline(in, id);
    if (in && IsIdentifier(id)) {
      deviceId_ = id;
      return;
    }
    // Damaged: set it aside and make a new one.
    fs::rename(file, SetAsideName(file), ec);
    if (ec) {
      problem_ = "cannot set aside the damaged " + file.string() + ": " + ec.message();
      // Returns without writing, so the damaged file stays where it is and the new identifier
      // lasts for this run only.
      deviceId_ = NewIdentifier();
      return;
    }
  }
  deviceId_ = NewIdentifier();
  if (!problem_.empty()) return;  // no folder to keep it in
  // Written whole under another name first, so that a crash leaves no half an identifier.
  const fs::path part = file.string() + ".tmp";
  {
    std::ofstream out(part, std::ios::trunc);
    out << deviceId_ << '\n';
    // Output is buffered, so a full disk may show only at the flush; testing it keeps a short file
    // from being renamed into place.
    if (!out.flush()) {
      problem_ = "cannot write " + part.string();
      return;
    }
  }
  fs::rename(part, file, ec);
  if (ec) problem_ = "cannot keep " + file.string() + ": " + ec.message();
}

std::string DesktopDevice::ApplicationVersion() const { return VANTOR_VERSION; }

void DesktopDevice::OpenURL(const std::string& url) {
  if (!IsWebUrl(url)) {
    std::fprintf(stderr, "vantor: not opening %s: only web links are opened\n", url.c_str());
    return;
  }
  if (!opener_(url)) std::fprintf(stderr, "vantor: could not open %s: %s\n", url.c_str(), SDL_GetError());
}

void DesktopDevice::SetClipboard(const std::string& text) {
  // The copy is kept even when SDL takes the text, as GetClipboard falls back to it whenever SDL
  // has no text to offer.
  clipboard_ = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string DesktopDevice::GetClipboard() const {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return clipboard_;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  SDL_free(text);
  return out;
}

}  // namespace vantor
