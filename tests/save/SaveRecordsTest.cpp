// The save records: what a new record holds, the copy the game writes, and records through the
// file and back.
#include <gtest/gtest.h>

#include "core/VantorSaveCodec.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

TEST(SaveRecords, StartAsTheGameExpects) {
  VantorSaveDataCollection root;
  EXPECT_EQ(root.setting_cameraPosition, std::vector<float>(3, 0.0f));
  EXPECT_TRUE(root.game_tasksFinished.empty() && root.extensions.empty() && root.buildings.empty() &&
              root.workers.empty());
  EXPECT_FALSE(root.setting_theFirst || root.setting_music || root.game_tasksFinished.absent);
  EXPECT_EQ(root.systemID, 0);

  VantorExtensionSaveData extension;
  VantorWorkerData worker;
  for (const auto* v : {&extension.position, &worker.position}) EXPECT_EQ(*v, std::vector<float>(3, 0.0f));
  for (const auto* v : {&extension.rotation, &worker.rotation}) EXPECT_EQ(*v, std::vector<float>(4, 0.0f));
  EXPECT_FALSE(worker.name || worker.targetDoorRestArea || worker.targetJob);

  VantorBuildingSaveData kitchen(3), restArea(0);
  EXPECT_EQ(kitchen.targetResources, std::vector<TypeConsumable>(3, TypeConsumable::None));
  EXPECT_TRUE(restArea.targetResources.empty());
  EXPECT_FALSE(restArea.targetResources.absent);
  EXPECT_EQ(kitchen.position, std::vector<float>(3, 0.0f));
  EXPECT_EQ(kitchen.rotation, std::vector<float>(4, 0.0f));
}

TEST(SaveRecords, TheWritingCopyTakesTheTagAndSharesTheElementRecords) {
  VantorSaveDataCollection original = EdgeColony();
  original.setting_cameraPosition = {1, 2};  // as a strange file might hold it
  VantorSaveDataCollection copy(original, 4242);
  EXPECT_EQ(copy.systemID, 4242);
  EXPECT_EQ(copy.setting_gameTime, original.setting_gameTime);
  EXPECT_EQ(copy.resource_blackOil, original.resource_blackOil);
  EXPECT_EQ(copy.setting_cameraPosition, (std::vector<float>{1, 2, 0}));
  EXPECT_EQ(copy.game_tasksFinished, original.game_tasksFinished);
  ASSERT_EQ(copy.workers.size(), original.workers.size());
  EXPECT_EQ(copy.workers[0].get(), original.workers[0].get());
  EXPECT_EQ(copy.buildings[1].get(), original.buildings[1].get());
  // New lists: no spare slots, a fresh change counter; the original keeps its own.
  for (int32_t v : {copy.game_tasksFinished.spare, copy.extensions.spare, copy.workers.version,
                    copy.buildings.version})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(original.extensions.spare, 300);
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
  EXPECT_EQ(workers[workers.size() - 3].get(), workers[0].get());
  EXPECT_NE(workers[1].get(), workers[0].get());
}

}  // namespace
}  // namespace vantor::test
