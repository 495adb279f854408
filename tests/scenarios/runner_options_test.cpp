// The runner's options keep to ranges a designer would choose, and the play clock counts the game
// time the colony runs, on from the play time of the save it restored.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "app/ColonyRunner.h"
#include "core/VantorManager.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "platform/FileSystem.h"

namespace vantor {
namespace {

using ::testing::HasSubstr;

// One command-line option that must be refused. The name becomes the test's suffix, so it must be
// unique among the rows and hold only characters googletest allows in a test name.
struct BadOption {
  const char* name;
  const char* option;
  const char* value;
  const char* range;  // the part of the message that states the sensible range
};

// Marks the row whose option name itself is not known. The test compares this pointer, not the
// text, so such a row must pass kUnknown and not a literal that reads the same.
constexpr const char* kUnknown = "unknown option";

class RefusedOption : public ::testing::TestWithParam<BadOption> {};

// The message must name the option and the expected range, and a copy taken before the call shows
// that a refused value leaves none of the four compared fields half set.
TEST_P(RefusedOption, SaysWhatRangeWasExpectedAndChangesNothing) {
  RunnerOptions options;
  const RunnerOptions before = options;
  std::string error = ParseRunnerOption(options, GetParam().option, GetParam().value);
  EXPECT_THAT(error, HasSubstr(GetParam().option));
  EXPECT_THAT(error, HasSubstr(GetParam().range));
  // A bad value is quoted back, so that even an empty one shows up, as "". For an unknown option
  // the name is at fault, so the value need not appear.
  if (GetParam().range != kUnknown) {
    EXPECT_THAT(error, HasSubstr(std::string("\"") + GetParam().value + "\""));
  }
  EXPECT_EQ(options.seed, before.seed);
  EXPECT_EQ(options.seconds, before.seconds);
  EXPECT_EQ(options.dataDir, before.dataDir);
  EXPECT_EQ(options.saveDir, before.saveDir);
}

// Both texts are matched word for word against the messages, here and in the RunRange test, so a
// change of wording or limit has to be made in both places. The longest run is 365 days of 86,400
// seconds.
constexpr const char* kSeconds = "game seconds from 0 to 31536000";
constexpr const char* kSeed = "a whole number from 0 to 4294967295";

// Several rows are values that a plain conversion would let through: strtod takes "nan", "inf",
// "0x10" and the leading blank of " 5", and cutting a seed to 32 bits would turn 4294967296 into 0
// and 18446744073709551615 into 4294967295, both valid seeds.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOption,
    ::testing::Values(BadOption{"SecondsNotANumber", "--seconds", "nan", kSeconds},
                      BadOption{"SecondsInfinite", "--seconds", "inf", kSeconds},
                      BadOption{"SecondsBeyondAYear", "--seconds", "3e38", kSeconds},
                      BadOption{"SecondsBeyondADouble", "--seconds", "1e400", kSeconds},
                      BadOption{"SecondsJustBeyondAYear", "--seconds", "31536000.5", kSeconds},
                      BadOption{"SecondsNegative", "--seconds", "-1", kSeconds},
                      BadOption{"SecondsInHex", "--seconds", "0x10", kSeconds},
                      BadOption{"SecondsWithABlank", "--seconds", " 5", kSeconds},
                      BadOption{"SecondsWithAUnit", "--seconds", "5s", kSeconds},
                      BadOption{"SecondsEmpty", "--seconds", "", kSeconds},
                      BadOption{"SeedNegative", "--seed", "-1", kSeed},
                      BadOption{"SeedBeyond32Bits", "--seed", "4294967296", kSeed},
                      BadOption{"SeedLargest64Bits", "--seed", "18446744073709551615", kSeed},
                      BadOption{"SeedBeyond64Bits", "--seed", "99999999999999999999999", kSeed},
                      BadOption{"SeedFraction", "--seed", "1.5", kSeed},
                      BadOption{"SeedEmpty", "--seed", "", kSeed},
                      BadOption{"DataEmpty", "--data", "", "expected a folder"},
                      BadOption{"SaveDirEmpty", "--save-dir", "", "expected a folder"},
                      BadOption{"Unknown", "--speed", "2", kUnknown}),
    [](const auto& row) { return std::string(row.param.name); });

// Both expected fields are checked on every row, so the one the option does not set holds its
// default: 0 seconds, or seed 1.
struct GoodOption {
  const char* name;
  const char* option;
  const char* value;
  double seconds;
  uint64_t seed;
};

class TakenOption : public ::testing::TestWithParam<GoodOption> {};

TEST_P(TakenOption, SetsTheRun) {
  RunnerOptions options;
  ASSERT_EQ(ParseRunnerOption(options, GetParam().option, GetParam().value), "");
  EXPECT_EQ(options.seconds, GetParam().seconds);
  EXPECT_EQ(options.seed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(Options, TakenOption,
                         ::testing::Values(GoodOption{"NoSeconds", "--seconds", "0", 0, 1},
                                           GoodOption{"AYear", "--seconds", "31536000", 31536000, 1},
                                           GoodOption{"Fraction", "--seconds", "2.5", 2.5, 1},
                                           GoodOption{"Exponent", "--seconds", "6e2", 600, 1},
                                           GoodOption{"SeedZero", "--seed", "0", 0, 0},
                                           GoodOption{"LargestSeed", "--seed", "4294967295", 0, 4294967295u}),
                         [](const auto& row) { return std::string(row.param.name); });

// The same ranges stand for a scenario's "seconds" and "seed", and no number turns into a run of
// some other length.
TEST(RunRange, HoldsForNumbersFromElsewhereToo) {
  for (double s : {0.0, 0.02, 600.0, kLongestRun}) EXPECT_EQ(CheckRunSeconds(s), "") << s;
  // NaN compares false with every bound, so a check that only asks whether a number is too small
  // or too large would accept it.
  for (double s : {-0.5, kLongestRun + 1, 3e38, std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THAT(CheckRunSeconds(s), HasSubstr(kSeconds)) << s;
  EXPECT_THAT(CheckRunSeconds(3e38f), HasSubstr("found 3e+38"));
  for (int64_t seed : {int64_t{0}, int64_t{7}, kLargestSeed}) EXPECT_EQ(CheckRunSeed(seed), "") << seed;
  // The braced list needs a single element type, so kLargestSeed is an int64_t and adding 1 goes
  // past 32 bits instead of wrapping to 0.
  for (int64_t seed : {int64_t{-1}, kLargestSeed + 1, std::numeric_limits<int64_t>::max()})
    EXPECT_THAT(CheckRunSeed(seed), HasSubstr(kSeed)) << seed;

  // A step is 0.02 s, so a second takes 50 steps and the longest run 31,536,000 x 50 =
  // 1,576,800,000. Negative and NaN lengths give no steps, and longer ones are held to the longest
  // run.
  EXPECT_EQ(ColonyRunner::StepsFor(1), 50);
  EXPECT_EQ(ColonyRunner::StepsFor(kLongestRun), 1576800000);
  for (double s : {-1.0, std::numeric_limits<double>::quiet_NaN(), 0.0}) EXPECT_EQ(ColonyRunner::StepsFor(s), 0);
  EXPECT_EQ(ColonyRunner::StepsFor(3e38), ColonyRunner::StepsFor(kLongestRun));
}

// The play clock, run in a data folder on disk so that a second start restores the first one's save.
class PlayClock : public ::testing::Test {
 protected:
  ~PlayClock() override { disk.RemoveAll(folder, nullptr); }

  // Without memoryFiles the save goes to the folder on disk. No step is taken here, so the colony
  // has not yet restored anything when the runner is returned.
  std::unique_ptr<ColonyRunner> Start() {
    RunnerOptions options;
    options.saveDir = folder;
    auto runner = std::make_unique<ColonyRunner>(options);
    EXPECT_EQ(runner->error(), "");
    return runner;
  }
  static void Run(ColonyRunner& runner, double seconds) {
    for (int64_t i = 0; i < ColonyRunner::StepsFor(seconds); ++i) runner.Step();
  }
  // Reads the play time from the file itself, not from the running colony. A missing or
  // undecodable save gives nullopt, which equals no expected number and so fails the comparison.
  std::optional<int64_t> SavedPlayTime() {
    std::optional<Bytes> bytes = disk.ReadFile(folder + "/data.vantor", nullptr, 1u << 24);
    if (!bytes) return std::nullopt;
    std::optional<DecodedSave> save = DecodeSave(*bytes, nullptr);
    if (!save) return std::nullopt;
    return save->record.setting_gameTime;
  }

  PosixFileSystem disk;
  // One folder per test: ctest runs the cases side by side.
  std::string folder = ::testing::TempDir() + "vantor-play-clock-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
};

TEST_F(PlayClock, CountsWholeSecondsOfGameTimeAndGoesOnFromTheSave) {
  // A run that was cut short may have left a save here, and the first start would go on from it
  // instead of from 0.
  disk.RemoveAll(folder, nullptr);
  {
    auto runner = Start();
    // 49 steps, one short of a full second, so the clock must still show 0.
    Run(*runner, 0.98);
    EXPECT_EQ(VantorManager::current->gameTime, 0);
    Run(*runner, 0.02);
    EXPECT_EQ(VantorManager::current->gameTime, 1);  // fifty steps of 0.02 s make a second
    Run(*runner, 124);
    EXPECT_EQ(VantorManager::current->gameTime, 125);
    bool saved = false;
    EXPECT_EQ(runner->SaveColony(saved), "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(SavedPlayTime(), 125);
  }
  // The first runner is gone by the end of the block above; the release comes after that and
  // before the second start.
  VantorSaveSystem::Release();
  auto runner = Start();
  Run(*runner, 10);
  // 125 restored plus 10 played; a clock that began again would show 10.
  EXPECT_EQ(VantorManager::current->gameTime, 135);
  // Destroyed by hand, since the local would otherwise outlive the release below.
  runner.reset();
  VantorSaveSystem::Release();
}

// Before the colony's first frame has restored the save, there is nothing to save, and the save on
// disk is left as it is.
TEST_F(PlayClock, NothingIsSavedBeforeTheColonyHasRestoredItsSave) {
  disk.RemoveAll(folder, nullptr);
  {
    auto runner = Start();
    Run(*runner, 60);
    bool saved = false;
    ASSERT_EQ(runner->SaveColony(saved), "");
    ASSERT_TRUE(saved);
  }
  VantorSaveSystem::Release();
  auto runner = Start();
  // Starts as true, so that the false expected below can only come from the call.
  bool saved = true;
  // Having nothing to save is not an error: the message stays empty and only the flag tells.
  EXPECT_EQ(runner->SaveColony(saved), "");
  EXPECT_FALSE(saved);
  EXPECT_EQ(SavedPlayTime(), 60);
  runner.reset();
  VantorSaveSystem::Release();
}

}  // namespace
}  // namespace vantor
