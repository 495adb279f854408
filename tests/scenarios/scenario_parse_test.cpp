// The numbers of a scenario: each has a range, and one outside it is refused before the run with
// its place in the file; nesting and long texts cannot make the parser or its messages run away.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Scenario.h"

namespace vantor {
namespace {

using ::testing::HasSubstr;

struct BadNumber {
  const char* name;
  std::string json;
  const char* message;  // a part of the error, after "s.json: at "
};

class ScenarioNumber : public ::testing::TestWithParam<BadNumber> {};

TEST_P(ScenarioNumber, OutsideItsRangeIsRefusedWithThePlace) {
  std::string error;
  EXPECT_FALSE(ParseScenario(GetParam().json, "s.json", error));
  EXPECT_THAT(error, HasSubstr(std::string("s.json: at ") + GetParam().message));
}

const std::string kPlace = R"({"place": "Waremine", "x": 75, "z": 300})";

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScenarioNumber,
    ::testing::Values(
        BadNumber{"SecondsHuge", R"({"seconds": 3e38})", "/seconds: expected a number of seconds above 0 and at most 31536000"},
        BadNumber{"SecondsJustPastAYear", R"({"seconds": 31536100})", "/seconds: expected a number of seconds above 0"},
        BadNumber{"SecondsZero", R"({"seconds": 0})", "/seconds: expected a number of seconds above 0"},
        BadNumber{"SecondsBelowTheSmallestFloat", R"({"seconds": 1e-50})", "/seconds: expected a number of seconds above 0"},
        BadNumber{"SecondsNegative", R"({"seconds": -1})", "/seconds: expected a number of seconds above 0"},
        BadNumber{"SecondsAsText", R"({"seconds": "nan"})", "/seconds: expected a number of seconds above 0"},
        BadNumber{"SeedNegative", R"({"seed": -1})", "/seed: expected a whole number from 0 to 4294967295"},
        BadNumber{"SeedPastTwoToTheSixtyThird", R"({"seed": 9223372036854775808})", "/seed: expected a whole number"},
        BadNumber{"SeedLargestUnsigned", R"({"seed": 18446744073709551615})", "/seed: expected a whole number"},
        BadNumber{"SeedAFraction", R"({"seed": 1.5})", "/seed: expected a whole number"},
        BadNumber{"SeedBeyondAnyInteger", R"({"seed": 1e30})", "/seed: expected a whole number"},
        BadNumber{"AmountNegative", R"({"resources": {"Corn": -1}})", "/resources/Corn: expected a whole number from 0 to 1000000000"},
        BadNumber{"AmountPastABillion", R"({"resources": {"Corn": 2147483647}})", "/resources/Corn: expected a whole number"},
        BadNumber{"TimeBeyondAYear", R"({"actions": [{"at": 1e9, "recruit": 1}]})", "/actions/0/at: expected a number from 0 to 31536000"},
        BadNumber{"RecruitNone", R"({"actions": [{"recruit": 0}]})", "/actions/0/recruit: expected a whole number from 1 to 1000000"},
        BadNumber{"RecruitTheInt32Limit", R"({"actions": [{"recruit": 2147483647}]})", "/actions/0/recruit: expected a whole number from 1 to 1000000"},
        BadNumber{"PlaceFarOff", R"({"actions": [{"place": "Waremine", "x": 1e30, "z": 300}]})", "/actions/0/x: expected a number from -10000 to 10000"},
        BadNumber{"RotationManyTurns", R"({"actions": [{"place": "Waremine", "x": 1, "z": 2, "rotation": 7200}]})",
                  "/actions/0/rotation: expected a number from -360 to 360"},
        BadNumber{"WorkerIndexNegative", R"({"actions": [)" + kPlace + R"(, {"recruit": 1},
                    {"employ": {"worker": -1, "building": 0, "product": "AsdiumOre"}}]})",
                  "/actions/2/employ/worker: expected a whole number from 0 to 2147483647"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ScenarioNumbers, TheEndsOfEachRangeAreAccepted) {
  std::string error;
  auto s = ParseScenario(R"({"seed": 4294967295, "seconds": 31536000,
      "resources": {"Corn": 1000000000, "Water": 0},
      "actions": [{"at": 31536000, "recruit": 1000000}, {"at": 0, "place": "Kitchen", "x": -10000, "z": 10000, "rotation": -360}]})",
                         "s.json", error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->seed, 4294967295u);
  EXPECT_EQ(s->seconds, 31536000.0);
  ASSERT_EQ(s->actions.size(), 2u);
  EXPECT_EQ(s->actions[1].count, 1000000);
  EXPECT_FLOAT_EQ(s->actions[0].x, -10000);
}

// Recruit actions that together ask for more workers than an int32 counts still let a later
// action name any of them.
TEST(ScenarioNumbers, ManyLargeRecruitsAddUpWithoutWrapping) {
  std::string actions = kPlace;
  for (int i = 0; i < 2148; ++i) actions += R"(, {"recruit": 1000000})";
  actions += R"(, {"employ": {"worker": 2147483647, "building": 0, "product": "AsdiumOre"}})";
  std::string error;
  auto s = ParseScenario(R"({"actions": [)" + actions + "]}", "s.json", error);
  EXPECT_TRUE(s) << error;
  actions += R"(, {"employ": {"worker": 2147483647, "building": 1, "product": "AsdiumOre"}})";
  EXPECT_FALSE(ParseScenario(R"({"actions": [)" + actions + "]}", "s.json", error));
  EXPECT_THAT(error, HasSubstr("expected the index of an earlier place action (1 so far)"));
}

// Deep nesting at a key whose type is checked is refused while parsing, at its line and column;
// long texts are quoted as a short excerpt.
TEST(ScenarioText, DeepNestingAndLongTextsGiveShortMessages) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string huge(1 << 20, 'G');
  struct Case {
    std::string json, message;
  };
  const Case cases[] = {
      {R"({"seconds": )" + deep + "}", "s.json: line 1, column 44: expected arrays and objects nested at most 32 levels deep"},
      {"{\"seed\": 1,\n \"actions\": [{\"recruit\": " + deep + "}]}",
       "s.json: line 2, column 55: expected arrays and objects nested at most 32 levels deep"},
      {R"({"resources": {")" + huge + R"(": 5}})", "s.json: at /resources/GGGG"},
      {R"({"actions": [{"place": ")" + huge + R"(", "x": 1, "z": 2}]})", "s.json: at /actions/0/place: expected a building"},
      {R"({")" + huge + R"(": 1})", "unexpected member \"GGGG"},
      {R"({"seconds": ")" + huge, "s.json: line 1, column"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseScenario(c.json, "s.json", error));
    EXPECT_THAT(error, HasSubstr(c.message));
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
  }
}

}  // namespace
}  // namespace vantor
