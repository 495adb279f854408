// The save records: what a new record holds, the copy the game writes, and records through the
// file and back.
#include <gtest/gtest.h>

#include "core/VantorSaveCodec.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

VantorSaveArray<float> Floats(size_t zeros) { return VantorSaveArray<float>(zeros); }

TEST(SaveRecords, StartAsTheGameExpects) {
  VantorSaveDataCollection root;
  EXPECT_EQ(root.setting_cameraPosition, Floats(3));
  EXPECT_TRUE(root.game_tasksFinished.empty() && root.extensions.empty() && root.buildings.empty() &&
              root.workers.empty());
  // Empty and absent are different states: a new list has no elements, yet it exists, so absent
  // must be false.
  EXPECT_FALSE(root.setting_theFirst || root.setting_music || root.game_tasksFinished.absent);
  EXPECT_EQ(root.systemID, 0);

  VantorExtensionSaveData extension;
  VantorWorkerData worker;
  for (const auto* v : {&extension.position, &worker.position}) EXPECT_EQ(*v, Floats(3));
  for (const auto* v : {&extension.rotation, &worker.rotation}) EXPECT_EQ(*v, Floats(4));
  EXPECT_FALSE(worker.name || worker.targetDoorRestArea || worker.targetJob);

  // The constructor's argument is the number of resource slots. Each slot starts as None, and 0
  // gives an array that is empty but still present.
  VantorBuildingSaveData kitchen(3), restArea(0);
  EXPECT_EQ(kitchen.targetResources, VantorSaveArray<TypeConsumable>(3, TypeConsumable::None));
  EXPECT_TRUE(restArea.targetResources.empty());
  EXPECT_FALSE(restArea.targetResources.absent);
  EXPECT_EQ(kitchen.position, Floats(3));
  EXPECT_EQ(kitchen.rotation, Floats(4));
}

TEST(SaveRecords, TheWritingCopyTakesTheTagAndSharesTheElementRecords) {
  VantorSaveDataCollection original = EdgeColony();
  original.setting_cameraPosition = {1, 2};  // as a strange file might hold it
  VantorSaveDataCollection copy(original, 4242);
  EXPECT_EQ(copy.systemID, 4242);
  EXPECT_EQ(copy.setting_gameTime, original.setting_gameTime);
  EXPECT_EQ(copy.resource_blackOil, original.resource_blackOil);
  // The copy's camera position is brought to three floats: the two given stay in place and the
  // third becomes 0.
  EXPECT_EQ(copy.setting_cameraPosition, (VantorSaveArray<float>{1, 2, 0}));
  EXPECT_EQ(copy.game_tasksFinished, original.game_tasksFinished);
  ASSERT_EQ(copy.workers.size(), original.workers.size());
  // Comparing raw pointers shows that the lists are new but their records are not, so a change
  // made to a worker through one save shows in the other.
  EXPECT_EQ(copy.workers[0].get(), original.workers[0].get());
  EXPECT_EQ(copy.buildings[1].get(), original.buildings[1].get());
  // New lists: no spare slots, a fresh change counter; the original keeps its own.
  for (int32_t v : {copy.game_tasksFinished.spare, copy.extensions.spare, copy.workers.version,
                    copy.buildings.version})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(original.extensions.spare, 300);
  copy.setting_cameraPosition[0] = 9;
  EXPECT_EQ(original.setting_cameraPosition[0], 1);
  copy.workers.push_back(nullptr);
  EXPECT_NE(copy.workers.size(), original.workers.size());
}

TEST(SaveRecords, ComeBackFromTheFileAsTheyWent) {
  const VantorSaveDataCollection records[] = {VantorSaveDataCollection(), EdgeColony(), PlainColony(50, 20, 30, 1)};
  for (const auto& record : records) {
    for (std::string_view library : {kVantorSaveLibrary, std::string_view("x"), std::string_view("\xC3\xA9"),
                                     std::string_view(""), std::string_view("Odd [[Lib]], Version=1")}) {
      auto bytes = EncodeSave(record, library);
      ASSERT_TRUE(bytes);
      SaveFileError error;
      auto back = DecodeSave(*bytes, &error);
      ASSERT_TRUE(back) << error.Describe();
      EXPECT_TRUE(SameContent(back->record, record)) << PeerDump(back->record) << "\n----\n" << PeerDump(record);
      EXPECT_EQ(back->library, library);
      // Encoding the decoded record again must give the same bytes, so reading has kept whatever
      // the writer puts in the file.
      auto again = EncodeSave(back->record, back->library);
      EXPECT_TRUE(again && *again == *bytes);
    }
  }
}

// A record listed twice comes back as one record listed twice.
TEST(SaveRecords, ARecordListedTwiceStaysOneRecord) {
  auto back = DecodeSave(*EncodeSave(EdgeColony()), nullptr);
  ASSERT_TRUE(back);
  const auto& workers = back->record.workers;
  ASSERT_GE(workers.size(), 3u);
  // EdgeColony ends its workers with the first one twice and then a null, so of 13 entries, index
  // 13 - 3 = 10 is the first repeat. The next check rules out a reader that returns one record for
  // all.
  EXPECT_EQ(workers[workers.size() - 3].get(), workers[0].get());
  EXPECT_NE(workers[1].get(), workers[0].get());
}

}  // namespace
}  // namespace vantor::test

namespace vantor::test {
namespace {

// Arrays keep up to four elements in the record and more on the heap; either way they copy, move
// and grow like vectors.
TEST(SaveArray, CopiesMovesAndGrowsAcrossItsInlineRoom) {
  // The sizes lie around the inline room of four: 3 fits, 4 just fills it, 5 is the first to need
  // the heap, and 300 is far past it.
  for (size_t n : {0u, 3u, 4u, 5u, 300u}) {
    VantorSaveArray<float> a;
    for (size_t i = 0; i < n; ++i) a.push_back(static_cast<float>(i) + 0.5f);
    ASSERT_EQ(a.size(), n);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a[i], static_cast<float>(i) + 0.5f) << n;
    VantorSaveArray<float> copy = a;
    EXPECT_TRUE(copy == a);
    if (n) copy[0] = -1;
    if (n) {
      EXPECT_EQ(a[0], 0.5f);
    }
    VantorSaveArray<float> moved = std::move(copy);
    EXPECT_EQ(moved.size(), n);
    // The array was moved from just above, so this also checks that it can be assigned to again.
    copy = moved;
    EXPECT_TRUE(copy == moved);
    // Two more elements take the array of 3 to 5 and the array of 4 to 6, across the inline limit;
    // the added ones must be zero.
    moved.resize(n + 2);
    EXPECT_EQ(moved[n + 1], 0.0f);
    moved = VantorSaveArray<float>{1, 2};
    EXPECT_TRUE(moved == (VantorSaveArray<float>{1, 2}));
  }
  VantorSaveArray<float> missing;
  missing.absent = true;
  // The absent flag counts in equality and travels with a copy, so a missing array does not pass
  // for an empty one.
  EXPECT_FALSE(missing == VantorSaveArray<float>());
  EXPECT_TRUE(VantorSaveArray<float>(missing).absent);
}

}  // namespace
}  // namespace vantor::test
