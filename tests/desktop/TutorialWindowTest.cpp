// The tutorial in the real window (Xvfb, Mesa's software renderer): a scripted player starts a new
// colony and plays the rest-area lesson by taps alone, from the opening page to the follow-up page.
// After each tap the run's summary says which step the lesson reached and which hint it showed
// then, and the screenshot taken then shows the hint's frame round the thing to tap next.
// Screenshots stay in the build folder (tests/desktop/shots/tutorial-*.png).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "WindowTestTools.h"

namespace {

using namespace vantor::window_test;

const std::string kShots = VANTOR_SHOTS_DIR;

// One tap of the lesson, on a 1280 × 720 window (dp = pixels there), and what follows it: the step
// and hint (or page) the tutorial shows, and a point on the left bar of the hint's frame, which
// is drawn in its yellow (none where the frame goes round an object in the world, found by probe).
struct Tap {
  const char* name;
  Json at;
  int step, hint, page;
  std::array<int, 2> frameBar;  // {-1, -1}: none to look at
};

bool Yellow(const std::array<int, 3>& c) { return c[0] > 220 && c[1] > 170 && c[1] < 240 && c[2] < 110; }

TEST(TutorialWindow, ANewColonyPlaysTheRestAreaLessonByTapsAlone) {
  const std::string saveDir = kShots + "/tutorial-colony";
  ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
  // The HUD's buttons, and a point on the left bar of a hint's frame round one of them.
  const std::array<int, 2> market = HudButtonAt(HudButton::Market), center = HudButtonAt(HudButton::Center);
  const auto frameLeftOf = [](std::array<int, 2> button) { return std::array<int, 2>{button[0] - 51, button[1]}; };
  const std::vector<Tap> taps = {
      {"lesson", {178, 294}, 1, 0, -1, frameLeftOf(market)},  // the page's first lesson; the HUD's market
      {"market", market, 2, 1, -1, {441, 160}},           // the market opens: its buildings tab
      {"buildings", {541, 160}, 3, 2, -1, {723, 236}},    // the buildings listed: the rest area's buy
      {"buy", {777, 236}, 4, 3, -1, {-1, -1}},            // the ghost, where the pointer is
      {"ground", {900, 420}, 5, 4, -1, {581, 680}},       // the ghost moved there; confirm
      {"confirm", {640, 680}, 6, 5, -1, frameLeftOf(center)},  // it stands; the HUD's return to the center
      {"to-center", center, 7, 6, -1, {-1, -1}},      // the coordinate center itself
      {"center", {{"object", "coordinatecenter"}, {"lift", 2}}, 8, 7, -1, {433, 234}},  // recruit
      {"recruit", {536, 234}, 9, 8, -1, {433, 506}},      // close
      {"close", {640, 506}, 1, -1, 1, {-1, -1}},          // the follow-up page
  };
  Json steps = Json::array({{{"wait", {{"scene", "colony"}}}}, {{"wait", {{"frames", 10}}}}});
  steps.push_back({{"screenshot", kShots + "/tutorial-0-opening.png"}});
  steps.push_back({{"wait", {{"frames", 1}}}});
  for (size_t i = 0; i < taps.size(); ++i) {
    const std::string shot = kShots + "/tutorial-" + std::to_string(i + 1) + "-" + taps[i].name + ".png";
    steps.push_back({{"tap", taps[i].at}});
    steps.push_back({{"wait", {{"frames", 8}}}});
    steps.push_back({{"clock", taps[i].name}});
    steps.push_back({{"probe", taps[i].name}, {"at", {{"object", "coordinatecenter"}, {"lift", 3}}}});
    steps.push_back({{"screenshot", shot}});
    steps.push_back({{"wait", {{"frames", 1}}}});  // the shot is of the frame before the next tap
  }
  const Json script = {{"window", {1280, 720}}, {"seed", 1}, {"steps", steps}};
  const Json summary = PlayScript(kShots, "tutorial", script, saveDir);
  Shell("rm -rf " + saveDir);
  ASSERT_TRUE(summary.is_object()) << "see " << kShots << "/tutorial.err.txt";
  const Json& tutorial = summary["tutorial"];
  ASSERT_TRUE(tutorial.is_object()) << "the summary has no tutorial";

  // The run's clock and the colony scene's differ by the loading screen's time.
  const double offset = summary["seconds"].get<double>() - tutorial["time"].get<double>();
  const Json& history = tutorial["history"];
  ASSERT_FALSE(history.empty());
  EXPECT_EQ(history[0]["page"], 0) << "the opening page first";
  for (size_t i = 0; i < taps.size(); ++i) {
    const Tap& tap = taps[i];
    SCOPED_TRACE(tap.name);
    const double at = summary["script"]["clocks"][tap.name].get<double>() - offset + 1e-6;
    const Json* shown = nullptr;
    for (const Json& change : history)
      if (change["time"].get<double>() <= at) shown = &change;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["running"].get<bool>());
    EXPECT_EQ((*shown)["step"], tap.step);
    EXPECT_EQ((*shown)["hint"], tap.hint);
    EXPECT_EQ((*shown)["page"], tap.page);
    EXPECT_EQ((*shown)["lesson"], tap.page < 0 ? Json("restArea") : Json(nullptr));

    const std::string shot = kShots + "/tutorial-" + std::to_string(i + 1) + "-" + tap.name + ".png";
    std::array<int, 2> bar = tap.frameBar;
    if (tap.hint == 6) {  // round the coordinate center: 112 dp about the point 3 m above it
      const Json& p = summary["script"]["probes"][tap.name];
      bar = {static_cast<int>(p[0].get<double>()) - 56 - 3, static_cast<int>(p[1].get<double>())};
    }
    if (bar[0] >= 0) {
      const auto colour = PixelAt(shot, bar[0], bar[1]);
      ASSERT_GE(colour[0], 0) << shot << " is missing";
      EXPECT_TRUE(Yellow(colour)) << shot << ": no hint frame at " << bar[0] << ", " << bar[1] << " (" << colour[0]
                                  << ", " << colour[1] << ", " << colour[2] << ")";
    }
  }
  // The lesson was played for real: a rest area stands and a worker was recruited.
  int restAreas = 0;
  for (const Json& b : summary["buildings"]) restAreas += b["kind"] == "RestArea";
  EXPECT_EQ(restAreas, 1);
  EXPECT_EQ(summary["capacity"]["workers"], 1);
  EXPECT_EQ(tutorial["page"], 1);
  EXPECT_EQ(tutorial["hint"], -1);
}

}  // namespace
