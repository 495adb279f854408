#pragma once
// What the window tests share: a shell command, a JSON file read back, and a screenshot's pixel.

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

namespace vantor::window_test {

using Json = nlohmann::json;

inline Json JsonFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str(), nullptr, false);
}

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

#ifdef VANTOR_EXE
// Plays a script file in the game's window on a 1280 × 720 virtual screen, on the data folder
// `saveDir`: the summary goes to `out`, the messages to `err`. The exit status of the game.
inline int PlayScriptOn(const std::string& saveDir, const std::string& script, const std::string& out,
                        const std::string& err) {
  return Shell("LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1280x720x24\" " VANTOR_EXE
               " --data " VANTOR_DATA_DIR " --save-dir " + saveDir + " --script " + script + " > " + out + " 2> " + err);
}
#endif

// The colour of a pixel of a screenshot, each channel 0..255; -1s when the file is missing.
inline std::array<int, 3> PixelAt(const std::string& png, int x, int y) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  if (!data) return {-1, -1, -1};
  const unsigned char* p = data + (static_cast<size_t>(y) * w + x) * 3;
  std::array<int, 3> c{p[0], p[1], p[2]};
  stbi_image_free(data);
  return c;
}

}  // namespace vantor::window_test
