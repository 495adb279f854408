// Building a small colony in the real window (Xvfb, Mesa's software renderer), as a player does,
// from the fresh colony: the market opens from the HUD, a rest area is bought, its ghost tapped
// where it shows green, turned half round (its doors towards the view) and confirmed; a waremine is bought, its ghost first pushed into the rest
// area (red, and still seen through the faded rest area), then tapped onto free ground where it
// shows green and confirmed; two workers (one for each of its doors) are recruited at the
// coordinate center and walk into the rest area. The ledger must hold the starting credit less exactly the catalog's prices.
// Screenshots stay in the build folder (tests/desktop/shots/build-*.png).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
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

// On a 1280 × 720 window (dp = pixels there): the HUD's market button, the buy buttons of the
// market's first two rows (rest area, waremine), the confirm button, and the coordinate center's
// recruit and close buttons.
const Json kMarket = HudButtonAt(HudButton::Market);
const Json kBuyRestArea = {777, 236};
const Json kBuyWaremine = {777, 338};
const Json kConfirm = {640, 680};
const Json kRotate = {518, 680};
const Json kRecruit = {536, 234};
const Json kCloseCenter = {640, 506};
// Free ground inside the buildable area, beside the coordinate center (120, 250) and clear of the
// ore deposits.
const Json kRestAreaSpot = {{"world", {140, 0, 262}}};
const Json kWaremineSpot = {{"world", {96, 0, 262}}};

Json Tap(const Json& at) { return {{"tap", at}}; }
Json Move(const Json& at) { return {{"move", at}}; }
Json Wait(int frames) { return {{"wait", {{"frames", frames}}}}; }
Json Shot(const std::string& file) { return {{"screenshot", file}}; }

int PriceOf(const Json& catalog, const std::string& kind) {
  for (const Json& b : catalog["buildings"])
    if (b["kind"] == kind) return b["price"].get<int>();
  return -1;
}

TEST(ColonyBuildWindow, ARestAreaAndAWaremineFromTheMarketAndWorkersMovingIn) {
  ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
  const std::string opened = kShots + "/build-market.png", restGhost = kShots + "/build-restarea-ghost.png",
                    redGhost = kShots + "/build-waremine-red-in-restarea.png",
                    mineGhost = kShots + "/build-waremine-ghost.png", center = kShots + "/build-center-panel.png",
                    recruited = kShots + "/build-recruited.png", movedIn = kShots + "/build-moved-in.png";
  Json steps = Json::array({{{"wait", {{"scene", "colony"}}}}, Wait(10),
                            // The rest area.
                            {{"probe", "restArea"}, {"at", kRestAreaSpot}}, {{"probe", "waremine"}, {"at", kWaremineSpot}},
                            Tap(kMarket), Wait(5), Shot(opened), Tap(kBuyRestArea), Wait(3), Move(kRestAreaSpot),
                            Wait(2), Tap(kRestAreaSpot), Wait(3)});
  for (int i = 0; i < 12; ++i) {  // 12 steps of 15°
    steps.push_back(Tap(kRotate));
    steps.push_back(Wait(2));
  }
  for (const Json& step : {Move(kRestAreaSpot), Wait(3), Shot(restGhost), Wait(1), Tap(kConfirm), Wait(10),
                            // The waremine: red inside the rest area, then green beside the center.
                            Tap(kMarket), Wait(5), Tap(kBuyWaremine), Wait(3), Move(kRestAreaSpot), Wait(3),
                            Shot(redGhost), Wait(1), Move(kWaremineSpot), Wait(2), Tap(kWaremineSpot), Wait(3),
                            Shot(mineGhost), Wait(1), Tap(kConfirm), Wait(10),
                            // Three workers, recruited at the coordinate center.
                            Tap({{"object", "coordinatecenter"}, {"lift", 2}}), Wait(5), Shot(center), Wait(1)})
    steps.push_back(step);
  for (int i = 0; i < 2; ++i) {
    steps.push_back(Tap(kRecruit));
    steps.push_back(Wait(3));
  }
  steps.push_back(Shot(recruited));
  steps.push_back(Tap(kCloseCenter));
  steps.push_back({{"wait", {{"seconds", 25}}}});
  steps.push_back(Shot(movedIn));
  steps.push_back(Wait(1));
  const Json script = {{"window", {1280, 720}}, {"seed", 1}, {"steps", steps}};
  const Json summary = PlayScript(kShots, "build", script, kShots + "/build-colony");
  Shell("rm -rf " + kShots + "/build-colony");
  ASSERT_TRUE(summary.is_object()) << "see " << kShots << "/build.err.txt";
  ASSERT_TRUE(summary.is_object());

  // One of each, where the ghosts stood.
  int restAreas = 0, waremines = 0;
  for (const Json& b : summary["buildings"]) {
    restAreas += b["kind"] == "RestArea";
    waremines += b["kind"] == "Waremine";
  }
  EXPECT_EQ(restAreas, 1) << summary["buildings"];
  EXPECT_EQ(waremines, 1) << summary["buildings"];

  // The ledger: the starting credit less the two prices and two workers, nothing more.
  const Json buildings = JsonFile(std::string(VANTOR_DATA_DIR) + "/catalog/buildings.json");
  const Json resources = JsonFile(std::string(VANTOR_DATA_DIR) + "/catalog/resources.json");
  const Json templates = JsonFile(std::string(VANTOR_DATA_DIR) + "/templates/buildings.json");
  int startCredit = -1;
  for (const Json& r : resources["resources"])
    if (r["kind"] == "CloudCredit") startCredit = r["start"].get<int>();
  const int workerPrice = templates["coordinateCenter"]["workerPrice"].get<int>();
  EXPECT_EQ(summary["ledger"]["CloudCredit"].get<int>(),
            startCredit - PriceOf(buildings, "RestArea") - PriceOf(buildings, "Waremine") - 2 * workerPrice)
      << summary["ledger"];

  // Two workers, each at home at a door of the rest area, standing by it.
  std::string restArea;
  for (const Json& b : summary["buildings"])
    if (b["kind"] == "RestArea") restArea = b["name"].get<std::string>();
  ASSERT_EQ(summary["workers"].size(), 2u) << summary["workers"];
  for (const Json& w : summary["workers"]) {
    ASSERT_TRUE(w["home"].is_string()) << w;
    EXPECT_NE(w["home"].get<std::string>().find(restArea), std::string::npos) << w;
    EXPECT_TRUE(w["flags"]["inHome"].get<bool>()) << w;
    const float x = w["position"][0].get<float>(), z = w["position"][1].get<float>();
    EXPECT_LT(std::abs(x - 140) + std::abs(z - 262), 12) << w;
  }

  // The ghosts on screen where the probes put their spots: green where each was confirmed, red
  // (and seen through the faded rest area) where the waremine stood inside it.
  const Json& probes = summary["script"]["probes"];
  const auto Pixel = [&](const std::string& png, const char* probe) {
    return PixelAt(png, probes[probe][0].get<int>(), probes[probe][1].get<int>());
  };
  const auto restGreen = Pixel(restGhost, "restArea");
  ASSERT_GE(restGreen[0], 0) << restGhost << " is missing";
  EXPECT_GT(restGreen[1], restGreen[0] + 30) << restGhost << ": the rest area's ghost is not green";
  const auto mineRed = Pixel(redGhost, "restArea");
  EXPECT_GT(mineRed[0], mineRed[1] + 30) << redGhost << ": the waremine's ghost does not show red in the rest area";
  const auto mineGreen = Pixel(mineGhost, "waremine");
  EXPECT_GT(mineGreen[1], mineGreen[0] + 30) << mineGhost << ": the waremine's ghost is not green";
}

}  // namespace
