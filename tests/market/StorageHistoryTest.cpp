// The storage history on the real colony: what a game minute's sample holds, the ring once it is
// full, and its file beside the colony's save: read back by the next run of the colony, and
// ignored (with the colony restored whole) when it is damaged or not this colony's.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorManager.h"
#include "market/VantorGlobalStorage.h"
#include "market/VantorStorageHistory.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "TempFolder.h"

namespace vantor::test {
namespace {

using Kind = TypeConsumable;
constexpr float kStep = 0.02f;
constexpr int kStepsAMinute = 3000;

// A colony that can be closed and started again on the same data folder, as the game is.
class StorageHistoryTest : public ::testing::Test {
 public:
  StorageHistoryTest() : platform(1, /*realFiles=*/true) {
    platform.headlessDevice.dataPath = folder.path();
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    Start();
  }
  ~StorageHistoryTest() override { scene.reset(); }

  void Start() {
    scene.reset();
    scene = std::make_unique<Scene>(platform);
    BuildColonyScene(*scene, content);
    scene->Frame(kStep);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(kStep);
  }
  VantorManager& Manager() const { return *VantorManager::current; }
  VantorStorageHistory& History() const { return *VantorStorageHistory::current; }
  std::string HistoryFile() const { return folder.File(VantorStorageHistory::kFileName); }
  // Saves the colony and its history, as opening the storage view does.
  void SaveAll() { VantorGlobalStorage::current->ShowUI(); }

  TempDir folder{"vantor-history"};
  HeadlessPlatform platform;
  GameContent content;
  std::unique_ptr<Scene> scene;
};

TEST_F(StorageHistoryTest, AMinuteHoldsTheAmountAndWhatWasMadeAndUsed) {
  const int32_t corn = Manager().GetDataResource(Kind::Corn);
  EXPECT_EQ(History().count(), 0u);
  Frames(1);  // the storage's capacity is known from the first fixed step on
  // Spread over the minute: 7 made, 3 used; and ore only taken.
  Manager().AddResource(Kind::Corn, 4);
  Frames(100);
  Manager().SubResource(Kind::Corn, 3);
  Manager().SubResource(Kind::AsdiumOre, 2);
  Frames(100);
  Manager().AddResource(Kind::Corn, 3);
  Frames(kStepsAMinute - 202);
  EXPECT_EQ(History().count(), 0u) << "a step short of the minute";
  Frames(1);
  ASSERT_EQ(History().count(), 1u);
  EXPECT_EQ(History().At(Kind::Corn, 0), (StorageSample{corn + 4, 7, 3}));
  EXPECT_EQ(History().At(Kind::AsdiumOre, 0), (StorageSample{8, 0, 2}));
  EXPECT_EQ(History().At(Kind::Water, 0), (StorageSample{0, 0, 0}));
  // The next minute starts from nothing made or used.
  Frames(kStepsAMinute);
  ASSERT_EQ(History().count(), 2u);
  EXPECT_EQ(History().At(Kind::Corn, 1), (StorageSample{corn + 4, 0, 0}));
}

TEST_F(StorageHistoryTest, AFullRingKeepsTheNewestSamples) {
  History().sampleSeconds = 1;  // a point a second, so that the ring fills in a few game minutes
  const auto kept = static_cast<size_t>(History().samplesKept);
  const int32_t credit = Manager().GetDataResource(Kind::CloudCredit);  // outside the storage: never capped
  for (size_t i = 0; i < kept + 5; ++i) {
    Manager().AddResource(Kind::CloudCredit, 1);
    Frames(50);
  }
  ASSERT_EQ(History().count(), kept);
  EXPECT_EQ(History().At(Kind::CloudCredit, 0).amount, credit + 6) << "the five oldest gave way";
  EXPECT_EQ(History().At(Kind::CloudCredit, kept - 1), (StorageSample{credit + static_cast<int32_t>(kept + 5), 1, 0}));
}

TEST_F(StorageHistoryTest, TheNextRunOfTheColonyReadsItsHistoryBack) {
  for (int minute = 0; minute < 3; ++minute) {
    Manager().AddResource(Kind::Corn, minute + 1);
    Frames(kStepsAMinute);
  }
  SaveAll();
  const std::vector<uint8_t> written = History().Encode();
  std::vector<StorageSample> corn;
  for (size_t i = 0; i < History().count(); ++i) corn.push_back(History().At(Kind::Corn, i));
  ASSERT_EQ(corn.size(), 3u);

  Start();
  ASSERT_EQ(History().count(), 3u);
  for (size_t i = 0; i < corn.size(); ++i) EXPECT_EQ(History().At(Kind::Corn, i), corn[i]) << i;
  EXPECT_EQ(History().Encode(), written);
  // And it goes on from there.
  Frames(kStepsAMinute);
  EXPECT_EQ(History().count(), 4u);
}

TEST_F(StorageHistoryTest, ClosingKeepsTheHistoryUpToTheSavedColony) {
  Frames(kStepsAMinute);
  Start();  // never saved: nothing is written beside a save that is not there
  EXPECT_FALSE(platform.files->Exists(HistoryFile()));
  Frames(2 * kStepsAMinute);
  SaveAll();
  Start();  // closed at the save: every sample comes back
  EXPECT_EQ(History().count(), 2u);
  Frames(kStepsAMinute);  // a minute run on, and closed unsaved
  Start();
  EXPECT_EQ(History().count(), 2u) << "the colony came back to its save, and its history with it";
}

struct BadFileCase {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST_F(StorageHistoryTest, ADamagedOrForeignHistoryStartsEmptyAndTheColonyIsRestoredWhole) {
  Frames(2 * kStepsAMinute);
  Manager().AddResource(Kind::Barrel, 7);
  SaveAll();
  const int32_t barrels = Manager().GetDataResource(Kind::Barrel);
  const int64_t played = Manager().gameTime;
  std::string error;
  const std::optional<Bytes> good = platform.files->ReadFile(HistoryFile(), &error, 1u << 20);
  ASSERT_TRUE(good) << error;

  const BadFileCase cases[] = {
      {"a byte flipped", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
      {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 9); }},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
      {"not a history", [](std::vector<uint8_t>& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); }},
      {"missing", nullptr},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    scene.reset();  // the closing colony writes its history: spoil it after
    std::vector<uint8_t> bytes = *good;
    if (c.spoil) {
      c.spoil(bytes);
      ASSERT_TRUE(WriteFileDurably(*platform.files, HistoryFile(), bytes, &error)) << error;
    } else {
      ASSERT_TRUE(platform.files->Remove(HistoryFile(), &error)) << error;
    }
    Start();
    EXPECT_EQ(History().count(), 0u);
    EXPECT_EQ(Manager().GetDataResource(Kind::Barrel), barrels);
    EXPECT_EQ(Manager().gameTime, played);
    // The history starts anew and samples as ever.
    Frames(kStepsAMinute);
    EXPECT_EQ(History().count(), 1u);
    scene.reset();
    ASSERT_TRUE(WriteFileDurably(*platform.files, HistoryFile(), *good, &error));
    Start();
    ASSERT_EQ(History().count(), 2u) << "the good file reads again";
  }
}

TEST_F(StorageHistoryTest, AHistoryIsTakenOnlyAsFarAsTheColonysPlayTime) {
  Frames(2 * kStepsAMinute);  // samples at 60 and 120 game seconds
  SaveAll();
  const std::vector<uint8_t> bytes = History().Encode();
  std::string why;
  // Wholly later than the colony's play time: another colony's, refused, and nothing changes.
  EXPECT_FALSE(History().Decode(bytes, 59, &why));
  EXPECT_NE(why.find("play time"), std::string::npos) << why;
  EXPECT_EQ(History().count(), 2u);
  // Sampled otherwise.
  History().sampleSeconds = 30;
  EXPECT_FALSE(History().Decode(bytes, Manager().gameTime, &why));
  EXPECT_NE(why.find("sampled"), std::string::npos) << why;
  History().sampleSeconds = 60;
  // Part-way: the samples up to that time.
  ASSERT_TRUE(History().Decode(bytes, 90, &why)) << why;
  EXPECT_EQ(History().count(), 1u);
  ASSERT_TRUE(History().Decode(bytes, Manager().gameTime, &why)) << why;
  EXPECT_EQ(History().count(), 2u);
}

}  // namespace
}  // namespace vantor::test
