// What vantor-sim refuses: malformed scenarios before the run, and actions the colony cannot carry
// out while it runs, each reported with its place in the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "app/ColonySummary.h"
#include "app/Scenario.h"
#include "app/ScenarioRunner.h"
#include "core/VantorManager.h"

namespace vantor {
namespace {

using ::testing::HasSubstr;

struct MalformedCase {
  const char* name;
  const char* json;
  const char* message;  // a part of the error
};

class MalformedScenario : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedScenario, IsRefusedNamingThePlaceAndTheProblem) {
  std::string error;
  EXPECT_FALSE(ParseScenario(GetParam().json, "s.json", error));
  EXPECT_THAT(error, HasSubstr("s.json"));
  EXPECT_THAT(error, HasSubstr(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, MalformedScenario,
    ::testing::Values(
        MalformedCase{"BadJson", R"({"seed": 7,)", "expected valid JSON"},
        MalformedCase{"UnknownKey", R"({"seeds": 7})", "seeds"},
        MalformedCase{"UnknownKind", R"({"actions": [{"place": "Castle", "x": 1, "z": 2}]})", "/actions/0/place"},
        MalformedCase{"CoordinateCenterIsNotPlaced", R"({"actions": [{"place": "CoordinateCenter", "x": 1, "z": 2}]})",
                      "/actions/0/place"},
        MalformedCase{"UnknownResource", R"({"resources": {"Gold": 5}})", "Gold"},
        MalformedCase{"NegativeClassPoints", R"({"classPoints": -1})", "/classPoints"},
        MalformedCase{"FractionalClassPoints", R"({"classPoints": 2.5})", "/classPoints"},
        MalformedCase{"UnknownProduct",
                      R"({"actions": [{"place": "Waremine", "x": 1, "z": 2}, {"recruit": 1},
                          {"employ": {"worker": 0, "building": 0, "product": "Gold"}}]})",
                      "/actions/2/employ/product"},
        MalformedCase{"WorkerIndexNamesNothing",
                      R"({"actions": [{"place": "Waremine", "x": 1, "z": 2}, {"recruit": 1},
                          {"employ": {"worker": 1, "building": 0, "product": "AsdiumOre"}}]})",
                      "/actions/2/employ/worker"},
        MalformedCase{"BuildingIndexNamesNothing",
                      R"({"actions": [{"recruit": 1}, {"employ": {"worker": 0, "building": 0, "product": "AsdiumOre"}}]})",
                      "/actions/1/employ/building"},
        MalformedCase{"TwoVerbsInOneAction", R"({"actions": [{"recruit": 1, "place": "Waremine"}]})", "/actions/0"},
        MalformedCase{"NegativeTime", R"({"actions": [{"at": -1, "recruit": 1}]})", "/actions/0/at"}),
    [](const auto& row) { return std::string(row.param.name); });

// Buildings count toward the worker capacity from their first frame on, so recruiting waits a second.
// Each refusal names the rule that refused it.
struct RefusedCase {
  const char* name;
  std::string actions;  // the scenario's action list; the last action is the one refused
  std::vector<const char*> detail;  // parts of the refusal
  const char* resources = R"({"CloudCredit": 200})";
  bool earlierAllDone = true;  // false where an earlier refusal leads to the last one
  int classPoints = 60;        // enough for every kind and product, unless a lock is the point
};

class RefusedAction : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedAction, IsReportedAndTheRunGoesOn) {
  const std::string json =
      std::string(R"({"resources": )") + GetParam().resources + R"(, "classPoints": )" +
      std::to_string(GetParam().classPoints) + R"(, "actions": )" + GetParam().actions + "}";
  std::string error;
  auto scenario = ParseScenario(json, "s.json", error);
  ASSERT_TRUE(scenario) << error;
  const size_t last = scenario->actions.size() - 1;
  RunnerOptions options;
  options.memoryFiles = true;  // never the player's own save
  ColonyRunner runner(options);
  ASSERT_EQ(runner.error(), "");
  ScenarioRunner play(runner, std::move(*scenario));
  play.Run(70);
  ASSERT_EQ(play.outcomes().size(), last + 1);
  for (size_t i = 0; i < last && GetParam().earlierAllDone; ++i)
    EXPECT_TRUE(play.outcomes()[i].done) << play.outcomes()[i].detail;
  const ActionOutcome& refused = play.outcomes()[last];
  EXPECT_FALSE(refused.done);
  for (const char* part : GetParam().detail) EXPECT_THAT(refused.detail, HasSubstr(part));
  EXPECT_EQ(refused.where, "/actions/" + std::to_string(last));
  auto summary = ColonySummary(runner.scene(), 1, runner.seconds(), play.outcomes());
  EXPECT_EQ(summary["actions"][last]["done"], false);
}

// Two rest areas house four; the waremine has three doors.
constexpr const char* kFourHomesAndAWaremine =
    R"({"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
       {"place": "RestArea", "x": 45, "z": 290}, {"at": 1, "recruit": 4})";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, RefusedAction,
    ::testing::Values(
        RefusedCase{"OutsideTheBuildableArea", R"([{"place": "Waremine", "x": 330, "z": 60}])",
                    {"refused: a Waremine at that spot would stand outside the buildable area"}},
        RefusedCase{"AnAnvilOutsideTheBuildableArea", R"([{"place": "Anvil", "x": 330, "z": 60}])",
                    {"refused: an Anvil at that spot"}},
        RefusedCase{"OnAnotherBuilding",
                    R"([{"place": "Waremine", "x": 75, "z": 300}, {"place": "RestArea", "x": 77, "z": 301}])",
                    {"a RestArea at that spot would touch \"waremine", "(tagged \"Building\")"}},
        RefusedCase{"OnAnOreDeposit", R"([{"place": "RestArea", "x": 84, "z": 310}])",
                    {"would touch \"asdiumore", "(untagged)"}},
        RefusedCase{"ShortOfThePrice",
                    R"([{"place": "Minprod", "x": 60, "z": 200}, {"place": "Minprod", "x": 90, "z": 200},
                        {"place": "Minprod", "x": 120, "z": 200}, {"place": "Minprod", "x": 150, "z": 200}])",
                    {"refused: a Minprod costs ", " and the colony has "}},
        RefusedCase{"AKindStillLocked", R"([{"place": "Minprod", "x": 60, "z": 200}])",
                    {"refused: a Minprod is locked until the colony has 5 class points (it has 4; set the scenario's "
                     "classPoints)"},
                    R"({"CloudCredit": 200})", true, 4},
        RefusedCase{"AProductStillLocked",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 60, "employ": {"worker": 0, "building": 1, "product": "Grape"}}])",
                    {"refused: Grape is locked until the colony has 45 class points (it has 44"},
                    R"({"CloudCredit": 200})", true, 44},
        RefusedCase{"StraddlingTheEdgeOfTheMap", R"([{"place": "RestArea", "x": 2, "z": 290}])",
                    {"refused: a RestArea at that spot would stand partly outside the buildable area"}},
        RefusedCase{"RecruitsBeyondTheWorkerCapacity",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"at": 1, "recruit": 5}])",
                    {"recruited 3 of 5; refused: the colony is at its worker capacity (3 workers, capacity 3)"}},
        RefusedCase{"RecruitsBeyondTheCredit",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"at": 1, "recruit": 3}])",
                    {"recruited 2 of 3; refused: a worker costs 5 CloudCredit and the colony has 2"},
                    R"({"CloudCredit": 37})"},  // a rest area costs 25
        RefusedCase{"WorkerWithoutAHome",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 1, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}}])",
                    {"refused: worker 0 (\"", "\") has no home"}},
        RefusedCase{"WorkerWithAJob",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 60, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}},
                        {"at": 60, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}}])",
                    {"refused: worker 0 (\"", "\") already works at door1-waremine"}},
        RefusedCase{"EveryDoorTaken",
                    (std::string("[") + kFourHomesAndAWaremine + R"(,
                        {"at": 60, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}},
                        {"at": 60, "employ": {"worker": 1, "building": 1, "product": "AsdiumOre"}},
                        {"at": 60, "employ": {"worker": 2, "building": 1, "product": "AsdiumOre"}},
                        {"at": 60, "employ": {"worker": 3, "building": 1, "product": "AsdiumOre"}}])"),
                    {"refused: every door of building 1 (a Waremine) is taken: door1-waremine", " by \"",
                     ", door2-waremine"}},
        RefusedCase{"WorkerNeverRecruited",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"at": 1, "recruit": 5},
                        {"at": 30, "employ": {"worker": 4, "building": 0, "product": "AsdiumOre"}}])",
                    {"refused: worker 4 was never recruited (3 recruited so far)"},
                    R"({"CloudCredit": 200})",
                    false},
        RefusedCase{"BuildingNeverPlaced",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 330, "z": 60},
                        {"at": 1, "recruit": 1}, {"at": 60, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}}])",
                    {"refused: building 1 was never placed (its place action was refused)"},
                    R"({"CloudCredit": 200})",
                    false},
        RefusedCase{"ProductTheBuildingDoesNotMake",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 30, "employ": {"worker": 0, "building": 1, "product": "Bowl"}}])",
                    {"refused: building 1 (a Waremine) does not make Bowl (it makes AsdiumOre"}},
        RefusedCase{"RestAreaEmploysNobody",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"at": 1, "recruit": 1},
                        {"at": 30, "employ": {"worker": 0, "building": 0, "product": "AsdiumOre"}}])",
                    {"refused: building 0 (a RestArea) employs nobody"}}),
    [](const auto& row) { return std::string(row.param.name); });

// Recruiting stops at the first refusal, however large the count: each action below is over at once,
// and the counts add up without overflowing.
struct CountCase {
  const char* name;
  const char* actions;  // after a rest area (capacity 3, price 25 CloudCredit) placed at 0
  int32_t credit;
  std::vector<std::string> details;  // one per recruit action
  size_t workers;
};

class RecruitCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(RecruitCount, StopsAtTheFirstRefusal) {
  const CountCase& c = GetParam();
  const std::string json = R"({"resources": {"CloudCredit": )" + std::to_string(c.credit) +
                           R"(}, "actions": [{"place": "RestArea", "x": 60, "z": 290}, )" + c.actions + "]}";
  std::string error;
  auto scenario = ParseScenario(json, "s.json", error);
  ASSERT_TRUE(scenario) << error;
  RunnerOptions options;
  options.memoryFiles = true;
  ColonyRunner runner(options);
  ASSERT_EQ(runner.error(), "");
  ScenarioRunner play(runner, std::move(*scenario));
  play.Run(2);
  ASSERT_EQ(play.outcomes().size(), c.details.size() + 1);
  for (size_t i = 0; i < c.details.size(); ++i) EXPECT_EQ(play.outcomes()[i + 1].detail, c.details[i]);
  EXPECT_EQ(VantorManager::current->workers.size(), c.workers);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, RecruitCount,
    ::testing::Values(
        CountCase{"LargestCount",
                  R"({"at": 1, "recruit": 1000000})",
                  200,
                  {"recruited 3 of 1000000; refused: the colony is at its worker capacity (3 workers, capacity 3)"},
                  3},
        CountCase{"TwoLargestCounts",
                  R"({"at": 1, "recruit": 1000000}, {"at": 1, "recruit": 1000000})",
                  200,
                  {"recruited 3 of 1000000; refused: the colony is at its worker capacity (3 workers, capacity 3)",
                   "recruited 0 of 1000000; refused: the colony is at its worker capacity (3 workers, capacity 3)"},
                  3},
        CountCase{"LargestCountWithoutCredit",
                  R"({"at": 1, "recruit": 1000000})",
                  29,
                  {"recruited 0 of 1000000; refused: a worker costs 5 CloudCredit and the colony has 4"},
                  0},
        CountCase{"ExactlyTheCapacity", R"({"at": 1, "recruit": 3})", 40, {"recruited 3 of 3"}, 3}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantor
