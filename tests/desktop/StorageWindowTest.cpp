// The storage view in the real window (Xvfb, Mesa's software renderer), on a fresh colony whose
// history takes a point every 2 game seconds and keeps 30 (a copy of the data with those numbers
// changed): a scripted player opens the view from the HUD, buys ore, discards two units, buys
// again with time between, and closes it. The ledger must show exactly those trades. The
// screenshot of the open view, with the ore's graphs, stays in the build folder
// (tests/desktop/shots/storage-open.png).

#include <gtest/gtest.h>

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

// Where things are on a 1280 × 720 window (dp = pixels there): the HUD's storage button, the first
// row's (ore's) discard and buy buttons, and the view's close button.
const std::array<int, 2> kStorage = HudButtonAt(HudButton::Storage);
constexpr int kDiscardFirstRow[2] = {470, 188};
constexpr int kBuyFirstRow[2] = {570, 188};
constexpr int kClose[2] = {640, 670};

TEST(StorageWindow, TheViewOpensFromTheHudAndItsTradesReachTheLedger) {
  const std::string saveDir = kShots + "/storage-colony", data = kShots + "/storage-data";
  ASSERT_EQ(Shell("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (scripts/packages-test.txt)";
  ASSERT_EQ(Shell("mkdir -p " + kShots + " && rm -rf " + data), 0);
  ASSERT_EQ(Shell("cp -r " VANTOR_DATA_DIR " " + data +
                  " && sed -i 's/\"sampleSeconds\": 60, \"samples\": 240/\"sampleSeconds\": 2, \"samples\": 30/' " +
                  data + "/storage.json && grep -q '\"sampleSeconds\": 2, \"samples\": 30' " + data + "/storage.json"),
            0);
  const std::string opened = kShots + "/storage-open.png", closed = kShots + "/storage-closed.png";
  const Json script = {
      {"window", {1280, 720}},
      {"seed", 1},
      {"steps",
       {{{"wait", {{"scene", "colony"}}}},
        {{"wait", {{"frames", 10}}}},
        {{"tap", {kStorage[0], kStorage[1]}}},
        {{"wait", {{"frames", 5}}}},
        {{"tap", {kBuyFirstRow[0], kBuyFirstRow[1]}}},
        {{"wait", {{"frames", 150}}}},
        {{"tap", {kDiscardFirstRow[0], kDiscardFirstRow[1]}}},
        {{"wait", {{"frames", 3}}}},
        {{"tap", {kDiscardFirstRow[0], kDiscardFirstRow[1]}}},
        {{"wait", {{"frames", 150}}}},
        {{"tap", {kBuyFirstRow[0], kBuyFirstRow[1]}}},
        {{"wait", {{"frames", 250}}}},
        {{"screenshot", opened}},
        {{"wait", {{"frames", 1}}}},
        {{"tap", {kClose[0], kClose[1]}}},
        {{"wait", {{"frames", 5}}}},
        {{"screenshot", closed}},
        {{"wait", {{"frames", 1}}}}}}};
  const Json summary = PlayScript(kShots, "storage", script, saveDir, 1280, 720, data);
  const bool historyKept = Shell("test -s " + saveDir + "/storage-history.bin") == 0;
  Shell("rm -rf " + saveDir + " " + data);
  ASSERT_TRUE(summary.is_object()) << "see " << kShots << "/storage.err.txt";

  // Two buys of 5 ore for 1 credit each, two units of ore discarded into trash.
  const Json& ledger = summary["ledger"];
  EXPECT_EQ(ledger["CloudCredit"].get<int>(), 120 - 2) << ledger;
  EXPECT_EQ(ledger["AsdiumOre"].get<int>(), 10 + 5 - 2 + 5) << ledger;
  EXPECT_EQ(ledger["Trash"].get<int>(), 2) << ledger;
  EXPECT_TRUE(historyKept) << "opening the view (and closing the saved colony) keeps the history beside the save";

  // The view's dark face lies over the colony while open, and the colony shows again once closed.
  const auto open = PixelAt(opened, 300, 620), after = PixelAt(closed, 300, 620);
  ASSERT_GE(open[0], 0) << opened << " is missing";
  ASSERT_GE(after[0], 0) << closed << " is missing";
  EXPECT_LT(open[0] + open[1] + open[2], 200) << opened << ": no storage view";
  EXPECT_NE(open, after) << closed << ": the view did not close";
}

}  // namespace
