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

// Plays `script` in the game under a virtual screen of its window's size, with `saveDir` as the data
// folder; the files go to `stem`.json, .out.json and .err.txt. The summary, or a null value with
// `error` saying why when the game failed.
inline Json PlayScript(const std::string& exe, const std::string& dataDir, const std::string& stem, const Json& script,
                       const std::string& saveDir, std::string& error) {
  const std::string path = stem + ".json", out = stem + ".out.json", err = stem + ".err.txt";
  std::ofstream(path) << script.dump(2);
  const Json& window = script.contains("window") ? script["window"] : Json::array({1280, 720});
  const std::string screen = std::to_string(window[0].get<int>()) + "x" + std::to_string(window[1].get<int>()) + "x24";
  if (Shell("LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 " + screen + "\" " + exe +
            " --data " + dataDir + " --save-dir " + saveDir + " --script " + path + " > " + out + " 2> " + err) != 0) {
    error = "the game failed: see " + err;
    return nullptr;
  }
  return JsonFile(out);
}

}  // namespace vantor::window_test
