// The job-building panel in the real window (Xvfb, Mesa's software renderer): a colony saved by
// vantor-sim with a waremine and the corn field in its work area, two rest areas and four
// workers, one of them employed; a scripted player taps the waremine, employs the first worker
// without a job from its row, sets that worker's door to Corn, and the worker brings in corn.
// Screenshots stay in the build folder (tests/desktop/shots) for a person to look at: the open
// panel, the panel with the new worker in it, and the colony once the corn is in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "WindowTestTools.h"

namespace {

using vantor::window_test::Json;
using vantor::window_test::JsonFile;
using vantor::window_test::PlayScriptOn;
using vantor::window_test::PixelAt;
using vantor::window_test::Shell;

const std::string kShots = VANTOR_SHOTS_DIR;

// The colony of the test, in a data folder of its own that the test removes.
class JobPanelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Shell("mkdir -p " + kShots + " && rm -rf " + saveDir + " && mkdir -p " + saveDir), 0);
    ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
    const Json scenario = {
        {"seed", 3},
        {"seconds", 40},
        {"resources", {{"CloudCredit", 200}}},
        {"actions",
         {{{"at", 0}, {"place", "RestArea"}, {"x", 150}, {"z", 262}, {"rotation", 0}},
          {{"at", 0}, {"place", "RestArea"}, {"x", 165}, {"z", 262}, {"rotation", 0}},
          {{"at", 0}, {"place", "Waremine"}, {"x", kWaremine[0]}, {"z", kWaremine[2]}},
          {{"at", 0}, {"place", "CornField"}, {"x", kWaremine[0]}, {"z", kWaremine[2] - 13}},
          {{"at", 1}, {"recruit", 4}},
          {{"at", 35}, {"employ", {{"worker", 0}, {"building", 2}, {"product", "AsdiumOre"}}}}}}};
    std::ofstream(saveDir + "/colony.json") << scenario.dump(2);
    ASSERT_EQ(Shell(VANTOR_SIM " " + saveDir + "/colony.json --data " VANTOR_DATA_DIR " --write-save " + saveDir +
                  "/data.vantor > " + saveDir + "/made.json"),
              0);
    const Json made = JsonFile(saveDir + "/made.json");
    ASSERT_TRUE(made.is_object());
    for (const Json& w : made["workers"]) jobless.push_back(w["job"].is_null());
    savedCorn = made["ledger"]["Corn"].get<int>();
  }
  void TearDown() override { Shell("rm -rf " + saveDir); }

  // Plays the script in the game on the saved colony; the game's summary.
  Json Play(const Json& script) {
    const std::string path = kShots + "/job-panel.json", out = kShots + "/job-panel.out.json",
                      err = kShots + "/job-panel.err.txt";
    std::ofstream(path) << script.dump(2);
    EXPECT_EQ(PlayScriptOn(saveDir, path, out, err), 0) << "see " << err;
    return JsonFile(out);
  }

  static constexpr float kWaremine[3] = {92, 0, 262};
  const std::string saveDir = kShots + "/job-panel-colony";
  std::vector<bool> jobless;  // per saved worker, in order
  int savedCorn = 0;
};

// Where the panel's parts are on a 1280 × 720 window (dp = pixels there): the employ button of the
// first row of the jobless list (below the one employed row), and the second product option of the
// second employed row.
constexpr int kEmploy[2] = {1109, 406};
constexpr int kCornOfSecondRow[2] = {944, 418};

TEST_F(JobPanelWindow, AWorkerEmployedFromTheWaremineRowBringsInTheProductChosenForIt) {
  ASSERT_EQ(jobless, (std::vector<bool>{false, true, true, true}));
  const std::string opened = kShots + "/job-panel-open.png", employed = kShots + "/job-panel-employed.png",
                    delivered = kShots + "/job-panel-delivered.png";
  const Json script = {
      {"window", {1280, 720}},
      {"steps",
       {{{"wait", {{"scene", "colony"}}}},
        {{"wait", {{"frames", 30}}}},
        {{"tap", {{"world", {kWaremine[0], 2, kWaremine[2]}}}}},
        {{"wait", {{"frames", 30}}}},
        {{"screenshot", opened}},
        {{"tap", {kEmploy[0], kEmploy[1]}}},
        {{"wait", {{"frames", 5}}}},
        {{"tap", {kCornOfSecondRow[0], kCornOfSecondRow[1]}}},
        {{"wait", {{"frames", 5}}}},
        {{"screenshot", employed}},
        {{"speed", 4}},
        {{"wait", {{"seconds", 150}}}},  // the walk from home, a harvest and the walk back
        {{"screenshot", delivered}}}}};
  const Json summary = Play(script);
  ASSERT_TRUE(summary.is_object());

  // The first worker without a job took the next door of the waremine, set to Corn.
  const Json& worker = summary["workers"][1];
  ASSERT_TRUE(worker["job"].is_string()) << worker;
  EXPECT_EQ(worker["job"].get<std::string>().rfind("door2-waremine", 0), 0u) << worker;
  EXPECT_EQ(worker["product"], "Corn") << worker;
  EXPECT_TRUE(summary["workers"][2]["job"].is_null());
  EXPECT_GT(summary["ledger"]["Corn"].get<int>(), savedCorn) << summary["ledger"];

  // The panel stands on the right, below the HUD, over the ground: its dark face is drawn there.
  for (const std::string& shot : {opened, employed}) {
    const auto c = PixelAt(shot, 1260, 690);
    ASSERT_GE(c[0], 0) << shot << " is missing";
    EXPECT_LT(c[0] + c[1] + c[2], 200) << shot << ": no panel at its place";
  }
}

}  // namespace
