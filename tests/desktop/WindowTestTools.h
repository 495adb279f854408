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

// The centre of a HUD button on a 1280 × 720 window at scale 1, by its place in the HUD's row
// (HudSlot in content/Hud.h: 96 dp buttons 6 dp apart and from the right edge).
enum class HudButton { Recipes, Center, Settings, Market, Storage, ClassTasks };
inline std::array<int, 2> HudButtonAt(HudButton slot) { return {1226 - 102 * static_cast<int>(slot), 28}; }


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

// Plays `script` in the real game under a virtual screen of `width` × `height` with `saveDir` as its
// data folder (made empty first) and `dataDir` as its game data, writing the script, the summary and the error output as
// `shots`/`name`.json, .out.json and .err.txt. The summary, or a JSON null when the game failed
// (its error output says why).
inline Json PlayScript(const std::string& shots, const std::string& name, const Json& script, const std::string& saveDir,
                       int width = 1280, int height = 720, const std::string& dataDir = VANTOR_DATA_DIR) {
  if (Shell("mkdir -p " + shots + " && rm -rf " + saveDir + " && mkdir -p " + saveDir) != 0) return nullptr;
  if (Shell("command -v xvfb-run > /dev/null") != 0) return nullptr;
  const std::string path = shots + "/" + name + ".json", out = shots + "/" + name + ".out.json",
                    err = shots + "/" + name + ".err.txt";
  std::ofstream(path) << script.dump(2);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  if (Shell("LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 " + screen + "\" " VANTOR_EXE
            " --data " + dataDir + " --save-dir " + saveDir + " --script " + path + " > " + out + " 2> " + err) != 0)
    return nullptr;
  return JsonFile(out);
}

}  // namespace vantor::window_test
