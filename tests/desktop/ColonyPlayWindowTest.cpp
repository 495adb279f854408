// A player's whole session in the real window (Xvfb, Mesa's software renderer), on colonies that
// vantor-sim saved beforehand: a scripted player taps a hungry worker and feeds it from the worker
// panel; and a scripted player taps, employs, dismisses, repairs, demolishes, changes every
// setting and saves, then the game is started again on the same data folder and the settings and
// the colony are found as they were left. Screenshots stay in the build folder
// (tests/desktop/shots/play-*) for a person to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "WindowTestTools.h"

namespace {

using vantor::window_test::HudButton;
using vantor::window_test::HudButtonAt;
using vantor::window_test::Json;
using vantor::window_test::JsonFile;
using vantor::window_test::PlayScriptOn;
using vantor::window_test::Shell;

const std::string kShots = VANTOR_SHOTS_DIR;

// A point of a 1280 × 720 window at the interface scale 1 (a dp is a pixel there).
Json At(int x, int y) { return Json::array({x, y}); }

// The pieces of the interface, where the panel builders put them at that scale: the HUD's
// settings and coordinate-center buttons; the worker panel's feed button; the job panel's first employed and first
// jobless rows' buttons, its repair button; the repair dialog's ore repair and close; the rest
// area panel's demolish and the demolition's confirm; the settings' controls, row by row.
const Json kOpenSettings = HudButtonAt(HudButton::Settings), kToCenter = HudButtonAt(HudButton::Center);
const Json kFeed = At(102, 268);
const Json kClaimDailyReward = At(640, 372);  // a saved colony is offered the day's reward first
const Json kEmployFirstJobless = At(1109, 302);  // with nobody employed there
const Json kDismissFirstEmployed = At(1110, 258);
const Json kRepair = At(922, 172);
const Json kRepairWithOre = At(640, 254);
const Json kCloseRepair = At(776, 146);
const Json kDemolishRestArea = At(1066, 198);
const Json kConfirmDemolition = At(551, 326);
const Json kSound = At(456, 142), kMusic = At(456, 194), kWorkerNames = At(456, 246), kZoom = At(456, 298),
           kShowInterface = At(456, 350), kShowInterfaceAgain = At(1186, 28), kIndonesian = At(546, 434),
           kQualityLow = At(336, 518), kSave = At(742, 350);
// The sliders' tracks run from x 656 to 1008: camera speed, interface scale, time of day.
const Json kMoveSpeedAt = At(800, 162), kInterfaceScaleAt = At(797, 230), kTimeOfDayAt = At(700, 298);

class ColonyPlayWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
    ASSERT_EQ(Shell("mkdir -p " + kShots + " && rm -rf " + saveDir + " && mkdir -p " + saveDir), 0);
  }
  void TearDown() override { Shell("rm -rf " + saveDir); }

  // Runs the scenario in vantor-sim and saves its colony in the data folder; its summary.
  Json MakeColony(const Json& scenario) {
    std::ofstream(saveDir + "/colony.json") << scenario.dump(2);
    EXPECT_EQ(Shell(VANTOR_SIM " " + saveDir + "/colony.json --data " VANTOR_DATA_DIR " --write-save " + saveDir +
                    "/data.vantor > " + saveDir + "/made.json"),
              0);
    return JsonFile(saveDir + "/made.json");
  }
  // The save of the data folder as JSON, and written back after a change.
  Json SaveAsJson() {
    EXPECT_EQ(Shell(VANTOR_SAVE_TOOL " dump " + saveDir + "/data.vantor > " + saveDir + "/dump.json"), 0);
    return JsonFile(saveDir + "/dump.json");
  }
  void WriteSave(const Json& save) {
    std::ofstream(saveDir + "/edited.json") << save.dump();
    ASSERT_EQ(Shell(VANTOR_SAVE_TOOL " write " + saveDir + "/edited.json " + saveDir + "/data.vantor"), 0);
  }

  // Plays the script in the game on the data folder; the game's summary.
  Json Play(const std::string& name, const Json& steps) {
    const Json script = {{"window", {1280, 720}}, {"seed", 1}, {"steps", steps}};
    const std::string path = kShots + "/play-" + name + ".json", out = kShots + "/play-" + name + ".out.json",
                      err = kShots + "/play-" + name + ".err.txt";
    std::ofstream(path) << script.dump(2);
    EXPECT_EQ(PlayScriptOn(saveDir, path, out, err), 0) << "see " << err;
    return JsonFile(out);
  }
  static Json Tap(const Json& at, int frames = 5) {
    return Json::array({{{"tap", at}}, {{"wait", {{"frames", frames}}}}});
  }
  static Json Shot(const std::string& name) { return {{"screenshot", kShots + "/play-" + name + ".png"}}; }
  static void Append(Json& steps, const Json& more) {
    for (const Json& s : more) steps.push_back(s);
  }

  // The building of a summary that stands at x (metres), or none.
  static const Json* StandingAt(const Json& summary, double x) {
    for (const Json& b : summary["buildings"])
      if (std::abs(b["position"][0].get<double>() - x) < 0.01) return &b;
    return nullptr;
  }

  const std::string saveDir = kShots + "/play-colony";
};

// A worker at 30 of 100 energy is tapped in the window and fed twice from the worker panel: each
// feed eats one roasted corn and gives its energy; a third, with the worker full, eats nothing.
TEST_F(ColonyPlayWindow, ATappedWorkerIsFedFromTheWorkerPanel) {
  const Json made = MakeColony({{"seed", 4},
                                {"seconds", 30},
                                {"resources", {{"CloudCredit", 200}, {"RoastedCorn", 6}}},
                                {"actions",
                                 {{{"at", 0}, {"place", "RestArea"}, {"x", 150}, {"z", 262}, {"rotation", 0}},
                                  {{"at", 1}, {"recruit", 1}}}}});
  ASSERT_TRUE(made.is_object());
  ASSERT_EQ(made["workers"].size(), 1u);
  const std::string name = made["workers"][0]["name"];
  Json save = SaveAsJson();
  save["workers"][0]["currentEnergy"] = 30;
  WriteSave(save);

  Json steps = Json::array({{{"wait", {{"scene", "colony"}}}}, {{"wait", {{"frames", 30}}}}});
  Append(steps, Tap({{"object", name}, {"lift", 0.5}}, 10));
  steps.push_back(Shot("worker-tapped"));
  Append(steps, Tap(kFeed));
  steps.push_back(Shot("worker-fed"));
  Append(steps, Tap(kFeed));
  Append(steps, Tap(kFeed));  // full now: refused
  steps.push_back(Shot("worker-full"));
  const Json summary = Play("feed", steps);
  ASSERT_TRUE(summary.is_object());
  ASSERT_FALSE(summary["script"].contains("error")) << summary["script"];

  const Json& worker = summary["workers"][0];
  EXPECT_EQ(worker["name"], name);
  EXPECT_EQ(worker["energy"], 100) << "30, then 70, then full";
  EXPECT_EQ(summary["ledger"]["RoastedCorn"], 4) << "two fed, the third refused";
}

// The whole of a session, then the game started again on the same folder.
TEST_F(ColonyPlayWindow, ASessionOfEveryPanelAndSettingComesBackAfterARestart) {
  const Json made = MakeColony(
      {{"seed", 5},
       {"seconds", 40},
       {"resources", {{"CloudCredit", 300}, {"AsdiumOre", 60}}},
       {"actions",
        {{{"at", 0}, {"place", "RestArea"}, {"x", 150}, {"z", 262}, {"rotation", 0}},
         {{"at", 0}, {"place", "RestArea"}, {"x", 165}, {"z", 262}, {"rotation", 0}},
         {{"at", 0}, {"place", "Waremine"}, {"x", 92}, {"z", 262}},
         {{"at", 0}, {"place", "CornField"}, {"x", 92}, {"z", 249}},
         {{"at", 1}, {"recruit", 2}}}}});
  ASSERT_TRUE(made.is_object());
  ASSERT_EQ(made["buildings"].size(), 3u);  // two rest areas and the waremine
  // Tapped where they stand: the waremine, and the rest area nobody lives in.
  const Json waremine = {{"world", {92, 2, 262}}}, emptyRestArea = {{"world", {165, 2, 262}}};
  ASSERT_NE(StandingAt(made, 92), nullptr);
  ASSERT_NE(StandingAt(made, 165), nullptr);
  // The waremine has been shot at: 40 of 100.
  Json save = SaveAsJson();
  for (Json& b : save["buildings"])
    if (b["position"][0] == 92) b["currentHealth"] = 40;
  WriteSave(save);

  Json steps = Json::array({{{"wait", {{"scene", "colony"}}}}, {{"wait", {{"frames", 30}}}}});
  Append(steps, Tap(kClaimDailyReward));
  steps.push_back(Shot("start"));
  // Demolish the empty rest area, on confirmation, while the camera still shows it.
  Append(steps, Tap(emptyRestArea, 20));
  Append(steps, Tap(kDemolishRestArea));
  steps.push_back(Shot("demolish"));
  Append(steps, Tap(kConfirmDemolition, 20));
  steps.push_back(Shot("demolished"));
  Append(steps, Tap(kToCenter, 40));  // the camera back over the colony's middle, where the waremine shows
  // Employ the first jobless worker, dismiss it, employ the first jobless again.
  Append(steps, Tap(waremine, 20));
  Append(steps, Tap(kEmployFirstJobless));
  steps.push_back(Shot("employed"));
  Append(steps, Tap(kDismissFirstEmployed));
  steps.push_back(Shot("dismissed"));
  Append(steps, Tap(kEmployFirstJobless));
  // Repair it with ore.
  Append(steps, Tap(kRepair));
  steps.push_back(Shot("repair"));
  Append(steps, Tap(kRepairWithOre));
  steps.push_back(Shot("repaired"));
  Append(steps, Tap(kCloseRepair));
  // Every setting.
  Append(steps, Tap(kOpenSettings));
  for (const Json& at : {kSound, kMusic, kWorkerNames, kZoom, kShowInterface}) Append(steps, Tap(at));
  steps.push_back(Shot("interface-hidden"));
  Append(steps, Tap(kShowInterfaceAgain));
  for (const Json& at : {kIndonesian, kQualityLow, kMoveSpeedAt, kTimeOfDayAt}) Append(steps, Tap(at));
  steps.push_back(Shot("settings-changed"));
  Append(steps, Tap(kSave, 10));
  Append(steps, Tap(kInterfaceScaleAt, 10));
  steps.push_back(Shot("settings-scaled"));
  const Json first = Play("session", steps);
  ASSERT_TRUE(first.is_object());
  ASSERT_FALSE(first["script"].contains("error")) << first["script"];

  // Started again: the colony as it was left, and the settings panel showing what was set.
  const double scale = 1.25;
  // The HUD at 1.25 (1024 dp across): the counters and sentences fill the first row up to 604 dp,
  // and the settings button is still the third from the right edge there (96 dp buttons, 6 dp apart).
  const Json openSettingsScaled = At(static_cast<int>(std::lround((1024 - 6 - 2 * 102 - 48) * scale)),
                                     static_cast<int>(std::lround(28 * scale)));
  Json again = Json::array({{{"wait", {{"scene", "colony"}}}}, {{"wait", {{"frames", 30}}}}});
  again.push_back(Shot("restarted"));
  Append(again, Tap(openSettingsScaled, 10));
  again.push_back(Shot("restarted-settings"));
  const Json second = Play("restart", again);
  ASSERT_TRUE(second.is_object());
  ASSERT_FALSE(second["script"].contains("error")) << second["script"];

  // The colony: one worker employed at the waremine, the waremine repaired with ore, the empty
  // rest area gone.
  EXPECT_EQ(StandingAt(second, 165), nullptr) << "the demolished rest area is back";
  const Json* mine = StandingAt(second, 92);
  ASSERT_NE(mine, nullptr);
  EXPECT_GT((*mine)["health"].get<int>(), 40);
  EXPECT_LT(second["ledger"]["AsdiumOre"].get<int>(), 60);
  int employed = 0;
  for (const Json& w : second["workers"])
    if (w["job"].is_string() && w["job"].get<std::string>().find("waremine") != std::string::npos) ++employed;
  EXPECT_EQ(employed, 1) << second["workers"];
  EXPECT_EQ(second["ledger"], first["ledger"]) << "the restart lost or made something";

  // The settings: those of the save, and the window's own preferences.
  const Json kept = SaveAsJson();
  EXPECT_EQ(kept["setting_audio"], false);
  EXPECT_EQ(kept["setting_music"], false);
  EXPECT_EQ(kept["setting_canZoomView"], true);
  EXPECT_EQ(kept["setting_targetQuality"], 0);
  EXPECT_NE(kept["setting_moveSpeed"].get<double>(), 20.0);
  EXPECT_NEAR(kept["setting_lightRotation"].get<double>(), 44.9, 1.5);
  const Json preferences = JsonFile(saveDir + "/preferences.json");
  EXPECT_EQ(preferences["language"], "Indonesian");
  EXPECT_NEAR(preferences["interfaceScale"].get<double>(), scale, 0.01);
}

}  // namespace
