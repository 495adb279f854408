// Homeless recruits on the real colony scene: every homeless worker heads for the same open door,
// and once it is claimed turns to the next. Where doors stand side by side, a worker on its way to
// a free door walks past the residents and crowds standing at the doors beside it, so that every
// recruit finds a home while doors are open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "core/VantorManager.h"

namespace vantor {
namespace {

struct HomesCase {
  const char* name;
  std::vector<std::pair<int, int>> restAreas;  // (x, z) of each rest area, in placing order
  int recruits;
  double withinSeconds;  // game seconds by which every recruit has a home
};

class EveryRecruitFindsAHome : public ::testing::TestWithParam<HomesCase> {};

std::string ScenarioFor(const HomesCase& c) {
  std::string json = R"({"resources": {"CloudCredit": 5000}, "actions": [)";
  for (auto [x, z] : c.restAreas)
    json += R"({"at": 0, "place": "RestArea", "x": )" + std::to_string(x) + R"(, "z": )" + std::to_string(z) + "},";
  return json + R"({"at": 1, "recruit": )" + std::to_string(c.recruits) + "}]}";
}

TEST_P(EveryRecruitFindsAHome, WhileDoorsAreOpen) {
  const HomesCase& c = GetParam();
  for (uint64_t seed : {1u, 2u, 3u}) {
    std::string error;
    auto scenario = ParseScenario(ScenarioFor(c), "homes.json", error);
    ASSERT_TRUE(scenario) << error;
    RunnerOptions options;
    options.memoryFiles = true;
    options.seed = seed;
    ColonyRunner runner(options);
    ASSERT_EQ(runner.error(), "");
    ScenarioRunner play(runner, std::move(*scenario));
    auto& manager = *VantorManager::current;
    const bool housed = play.RunUntil(
        [&] {
          return static_cast<int>(manager.workers.size()) == c.recruits &&
                 manager.GetTotalWorkersHaveRestArea() == c.recruits;
        },
        c.withinSeconds);
    for (const ActionOutcome& o : play.outcomes()) ASSERT_TRUE(o.done) << o.where << ": " << o.detail;
    EXPECT_TRUE(housed) << "seed " << seed << ": " << manager.GetTotalWorkersHaveRestArea() << " of "
                        << manager.workers.size() << " recruits have a home after " << c.withinSeconds << " s";
  }
}

// Rest areas face +z with two doors 3 m apart; recruits come from the coordinate center at (120, 260).
INSTANTIATE_TEST_SUITE_P(
    Colony, EveryRecruitFindsAHome,
    ::testing::Values(
        // The doors of the nearer rest area stand beside the way to the farther one's.
        HomesCase{"TwoRestAreasOneBehindTheOther", {{160, 260}, {160, 275}}, 4, 120},
        HomesCase{"EightRestAreasInTwoColumns",
                  {{160, 230}, {160, 245}, {160, 260}, {160, 275}, {175, 230}, {175, 245}, {175, 260}, {175, 275}},
                  16,
                  300},
        HomesCase{"SevenRestAreasInARow",
                  {{76, 225}, {88, 225}, {100, 225}, {112, 225}, {124, 225}, {136, 225}, {148, 225}},
                  14,
                  300}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantor
