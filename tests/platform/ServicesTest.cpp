// The platform's services that hold no scene: translations, number patterns, random numbers,
// durable file writes and the headless audio device.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Audio.h"
#include "platform/FileSystem.h"
#include "platform/Localization.h"
#include "platform/Random.h"

namespace vantor::test {
namespace {

using ::testing::ElementsAre;

// --- translations

class LocalizationTest : public ::testing::Test {
 protected:
  // Translations are given in the order of the languages. The empty Indonesian text stands for a
  // missing one and falls back to English, and UNSET is never given a value, so its placeholder
  // has to survive.
  void SetUp() override {
    loc.SetLanguages({"English (United States)", "Indonesian"});
    loc.SetTerm("Menu/Start", {"Start", "Mulai"});
    loc.SetTerm("Menu/Greeting", {"Welcome, {[PLAYER]}! {[UNSET]}", "Selamat datang, {[PLAYER]}!"});
    loc.SetTerm("Menu/OnlyEnglish", {"Only English", ""});
    loc.SetGlobalParameter("PLAYER", "Ana");
  }
  Localization loc;
};

struct TermCase {
  const char* language;
  const char* term;
  bool applyParameters;
  const char* text;
};

class Translations : public LocalizationTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(Translations, AreLookedUpInTheCurrentLanguage) {
  ASSERT_TRUE(loc.SetCurrentLanguage(GetParam().language));
  // A term that does not exist comes back as its own key. Placeholders are filled only on request:
  // the same greeting keeps {[PLAYER]} without the flag and shows Ana with it.
  EXPECT_EQ(loc.GetTranslation(GetParam().term, GetParam().applyParameters), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, Translations,
    ::testing::Values(TermCase{"English (United States)", "Menu/Start", false, "Start"},
                      TermCase{"Indonesian", "Menu/Start", false, "Mulai"},
                      TermCase{"Indonesian", "Menu/Unknown", true, "Menu/Unknown"},
                      TermCase{"Indonesian", "Menu/OnlyEnglish", false, "Only English"},
                      TermCase{"Indonesian", "Menu/Greeting", true, "Selamat datang, Ana!"},
                      TermCase{"English (United States)", "Menu/Greeting", false, "Welcome, {[PLAYER]}! {[UNSET]}"},
                      TermCase{"English (United States)", "Menu/Greeting", true, "Welcome, Ana! {[UNSET]}"}));

TEST_F(LocalizationTest, UnknownLanguageKeepsTheCurrentOne) {
  ASSERT_TRUE(loc.SetCurrentLanguage("Indonesian"));
  EXPECT_FALSE(loc.SetCurrentLanguage("Klingon"));
  EXPECT_EQ(loc.CurrentLanguage(), "Indonesian");
  // The second placeholder is never closed, so it is kept as plain text instead of being filled or
  // dropped.
  EXPECT_EQ(loc.ApplyParameters("{[PLAYER]} {[PLAYER"), "Ana {[PLAYER");
}

struct PatternCase {
  const char* pattern;
  std::vector<std::string> args;
  const char* text;
};

class Patterns : public ::testing::TestWithParam<PatternCase> {};

// A place is filled only if its number has an argument. {10} is read as ten and not as {1}
// followed by a 0, while {2} with one argument, {x}, {} and a lone brace stay as they are.
TEST_P(Patterns, FillNumberedPlaces) {
  EXPECT_EQ(FormatPattern(GetParam().pattern, GetParam().args), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Format, Patterns,
                         ::testing::Values(PatternCase{"{0}/{1}", {"3", "10"}, "3/10"},
                                           PatternCase{"{1} of {0}, {1}", {"a", "b"}, "b of a, b"},
                                           PatternCase{"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"},
                                                       "ten"},
                                           PatternCase{"{2} {x} {} {", {"a"}, "{2} {x} {} {"}));

// --- random numbers

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
  // Builds a new generator for each call, so two results can differ only through the seed.
  auto draw = [](uint64_t seed) {
    Random r(seed);
    std::vector<int32_t> out;
    for (int i = 0; i < 100; ++i) out.push_back(r.Range(0, 1000));
    return out;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
  Random reseeded(1);
  (void)reseeded.Next();
  // One number was already drawn from seed 1; seeding again must discard that progress, so that
  // the next draw is the first of seed 7.
  reseeded.Seed(7);
  EXPECT_EQ(reseeded.Range(0, 1000), draw(7)[0]);
}

TEST(RandomTest, RangesStayInBoundsAndReachBothEnds) {
  // The seed is fixed, so a run either passes or fails every time. The integer range leaves out
  // its upper bound, the float range may return it, and Value stays below 1.
  Random r(3);
  std::set<int32_t> ints;
  for (int i = 0; i < 2000; ++i) {
    int32_t v = r.Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    ints.insert(v);
    float f = r.Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    float u = r.Value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
  }
  // 2000 draws over five values are plenty to meet each one, both ends included.
  EXPECT_THAT(ints, ElementsAre(-2, -1, 0, 1, 2));
  // An empty or reversed range gives its first argument back.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 4), 5);
}

// --- durable writes

const Bytes kOld{'o', 'l', 'd'};
// Differs from kOld in length as well as content, so a mixed or cut file equals neither.
const Bytes kNew{'n', 'e', 'w', '!'};

class DurableWrite : public ::testing::TestWithParam<MemoryFileSystem::Op> {
 protected:
  // Makes the old file durable before a failure is armed, so each test starts with it both visible
  // and synced.
  void SetUp() override {
    fs.CreateDirectories("/data", nullptr);
    ASSERT_TRUE(WriteFileDurably(fs, path, kOld, nullptr));
  }
  MemoryFileSystem fs;
  const std::string path = "/data/colony.save";
};

TEST_P(DurableWrite, FailureLeavesThePreviousFileWhole) {
  // Arms one failure for the next operation of this kind; the retry at the end therefore succeeds.
  fs.FailNth(GetParam(), 1);
  std::string error;
  EXPECT_FALSE(WriteFileDurably(fs, path, kNew, &error));
  EXPECT_EQ(error, "injected failure");
  // files is what a reader sees now, synced what would survive a power cut. Both must still hold
  // the old bytes, as a save that is merely visible could be lost.
  EXPECT_EQ(fs.files.at(path), kOld);
  EXPECT_EQ(fs.synced.at(path), kOld) << "a power cut now must still find the old save";
  EXPECT_THAT(fs.List("/data"), ElementsAre("colony.save")) << "no temporary is left behind";
  ASSERT_TRUE(WriteFileDurably(fs, path, kNew, nullptr)) << "the next try works";
  EXPECT_EQ(fs.files.at(path), kNew);
}

using Op = MemoryFileSystem::Op;
// These steps come up to and including the rename that puts the new file in place, so a failure in
// them leaves the old one. The folder sync comes after it and has its own test.
INSTANTIATE_TEST_SUITE_P(Steps, DurableWrite, ::testing::Values(Op::Write, Op::Sync, Op::Close, Op::Rename));

TEST_F(DurableWrite, FolderSyncFailureIsReportedWithTheNewFileWhole) {
  // By now the rename has happened, so the new bytes are in place, yet the call still returns
  // false because the last step failed.
  fs.FailNth(Op::SyncDirectory, 1);
  EXPECT_FALSE(WriteFileDurably(fs, path, kNew, nullptr));
  EXPECT_EQ(fs.files.at(path), kNew);
  EXPECT_EQ(fs.synced.at(path), kNew);
  EXPECT_THAT(fs.List("/data"), ElementsAre("colony.save"));
}

TEST_F(DurableWrite, TemporaryLeftByACrashDoesNotBlockTheNextSave) {
  // Put straight into the map, as a crashed save would have left it, without going through a write
  // or a sync.
  fs.files[path + ".tmp0"] = {'x'};
  fs.FailNth(Op::Remove, 1);  // and it cannot even be removed
  ASSERT_TRUE(WriteFileDurably(fs, path, kNew, nullptr));
  EXPECT_EQ(fs.synced.at(path), kNew);
}

// --- the headless audio device

// A long headless run keeps only the latest plays and stops, oldest dropped first, and still
// counts every one.
TEST(HeadlessAudioTest, KeepsTheLatestAndCountsAll) {
  HeadlessAudioDevice device;
  const size_t extra = 10;
  // The first 10 clips are pushed out, so the oldest one kept is "clip 10", while the counters go
  // on past the limit.
  for (size_t i = 0; i < HeadlessAudioDevice::kKept + extra; ++i) {
    device.Play("clip " + std::to_string(i), 0.5f, i % 2 == 0);
    device.Stop("clip " + std::to_string(i));
  }
  EXPECT_EQ(device.playCount, HeadlessAudioDevice::kKept + extra);
  EXPECT_EQ(device.stopCount, HeadlessAudioDevice::kKept + extra);
  ASSERT_EQ(device.played.size(), HeadlessAudioDevice::kKept);
  ASSERT_EQ(device.stopped.size(), HeadlessAudioDevice::kKept);
  EXPECT_EQ(device.played.front().clip, "clip " + std::to_string(extra));
  EXPECT_EQ(device.played.back().clip, "clip " + std::to_string(HeadlessAudioDevice::kKept + extra - 1));
  // Odd clips are played without a loop. The last index is kKept + 9, which is odd as long as
  // kKept is even.
  EXPECT_FALSE(device.played.back().loop);
  EXPECT_EQ(device.stopped.front(), "clip " + std::to_string(extra));
}

}  // namespace
}  // namespace vantor::test
