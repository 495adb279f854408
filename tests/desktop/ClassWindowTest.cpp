// The class panel in the real window (Xvfb, Mesa's software renderer), on a fresh colony: a
// scripted player opens it from the HUD's Tasks button, tries to complete the first task before it
// is reached (refused), buys and places a rest area from the market, completes the task from its
// row and closes the panel. Screenshots stay in the build folder (tests/desktop/shots): the open
// panel, the panel after the completion with its toast, and the colony once it is closed.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "WindowTestTools.h"

namespace {

using vantor::window_test::HudButton;
using vantor::window_test::HudButtonAt;
using vantor::window_test::Json;
using vantor::window_test::PixelAt;
using vantor::window_test::PlayScript;
using vantor::window_test::Shell;

const std::string kShots = VANTOR_SHOTS_DIR;

// Where things are on a 1280 × 720 window (dp = pixels there) with the camera as the colony
// starts: the HUD's Tasks and Market buttons, the class panel's first row's complete button and
// its close button, the market's first buy button and confirm, and free ground.
const std::array<int, 2> kTasks = HudButtonAt(HudButton::ClassTasks);
const std::array<int, 2> kMarket = HudButtonAt(HudButton::Market);
constexpr int kCompleteFirstRow[2] = {815, 310};
constexpr int kClose[2] = {640, 630};
constexpr int kBuyFirstRow[2] = {777, 236};
constexpr int kConfirm[2] = {640, 680};
constexpr int kFreeGround[2] = {900, 420};
// Inside the class panel, below its rows: its dark face, or the ground once it is closed.
constexpr int kPanelFace[2] = {640, 560};

int Brightness(const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; }

TEST(ClassWindow, TheFirstTaskIsCompletedFromThePanelTheHudOpens) {
  const std::string saveDir = kShots + "/class-colony";
  const std::string opened = kShots + "/class-open.png", done = kShots + "/class-done.png",
                    closed = kShots + "/class-closed.png";
  const auto tap = [](const auto& at) { return Json{{"tap", {at[0], at[1]}}}; };
  const auto wait = [](int frames) { return Json{{"wait", {{"frames", frames}}}}; };
  const Json script = {
      {"window", {1280, 720}},
      {"seed", 1},
      {"steps",
       {{{"wait", {{"scene", "colony"}}}}, wait(10),
        tap(kTasks), wait(5), {{"screenshot", opened}},
        tap(kCompleteFirstRow), wait(3),  // no rest area yet: refused
        tap(kMarket), wait(5), tap(kBuyFirstRow), wait(3),
        {{"move", {kFreeGround[0], kFreeGround[1]}}}, wait(3), tap(kConfirm), wait(10),
        tap(kTasks), wait(5), tap(kCompleteFirstRow), wait(5), {{"screenshot", done}},
        tap(kClose), wait(5), {{"screenshot", closed}}, wait(1)}}};
  const Json summary = PlayScript(kShots, "class", script, saveDir);
  const bool saved = Shell("test -s " + saveDir + "/data.vantor") == 0;
  Shell("rm -rf " + saveDir);
  ASSERT_TRUE(summary.is_object()) << "the game failed or xvfb-run is missing: see " << kShots << "/class.err.txt";

  // The rest area's price paid, the task's credit received once; the completion saved the colony.
  int restAreas = 0;
  for (const Json& b : summary["buildings"]) restAreas += b["kind"] == "RestArea";
  EXPECT_EQ(restAreas, 1) << summary["buildings"];
  EXPECT_EQ(summary["ledger"]["CloudCredit"].get<int>(), 120 - 25 + 1) << summary["ledger"];
  EXPECT_TRUE(saved) << "completing a task saves the colony";

  const auto open = PixelAt(opened, kPanelFace[0], kPanelFace[1]);
  ASSERT_GE(open[0], 0) << opened << " is missing";
  EXPECT_LT(Brightness(open), 200) << opened << ": no class panel";
  const auto after = PixelAt(closed, kPanelFace[0], kPanelFace[1]);
  ASSERT_GE(after[0], 0) << closed << " is missing";
  EXPECT_GT(Brightness(after), Brightness(open) + 100) << closed << ": the panel did not close";
}

}  // namespace
