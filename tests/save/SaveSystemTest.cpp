// The save system: a failure at any step of a save, or a power cut after it, leaves a colony to
// load; an unreadable save is kept aside and the backup loaded instead; the device tag is fixed.
#include <gtest/gtest.h>

#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"
#include "save/MonoPeer.h"
#include "save/SaveSamples.h"

namespace vantor::test {
namespace {

using Op = MemoryFileSystem::Op;

class SaveSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.dataPath = "/data/vantor";
    files.CreateDirectories(device.dataPath, nullptr);
    VantorSaveSystem::Use(device, files);
    VantorSaveSystem::log = [this](const std::string& line) { lines.push_back(line); };
  }
  void TearDown() override {
    VantorSaveSystem::Release();
    VantorSaveSystem::log = nullptr;
  }

  // A colony told apart by its play time.
  static VantorSaveDataCollection Colony(int64_t gameTime) {
    VantorSaveDataCollection r = PlainColony(20, 5, 8, static_cast<uint32_t>(gameTime));
    r.setting_gameTime = gameTime;
    return r;
  }
  int64_t LoadedTime() {
    auto r = VantorSaveSystem::LoadGameData();
    return r ? r->setting_gameTime : -1;
  }
  bool Logged(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  HeadlessDevice device;
  MemoryFileSystem files;
  std::vector<std::string> lines;
};

TEST_F(SaveSystemTest, TheDeviceTagIsFixedByTheIdentifier) {
  // The tag is in every file already written: it must never change for an identifier (FNV-1a).
  EXPECT_EQ(VantorSaveSystem::systemID, "headless-device");
  EXPECT_EQ(VantorSaveSystem::IDAsNumber(), static_cast<int32_t>(0x60e3126fu));
  EXPECT_TRUE(VantorSaveSystem::CheckSystemID(VantorSaveSystem::IDAsNumber()));
  EXPECT_FALSE(VantorSaveSystem::CheckSystemID(VantorSaveSystem::IDAsNumber() + 1));
  HeadlessDevice other;
  other.deviceId = "headless-devicf";
  VantorSaveSystem::Use(other, files);
  EXPECT_NE(VantorSaveSystem::IDAsNumber(), static_cast<int32_t>(0x60e3126fu));
  VantorSaveSystem::Use(device, files);
  EXPECT_EQ(VantorSaveSystem::IDAsNumber(), static_cast<int32_t>(0x60e3126fu));
}

TEST_F(SaveSystemTest, SavesTheWritingCopyAndLoadsIt) {
  VantorSaveDataCollection colony = Colony(100);
  colony.systemID = 5;
  colony.workers.spare = 7;
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(colony));
  auto loaded = VantorSaveSystem::LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(SameContent(*loaded, VantorSaveDataCollection(colony, VantorSaveSystem::IDAsNumber())));
  EXPECT_EQ(files.List(device.dataPath), (std::vector<std::string>{"data.vantor"}));
  EXPECT_TRUE(lines.empty());
}

TEST_F(SaveSystemTest, ASecondSaveReplacesTheFirstAndKeepsItAsTheBackup) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  EXPECT_EQ(LoadedTime(), 2);
  files.Remove(VantorSaveSystem::SavePath(), nullptr);
  EXPECT_EQ(LoadedTime(), 1);
  EXPECT_TRUE(Logged("loaded the backup"));
}

TEST_F(SaveSystemTest, WithoutAnyFileThereIsNoColony) {
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  EXPECT_TRUE(lines.empty());
}

// A failure at each step of the second save: the call says so, and what is loaded afterwards (as
// the files are, and after a power cut that keeps only what was synced) is a whole colony.
struct Failure {
  const char* name;
  Op op;
  int nth;
  int64_t loads;  // the colony loaded afterwards: 1 the previous, 2 the new one
};

class FailingSave : public SaveSystemTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingSave, LeavesAWholeColony) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  files.FailNth(GetParam().op, GetParam().nth);
  EXPECT_FALSE(VantorSaveSystem::SaveGameData(Colony(2)));
  EXPECT_FALSE(lines.empty());
  EXPECT_FALSE(files.Exists(VantorSaveSystem::SavePath() + ".tmp"));
  EXPECT_EQ(LoadedTime(), GetParam().loads);
  files.files = files.synced;  // the power goes
  EXPECT_EQ(LoadedTime(), GetParam().loads);
  // And the next save goes through.
  files.ClearFailures();
  EXPECT_TRUE(VantorSaveSystem::SaveGameData(Colony(3)));
  EXPECT_EQ(LoadedTime(), 3);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingSave,
                         ::testing::Values(Failure{"creating the temporary", Op::Open, 1, 1},
                                           Failure{"writing it", Op::Write, 1, 1},
                                           Failure{"syncing it", Op::Sync, 1, 1},
                                           Failure{"closing it", Op::Close, 1, 1},
                                           Failure{"keeping the previous save", Op::Rename, 1, 1},
                                           Failure{"putting the new one in place", Op::Rename, 2, 1},
                                           Failure{"syncing the folder", Op::SyncDirectory, 1, 2}),
                         [](const ::testing::TestParamInfo<Failure>& p) { return CaseName(p.param.name); });

TEST_F(SaveSystemTest, APowerCutAfterASaveKeepsIt) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  files.files = files.synced;
  EXPECT_EQ(LoadedTime(), 2);
}

// The mend: an unreadable save is not overwritten and lost, but kept aside, and the backup loads.
TEST_F(SaveSystemTest, AnUnreadableSaveIsKeptAsideAndTheBackupLoads) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  Bytes damaged = files.files[VantorSaveSystem::SavePath()];
  damaged.resize(damaged.size() / 2);
  files.files[VantorSaveSystem::SavePath()] = damaged;

  EXPECT_EQ(LoadedTime(), 1);
  EXPECT_TRUE(Logged("data.vantor cannot be read (byte "));
  EXPECT_EQ(files.files[VantorSaveSystem::DamagedPath()], damaged);
  EXPECT_FALSE(files.Exists(VantorSaveSystem::SavePath()));
  // Playing on: the next saves never touch the damaged file.
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(3)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(4)));
  EXPECT_EQ(LoadedTime(), 4);
  EXPECT_EQ(files.files[VantorSaveSystem::DamagedPath()], damaged);
}

TEST_F(SaveSystemTest, SavingOverAnUnreadableFileKeepsItAsideAndTheBackupGood) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  files.files[VantorSaveSystem::SavePath()] = {0x00, 0x01, 0x02};
  files.files[VantorSaveSystem::DamagedPath()] = {0x07};  // one from before
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(3)));
  EXPECT_EQ(files.files[VantorSaveSystem::DamagedPath() + ".1"], (Bytes{0x00, 0x01, 0x02}));
  EXPECT_EQ(files.files[VantorSaveSystem::DamagedPath()], (Bytes{0x07}));
  files.Remove(VantorSaveSystem::SavePath(), nullptr);
  EXPECT_EQ(LoadedTime(), 1);  // the backup is still the last good save before the damage
}

TEST_F(SaveSystemTest, BothUnreadableGiveNoColonyAndBothAreKept) {
  files.files[VantorSaveSystem::SavePath()] = {0x00};
  files.files[VantorSaveSystem::BackupPath()] = {0x0B};
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  EXPECT_EQ(files.List(device.dataPath), (std::vector<std::string>{"data.vantor.damaged", "data.vantor.damaged.1"}));
}

TEST_F(SaveSystemTest, ATemporaryFileIsNeverLoaded) {
  Bytes good = *EncodeSave(Colony(9));
  files.files[VantorSaveSystem::SavePath() + ".tmp"] = good;
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  EXPECT_FALSE(files.Exists(VantorSaveSystem::SavePath() + ".tmp"));
  EXPECT_EQ(LoadedTime(), 1);
}

TEST_F(SaveSystemTest, ResetEmptiesTheFolder) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  files.files[device.dataPath + "/settings.txt"] = {1};
  files.CreateDirectories(device.dataPath + "/cache/x", nullptr);
  VantorSaveSystem::ResetGame();
  EXPECT_TRUE(files.IsDirectory(device.dataPath));
  EXPECT_TRUE(files.List(device.dataPath).empty());
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  // A folder that is not there is just made.
  files.RemoveAll(device.dataPath, nullptr);
  VantorSaveSystem::ResetGame();
  EXPECT_TRUE(files.IsDirectory(device.dataPath));
}

TEST_F(SaveSystemTest, ResetRefusesToWipeTheRoot) {
  files.files["/keep.txt"] = {1};
  for (const char* folder : {"", "/", "//"}) {
    device.dataPath = folder;
    VantorSaveSystem::ResetGame();
    EXPECT_TRUE(files.Exists("/keep.txt")) << folder;
  }
  EXPECT_TRUE(Logged("refusing to wipe"));
}

TEST(SaveSystem, WithoutItsSeamsItSavesAndLoadsNothing) {
  VantorSaveSystem::Release();
  std::vector<std::string> lines;
  VantorSaveSystem::log = [&](const std::string& line) { lines.push_back(line); };
  EXPECT_FALSE(VantorSaveSystem::SaveGameData(VantorSaveDataCollection()));
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  EXPECT_EQ(lines.size(), 1u);
  VantorSaveSystem::log = nullptr;
}

// The same on the machine's own files.
TEST(SaveSystem, WorksOnRealFiles) {
  TempDir dir;
  HeadlessDevice device;
  device.dataPath = dir.File("persistent");
  PosixFileSystem files;
  VantorSaveSystem::Use(device, files);
  std::vector<std::string> lines;
  VantorSaveSystem::log = [&](const std::string& line) { lines.push_back(line); };
  VantorSaveDataCollection colony = EdgeColony();
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(colony));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(colony));
  auto loaded = VantorSaveSystem::LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(SameContent(*loaded, VantorSaveDataCollection(colony, VantorSaveSystem::IDAsNumber())));
  EXPECT_EQ(files.List(device.dataPath), (std::vector<std::string>{"data.vantor", "data.vantor.backup"}));
  WriteBytes(VantorSaveSystem::SavePath(), {1, 2, 3});
  EXPECT_TRUE(VantorSaveSystem::LoadGameData());
  EXPECT_EQ(ReadBytes(VantorSaveSystem::DamagedPath()), (Bytes{1, 2, 3}));
  VantorSaveSystem::ResetGame();
  EXPECT_TRUE(files.IsDirectory(device.dataPath));
  EXPECT_TRUE(files.List(device.dataPath).empty());
  VantorSaveSystem::Release();
  VantorSaveSystem::log = nullptr;
}

}  // namespace
}  // namespace vantor::test
