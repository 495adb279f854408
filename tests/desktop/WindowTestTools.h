#pragma once
// What the window tests share: a shell command, a JSON file read back, a screenshot's pixel, and a
// script played in the game's window under a virtual screen.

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

// Plays `script` in the game's window (1280 × 720 under Xvfb) on a fresh colony, leaving the script,
// the summary and the error output in the shots folder as NAME.json, NAME.out.json and NAME.err.txt.
// Returns the summary, or a JSON null with `error` set when the run failed.
inline Json PlayScript(const Json& script, const std::string& name, std::string& error) {
  const std::string shots = VANTOR_SHOTS_DIR;
  const std::string saveDir = shots + "/" + name + "-colony";
  const std::string path = shots + "/" + name + ".json", out = shots + "/" + name + ".out.json",
                    err = shots + "/" + name + ".err.txt";
  if (Shell("mkdir -p " + shots + " && rm -rf " + saveDir + " && mkdir -p " + saveDir) != 0) {
    error = "cannot make " + saveDir;
    return nullptr;
  }
  std::ofstream(path) << script.dump(2);
  const int status = Shell("LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 1280x720x24\" " VANTOR_EXE
                           " --data " VANTOR_DATA_DIR " --save-dir " + saveDir + " --script " + path + " > " + out +
                           " 2> " + err);
  Shell("rm -rf " + saveDir);
  if (status != 0) {
    error = "the game failed; see " + err;
    return nullptr;
  }
  return JsonFile(out);
}

}  // namespace vantor::window_test
