// The market in the real window (Xvfb, Mesa's software renderer), on a fresh colony: a scripted
// player opens the market from the HUD, buys a rest area, tries to confirm it on the coordinate
// center (refused, nothing paid), moves the ghost onto free ground inside the buildable area,
// where it shows green, and confirms. Screenshots stay in the build folder (tests/desktop/shots):
// the open market, the green ghost, and the colony with its new rest area.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "WindowTestTools.h"

namespace {

using vantor::window_test::HudButton;
using vantor::window_test::HudButtonAt;
using vantor::window_test::Json;
using vantor::window_test::JsonFile;
using vantor::window_test::PixelAt;
using vantor::window_test::PlayScript;
using vantor::window_test::Shell;

const std::string kShots = VANTOR_SHOTS_DIR;

// Where things are on a 1280 × 720 window (dp = pixels there) with the camera as the colony
// starts: the HUD's market button, the first row's buy button, the confirm button, the
// coordinate center, and free ground to its lower right.
const std::array<int, 2> kMarket = HudButtonAt(HudButton::Market);
constexpr int kBuyFirstRow[2] = {777, 236};
constexpr int kConfirm[2] = {640, 680};
constexpr int kOnTheCenter[2] = {640, 330};
constexpr int kFreeGround[2] = {900, 420};

TEST(MarketWindow, ARestAreaBoughtFromTheMarketStandsWhereItsGhostShowedGreen) {
  ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
  const std::string opened = kShots + "/market-open.png", ghost = kShots + "/market-ghost.png",
                    built = kShots + "/market-built.png";
  const Json script = {
      {"window", {1280, 720}},
      {"seed", 1},
      {"steps",
       {{{"wait", {{"scene", "colony"}}}},
        {{"wait", {{"frames", 10}}}},
        {{"tap", {kMarket[0], kMarket[1]}}},
        {{"wait", {{"frames", 5}}}},
        {{"screenshot", opened}},
        {{"tap", {kBuyFirstRow[0], kBuyFirstRow[1]}}},
        {{"wait", {{"frames", 3}}}},
        {{"move", {kOnTheCenter[0], kOnTheCenter[1]}}},
        {{"wait", {{"frames", 3}}}},
        {{"tap", {kConfirm[0], kConfirm[1]}}},  // refused: the ghost stays
        {{"wait", {{"frames", 3}}}},
        {{"move", {kFreeGround[0], kFreeGround[1]}}},
        {{"wait", {{"frames", 3}}}},
        {{"screenshot", ghost}},
        {{"wait", {{"frames", 1}}}},
        {{"tap", {kConfirm[0], kConfirm[1]}}},
        {{"wait", {{"frames", 10}}}},
        {{"screenshot", built}},
        {{"wait", {{"frames", 1}}}}}}};
  const Json summary = PlayScript(kShots, "market", script, kShots + "/market-colony");
  Shell("rm -rf " + kShots + "/market-colony");
  ASSERT_TRUE(summary.is_object()) << "see " << kShots << "/market.err.txt";

  // One rest area, paid once: the refused confirmation cost nothing.
  int restAreas = 0;
  for (const Json& b : summary["buildings"]) restAreas += b["kind"] == "RestArea";
  EXPECT_EQ(restAreas, 1) << summary["buildings"];
  EXPECT_EQ(summary["ledger"]["CloudCredit"].get<int>(), 120 - 25) << summary["ledger"];
  // The player heard the refusal once, for the confirmation on the center, and nothing else refused.
  int refusals = 0;
  for (const Json& sound : summary["script"]["sounds"]) refusals += sound["clip"] == "cue.refused";
  EXPECT_EQ(refusals, 1) << summary["script"]["sounds"];

  // The market's dark face is drawn in the middle of the screen; the ghost is green on free ground.
  const auto panel = PixelAt(opened, 640, 520);
  ASSERT_GE(panel[0], 0) << opened << " is missing";
  EXPECT_LT(panel[0] + panel[1] + panel[2], 200) << opened << ": no market panel";
  const auto tint = PixelAt(ghost, 880, 430);
  ASSERT_GE(tint[0], 0) << ghost << " is missing";
  EXPECT_GT(tint[1], tint[0] + 40) << ghost << ": the ghost is not green";
}

}  // namespace
