// What vantor-sim refuses: malformed scenarios before the run, and actions the colony cannot carry
// out while it runs, each reported with its place in the file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
struct RefusedCase {
  const char* name;
  const char* actions;  // the scenario's action list; the last action is the one refused
  const char* detail;   // a part of the refusal
};

class RefusedAction : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedAction, IsReportedAndTheRunGoesOn) {
  const std::string json = std::string(R"({"resources": {"CloudCredit": 200}, "actions": )") + GetParam().actions + "}";
  std::string error;
  auto scenario = ParseScenario(json, "s.json", error);
  ASSERT_TRUE(scenario) << error;
  const size_t last = scenario->actions.size() - 1;
  RunnerOptions options;
  ColonyRunner runner(options);
  ASSERT_EQ(runner.error(), "");
  ScenarioRunner play(runner, std::move(*scenario));
  play.Run(40);
  ASSERT_EQ(play.outcomes().size(), last + 1);
  for (size_t i = 0; i < last; ++i) EXPECT_TRUE(play.outcomes()[i].done) << play.outcomes()[i].detail;
  const ActionOutcome& refused = play.outcomes()[last];
  EXPECT_FALSE(refused.done);
  EXPECT_THAT(refused.detail, HasSubstr(GetParam().detail));
  EXPECT_EQ(refused.where, "/actions/" + std::to_string(last));
  auto summary = ColonySummary(runner.scene(), 1, runner.seconds(), play.outcomes());
  EXPECT_EQ(summary["actions"][last]["done"], false);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, RefusedAction,
    ::testing::Values(
        RefusedCase{"OutsideTheBuildableArea", R"([{"place": "Waremine", "x": 330, "z": 60}])", "may not stand"},
        RefusedCase{"OnAnotherBuilding",
                    R"([{"place": "Waremine", "x": 75, "z": 300}, {"place": "RestArea", "x": 77, "z": 301}])",
                    "may not stand"},
        RefusedCase{"OnAnOreDeposit", R"([{"place": "RestArea", "x": 84, "z": 310}])", "may not stand"},
        RefusedCase{"ShortOfThePrice",
                    R"([{"place": "Minprod", "x": 60, "z": 200}, {"place": "Minprod", "x": 90, "z": 200},
                        {"place": "Minprod", "x": 120, "z": 200}, {"place": "Minprod", "x": 150, "z": 200}])",
                    "costs"},
        RefusedCase{"WorkerWithoutAHome",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 1, "employ": {"worker": 0, "building": 1, "product": "AsdiumOre"}}])",
                    "no home"},
        RefusedCase{"ProductTheBuildingDoesNotMake",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"place": "Waremine", "x": 75, "z": 300},
                        {"at": 1, "recruit": 1}, {"at": 30, "employ": {"worker": 0, "building": 1, "product": "Bowl"}}])",
                    "does not make Bowl"},
        RefusedCase{"RestAreaEmploysNobody",
                    R"([{"place": "RestArea", "x": 60, "z": 290}, {"at": 1, "recruit": 1},
                        {"at": 30, "employ": {"worker": 0, "building": 0, "product": "AsdiumOre"}}])",
                    "employs nobody"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace vantor
