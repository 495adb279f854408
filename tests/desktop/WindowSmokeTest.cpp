// The real game in its window on a virtual screen (Xvfb, Mesa's software renderer), driven by
// scripts of input: what a player sees and what a press reaches. Screenshots stay in the build
// folder (tests/desktop/shots) for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <stb_image.h>

#include "WindowTestTools.h"

namespace {

using Json = nlohmann::json;
using vantor::window_test::HudButton;
using vantor::window_test::HudButtonAt;

const std::string kShots = VANTOR_SHOTS_DIR;

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The colour at a pixel, each channel 0..1.
  std::array<float, 3> At(float x, float y) const {
    const int ix = std::clamp(static_cast<int>(x), 0, width - 1), iy = std::clamp(static_cast<int>(y), 0, height - 1);
    const unsigned char* p = &rgb[(static_cast<size_t>(iy) * width + ix) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
};

Picture Load(const std::string& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
  if (data) {
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str(), nullptr, false);
}

// Runs the game with a script under a virtual screen of the script's window size; its summary.
Json Play(const std::string& name, const Json& script, int width, int height, const std::string& options = {}) {
  const std::string scriptPath = kShots + "/" + name + ".json", out = kShots + "/" + name + ".out.json",
                    err = kShots + "/" + name + ".err.txt";
  std::ofstream(scriptPath) << script.dump(2);
  const std::string command = "LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s \"-screen 0 " +
                              std::to_string(width) + "x" + std::to_string(height) + "x24\" " VANTOR_EXE
                              " --data " VANTOR_DATA_DIR " " + options + " --script " + scriptPath + " > " + out + " 2> " + err;
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command << "\n(see " << err << ")";
  return ReadJson(out);
}

// A colour's shade with its brightness taken out, so that lighting does not move it.
std::array<float, 3> Hue(std::array<float, 3> c) {
  const float top = std::max({c[0], c[1], c[2], 1e-3f});
  return {c[0] / top, c[1] / top, c[2] / top};
}

void ExpectHue(std::array<float, 3> seen, std::array<float, 3> wanted, const std::string& what) {
  const auto a = Hue(seen), b = Hue(wanted);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(a[k], b[k], 0.08f) << what << " channel " << k << ": seen " << seen[0] << ", " << seen[1] << ", "
                                   << seen[2];
}

std::array<float, 3> DataColour(const Json& c) { return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()}; }

class WindowSmoke : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::system(("mkdir -p " + kShots).c_str());
    ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
  }
};

TEST_F(WindowSmoke, TheColonyIsDrawnWithItsGroundAndBuildingsWhereTheyStand) {
  const Json map = ReadJson(VANTOR_DATA_DIR "/map.json");
  const Json buildings = ReadJson(VANTOR_DATA_DIR "/templates/buildings.json");
  const auto ground = DataColour(map["ground"]["visual"]["color"]);
  const auto center = DataColour(buildings["coordinateCenter"]["visuals"]["."]["color"]);
  const Json script = {{"window", {1280, 720}},
                       {"steps",
                        {{{"wait", {{"scene", "colony"}}}},
                         {{"wait", {{"frames", 10}}}},
                         {{"probe", "ground"}, {"at", {{"world", {215, 0, 185}}}}},  // clear of the ore at (200, 200)
                         {{"probe", "center"}, {"at", {{"object", "coordinatecenter"}, {"lift", 2}}}},
                         {{"screenshot", kShots + "/colony.png"}}}}};
  const Json summary = Play("colony", script, 1280, 720);
  ASSERT_TRUE(summary.is_object());
  const Json& probes = summary["script"]["probes"];
  const Picture shot = Load(kShots + "/colony.png");
  ASSERT_EQ(shot.width, 1280);
  ASSERT_EQ(shot.height, 720);
  ExpectHue(shot.At(probes["ground"][0], probes["ground"][1]), ground, "the ground");
  const float cx = probes["center"][0], cy = probes["center"][1];
  ASSERT_TRUE(cx >= 0 && cx < 1280 && cy >= 0 && cy < 720) << "the coordinate center is out of sight";
  ExpectHue(shot.At(cx, cy), center, "the coordinate center");
  // The HUD's credit reads as text: in the strip's top-left corner, where the caption and the
  // amount are written, some pixels are far brighter than the strip behind them.
  const auto strip = shot.At(6, 52);
  float brightest = 0;
  for (int y = 4; y < 50; ++y)
    for (int x = 8; x < 120; ++x) {
      const auto c = shot.At(static_cast<float>(x), static_cast<float>(y));
      brightest = std::max(brightest, c[0] + c[1] + c[2]);
    }
  EXPECT_GT(brightest, strip[0] + strip[1] + strip[2] + 1.0f) << "no text in the HUD's credit corner";
}

TEST_F(WindowSmoke, ALetterboxBarIsBlackAndAPressThereReachesNothing) {
  // 1600 × 1200 is taller than 16:9: the picture is 1600 × 900 between bars of 150 pixels.
  const Json script = {{"window", {1600, 1200}},
                       {"steps",
                        {{{"wait", {{"scene", "colony"}}}},
                         {{"wait", {{"frames", 10}}}},
                         {{"hit", "top bar"}, {"at", {800, 60}}},
                         {{"hit", "bottom bar"}, {"at", {800, 1150}}},
                         {{"hit", "picture"}, {"at", {800, 600}}},
                         {{"tap", {800, 60}}},
                         {{"wait", {{"frames", 2}}}},
                         {{"screenshot", kShots + "/letterbox.png"}}}}};
  const Json summary = Play("letterbox", script, 1600, 1200);
  ASSERT_TRUE(summary.is_object());
  const Json& hits = summary["script"]["hits"];
  EXPECT_TRUE(hits["top bar"].is_null()) << hits;
  EXPECT_TRUE(hits["bottom bar"].is_null()) << hits;
  EXPECT_TRUE(hits["picture"].is_string()) << hits;  // the colony itself: the ground or what stands on it
  const Picture shot = Load(kShots + "/letterbox.png");
  ASSERT_EQ(shot.height, 1200);
  // The HUD runs along the top of the window, over the top bar; the bar below it stays black.
  for (float y : {80.0f, 110.0f, 148.0f, 1052.0f, 1198.0f})
    for (float x : {5.0f, 800.0f, 1595.0f}) {
      const auto c = shot.At(x, y);
      EXPECT_LT(c[0] + c[1] + c[2], 0.02f) << "bar at " << x << ", " << y;
    }
  const auto inside = shot.At(800, 600);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 0.3f) << "the picture between the bars is dark";
}

TEST_F(WindowSmoke, HoldingAPanKeyMovesTheView) {
  const Json script = {{"window", {1280, 720}},
                       {"steps",
                        {{{"wait", {{"scene", "colony"}}}},
                         {{"wait", {{"frames", 5}}}},
                         {{"probe", "before"}, {"at", {{"world", {200, 0, 200}}}}},
                         {{"key", "D"}, {"frames", 25}},
                         {{"probe", "after"}, {"at", {{"world", {200, 0, 200}}}}},
                         {{"screenshot", kShots + "/panned.png"}}}}};
  const Json summary = Play("pan", script, 1280, 720);
  ASSERT_TRUE(summary.is_object());
  const Json& probes = summary["script"]["probes"];
  // The view went right, so a point on the ground slid left on screen.
  EXPECT_LT(probes["after"][0].get<float>(), probes["before"][0].get<float>() - 20) << probes;
}

// The HUD's settings button, pressed by the scripted player as a mouse presses it, opens the
// settings panel over the world.
TEST_F(WindowSmoke, TappingTheSettingsButtonOpensThePanel) {
  const auto settings = HudButtonAt(HudButton::Settings);
  const Json press = {{"press", settings}}, release = {{"release", settings}};
  const Json script = {{"window", {1280, 720}},
                       {"steps",
                        {{{"wait", {{"scene", "colony"}}}},
                         {{"wait", {{"frames", 5}}}},
                         {{"screenshot", kShots + "/before-settings.png"}},
                         press,
                         {{"wait", {{"frames", 2}}}},
                         release,
                         {{"wait", {{"frames", 3}}}},
                         {{"screenshot", kShots + "/settings.png"}}}}};
  const Json summary = Play("settings", script, 1280, 720);
  ASSERT_TRUE(summary.is_object());
  const Json map = ReadJson(VANTOR_DATA_DIR "/map.json");
  // Between the panel's two columns, below its title: the world before, the panel's dark face after.
  const auto ground = DataColour(map["ground"]["visual"]["color"]);
  ExpectHue(Load(kShots + "/before-settings.png").At(640, 100), ground, "the ground");
  const auto face = Load(kShots + "/settings.png").At(640, 100);
  EXPECT_LT(face[0] + face[1] + face[2], 0.6f)
      << "the settings panel is open: " << face[0] << ", " << face[1] << ", " << face[2];
}

TEST_F(WindowSmoke, GameSpeedRunsMoreStepsOfTheSameLengthAndPauseRunsNone) {
  const Json script = {{"steps",
                        {{{"wait", {{"scene", "colony"}}}},
                         {{"clock", "start"}},
                         {{"speed", 4}},
                         {{"wait", {{"frames", 50}}}},
                         {{"clock", "fast"}},
                         {{"pause", true}},
                         {{"wait", {{"frames", 50}}}},
                         {{"clock", "paused"}},
                         {{"pause", false}},
                         {{"speed", 1}},
                         {{"wait", {{"frames", 50}}}},
                         {{"clock", "again"}}}}};
  const Json summary = Play("speed", script, 1280, 720);
  ASSERT_TRUE(summary.is_object());
  const Json& clocks = summary["script"]["clocks"];
  // A scripted frame lasts one fixed step, 0.02 s.
  EXPECT_NEAR(clocks["fast"].get<double>() - clocks["start"].get<double>(), 50 * 4 * 0.02, 1e-6) << clocks;
  EXPECT_NEAR(clocks["paused"].get<double>() - clocks["fast"].get<double>(), 0, 1e-6) << clocks;
  EXPECT_NEAR(clocks["again"].get<double>() - clocks["paused"].get<double>(), 50 * 0.02, 1e-6) << clocks;
}

TEST_F(WindowSmoke, TheColonyIsSavedWhenTheGameEnds) {
  const std::string folder = kShots + "/saved";
  std::system(("rm -rf " + folder + " && mkdir -p " + folder).c_str());
  const Json script = {{"steps", {{{"wait", {{"scene", "colony"}}}}, {{"wait", {{"frames", 5}}}}}}};
  const Json summary = Play("save", script, 1280, 720, "--save-dir " + folder);
  ASSERT_TRUE(summary.is_object());
  EXPECT_TRUE(std::ifstream(folder + "/data.vantor").good()) << "no save in " << folder;
  std::system(("rm -rf " + folder).c_str());
}

}  // namespace
