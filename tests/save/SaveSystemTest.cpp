// The save system: a failure at any step of a save, a power cut after it or the process killed in
// the middle of it leaves a colony to load; an unreadable save, or one from another device, is kept
// aside (every one of them) and this device's backup loaded instead; the device tag is fixed; and a
// file is written only through a temporary file of its own, never in place of what is not a file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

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
  // The play time of the colony in a file; -1 when there is no file, -2 when it does not read.
  int64_t TimeIn(const std::string& path) const {
    if (!files.Exists(path)) return -1;
    auto decoded = DecodeSave(files.files.at(path), nullptr);
    return decoded ? decoded->record.setting_gameTime : -2;
  }
  // Temporary files in the folder.
  std::vector<std::string> Temporaries() const {
    std::vector<std::string> out;
    for (const std::string& name : files.List(device.dataPath))
      if (name.find(".tmp") != std::string::npos) out.push_back(name);
    return out;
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

// A save that changes nothing (pressed twice, or asked before the colony is restored) must not
// push the save before it out of the backup.
TEST_F(SaveSystemTest, SavingTheSameColonyAgainKeepsTheSaveBeforeItAsTheBackup) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  EXPECT_EQ(TimeIn(VantorSaveSystem::SavePath()), 2);
  EXPECT_EQ(TimeIn(VantorSaveSystem::BackupPath()), 1);
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(3)));
  EXPECT_EQ(TimeIn(VantorSaveSystem::BackupPath()), 2);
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
  EXPECT_TRUE(Temporaries().empty());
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

// Temporary files left by a crash (of an older build, of this one) or being written right now by
// another program: never the colony, and never a save's to remove. Each save makes its own.
TEST_F(SaveSystemTest, TemporaryFilesAreNeverLoadedAndOnlyTheSavesOwnAreRemoved) {
  const Bytes good = *EncodeSave(VantorSaveDataCollection(Colony(9), VantorSaveSystem::IDAsNumber()));
  const std::string save = VantorSaveSystem::SavePath();
  const std::vector<std::string> others = {save + ".tmp", save + ".tmp.1", save + ".tmp.4242.00000000abcd"};
  for (const std::string& path : others) files.files[path] = good;
  EXPECT_FALSE(VantorSaveSystem::LoadGameData());
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  EXPECT_EQ(LoadedTime(), 2);
  for (const std::string& path : others) EXPECT_EQ(files.files.at(path), good) << path;
  EXPECT_EQ(Temporaries().size(), others.size()) << "the saves' own temporaries are gone";
}

// --- Saves from another device, and damaged ones, beside this device's.

enum class Holds { Missing, Own, Foreign, Damaged };
struct Stored {
  Holds holds = Holds::Missing;
  int64_t time = 0;
};
struct FolderCase {
  const char* name;
  Stored save, backup;
  int64_t loads;        // play time of the colony loaded; -1: none
  bool loadsOwn;        // and whether this device wrote it
  int64_t backupAfter;  // the backup's play time after the next save; -1: none
};

constexpr int32_t kOtherDevice = 12345;

class SavesInTheFolder : public SaveSystemTest, public ::testing::WithParamInterface<FolderCase> {
 protected:
  Bytes FileFor(Stored s) const {
    switch (s.holds) {
      case Holds::Own: return *EncodeSave(VantorSaveDataCollection(Colony(s.time), VantorSaveSystem::IDAsNumber()));
      case Holds::Foreign: return *EncodeSave(VantorSaveDataCollection(Colony(s.time), kOtherDevice));
      default: return Bytes{0xDE, 0xAD, static_cast<uint8_t>(s.time)};
    }
  }
  // Every file that only support may remove is still in the folder, whole.
  void ExpectKept(const std::vector<Bytes>& kept, const char* when) const {
    for (const Bytes& bytes : kept) {
      bool found = false;
      for (const auto& [path, data] : files.files) found = found || data == bytes;
      EXPECT_TRUE(found) << "a file another device wrote, or a damaged one, is gone " << when;
    }
  }
};

// The mend: this device's colony loads even behind a save from another device, and no later save
// pushes it out of the backup or replaces a file the game cannot use.
TEST_P(SavesInTheFolder, ThisDevicesColonyLoadsAndNoOtherFileIsLost) {
  const FolderCase& c = GetParam();
  std::vector<Bytes> kept;
  auto lay = [&](const std::string& path, Stored s) {
    if (s.holds == Holds::Missing) return;
    files.files[path] = FileFor(s);
    if (s.holds != Holds::Own) kept.push_back(files.files[path]);
  };
  lay(VantorSaveSystem::SavePath(), c.save);
  lay(VantorSaveSystem::BackupPath(), c.backup);

  std::optional<VantorSaveDataCollection> loaded = VantorSaveSystem::LoadGameData();
  ASSERT_EQ(loaded.has_value(), c.loads >= 0);
  if (loaded) {
    EXPECT_EQ(loaded->setting_gameTime, c.loads);
    EXPECT_EQ(VantorSaveSystem::CheckSystemID(loaded->systemID), c.loadsOwn);
  }
  ExpectKept(kept, "after loading");
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(3)));
  EXPECT_EQ(TimeIn(VantorSaveSystem::BackupPath()), c.backupAfter);
  ExpectKept(kept, "after a save");
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(4)));
  EXPECT_EQ(TimeIn(VantorSaveSystem::BackupPath()), 3);
  ExpectKept(kept, "after two saves");
  EXPECT_EQ(LoadedTime(), 4);
  EXPECT_TRUE(Temporaries().empty());
}

constexpr Stored Own(int64_t t) { return {Holds::Own, t}; }
constexpr Stored Foreign(int64_t t) { return {Holds::Foreign, t}; }
constexpr Stored kDamaged{Holds::Damaged, 0};
constexpr Stored kMissing{};

INSTANTIATE_TEST_SUITE_P(
    Files, SavesInTheFolder,
    ::testing::Values(FolderCase{"a foreign save before this devices backup", Foreign(7), Own(1), 1, true, 1},
                      FolderCase{"this devices save before a foreign backup", Own(2), Foreign(7), 2, true, 2},
                      FolderCase{"a foreign save alone", Foreign(7), kMissing, 7, false, -1},
                      FolderCase{"two foreign saves", Foreign(7), Foreign(8), 7, false, 8},
                      FolderCase{"a foreign save before a damaged backup", Foreign(7), kDamaged, 7, false, -1},
                      FolderCase{"a damaged save before a foreign backup", kDamaged, Foreign(7), 7, false, 7},
                      FolderCase{"a damaged save before this devices backup", kDamaged, Own(1), 1, true, 1},
                      FolderCase{"this devices save before a damaged backup", Own(2), kDamaged, 2, true, 2}),
    [](const ::testing::TestParamInfo<FolderCase>& p) { return CaseName(p.param.name); });

TEST_F(SaveSystemTest, LoadingTheBackupBehindAForeignSaveSaysSoAndKeepsThatSaveAside) {
  files.files[VantorSaveSystem::SavePath()] = *EncodeSave(VantorSaveDataCollection(Colony(7), kOtherDevice));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));  // kept aside: the backup stays empty
  files.files[VantorSaveSystem::BackupPath()] = files.files.at(VantorSaveSystem::SavePath());
  files.files[VantorSaveSystem::SavePath()] = *EncodeSave(VantorSaveDataCollection(Colony(8), kOtherDevice));
  EXPECT_EQ(LoadedTime(), 1);
  EXPECT_TRUE(Logged("loaded the backup"));
  EXPECT_TRUE(Logged("written on another device, kept as " + VantorSaveSystem::ForeignPath() + ".1"));
  EXPECT_EQ(TimeIn(VantorSaveSystem::ForeignPath()), 7);
  EXPECT_EQ(TimeIn(VantorSaveSystem::ForeignPath() + ".1"), 8);
  EXPECT_FALSE(files.Exists(VantorSaveSystem::SavePath()));
}

// --- Files kept aside: every one, the highest number the newest, none ever replaced.

enum class Aside { DamagedOnLoad, DamagedOnSave, Foreign };
struct AsideCase {
  const char* name;
  Aside how;
};

class KeptAside : public SaveSystemTest, public ::testing::WithParamInterface<AsideCase> {
 protected:
  std::string Family() const {
    return GetParam().how == Aside::Foreign ? VantorSaveSystem::ForeignPath() : VantorSaveSystem::DamagedPath();
  }
  // The n-th file of its kind arrives as the save and is set aside the way the case says.
  Bytes Arrive(int n) {
    Bytes bytes = GetParam().how == Aside::Foreign
                      ? *EncodeSave(VantorSaveDataCollection(Colony(n), kOtherDevice))
                      : Bytes{0xDA, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8)};
    files.files[VantorSaveSystem::SavePath()] = bytes;
    switch (GetParam().how) {
      case Aside::DamagedOnLoad: VantorSaveSystem::LoadGameData(); break;
      case Aside::DamagedOnSave: EXPECT_TRUE(VantorSaveSystem::SaveGameData(Colony(n))); break;
      case Aside::Foreign: VantorSaveSystem::KeepForeignSavesAside(); break;
    }
    return bytes;
  }
};

TEST_P(KeptAside, EveryOneIsKeptUnderItsOwnName) {
  std::vector<Bytes> arrived;
  for (int n = 0; n < 25; ++n) arrived.push_back(Arrive(n));
  EXPECT_EQ(files.files.at(Family()), arrived[0]);
  for (int n = 1; n < 25; ++n) EXPECT_EQ(files.files.at(Family() + "." + std::to_string(n)), arrived[n]) << n;
  // Support removed a few; the next one still goes above the newest, and replaces nothing.
  files.Remove(Family(), nullptr);
  files.Remove(Family() + ".3", nullptr);
  const Bytes last = Arrive(25);
  EXPECT_EQ(files.files.at(Family() + ".25"), last);
  for (int n = 1; n < 25; ++n)
    if (n != 3) {
      EXPECT_EQ(files.files.at(Family() + "." + std::to_string(n)), arrived[n]) << n;
    }
  EXPECT_FALSE(files.Exists(Family()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeptAside,
                         ::testing::Values(AsideCase{"unreadable saves met when loading", Aside::DamagedOnLoad},
                                           AsideCase{"unreadable saves met when saving", Aside::DamagedOnSave},
                                           AsideCase{"saves from another device", Aside::Foreign}),
                         [](const ::testing::TestParamInfo<AsideCase>& p) { return CaseName(p.param.name); });

// --- A colony standing in for the folder's save (the headless runner's --save).

TEST_F(SaveSystemTest, AStandInColonyLoadsUntilTheNextSaveAndLeavesTheFolderAlone) {
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
  const auto before = files.files;
  VantorSaveDataCollection other = Colony(50);
  other.systemID = kOtherDevice;
  ASSERT_TRUE(VantorSaveSystem::StandIn(other));
  EXPECT_EQ(files.files, before);
  std::optional<VantorSaveDataCollection> loaded = VantorSaveSystem::LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->setting_gameTime, 50);
  EXPECT_TRUE(VantorSaveSystem::CheckSystemID(loaded->systemID)) << "taken as this device's";
  EXPECT_EQ(LoadedTime(), 50) << "until a save, every load gives it";
  EXPECT_EQ(files.files, before);

  ASSERT_TRUE(VantorSaveSystem::SaveGameData(*loaded));
  EXPECT_EQ(TimeIn(VantorSaveSystem::SavePath()), 50);
  EXPECT_EQ(TimeIn(VantorSaveSystem::BackupPath()), 2) << "the folder's own save is the backup";
  ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(51)));
  EXPECT_EQ(LoadedTime(), 51);

  ASSERT_TRUE(VantorSaveSystem::StandIn(other));
  VantorSaveSystem::ResetGame();
  EXPECT_FALSE(VantorSaveSystem::LoadGameData()) << "a reset starts the colony fresh";
}

// --- The process killed in the middle of a save.

// The files as a save sees them until the process is killed at its `alive`-th change to the disk:
// that change is left half done (a write keeps half its bytes) and nothing after it happens.
class KilledFiles : public FileSystem {
 public:
  KilledFiles(MemoryFileSystem& disk, int alive) : disk_(disk), left_(alive) {}
  bool killed() const { return killed_; }

  bool Exists(const std::string& p) const override { return disk_.Exists(p); }
  bool IsDirectory(const std::string& p) const override { return disk_.IsDirectory(p); }
  FileKind KindOf(const std::string& p) const override { return disk_.KindOf(p); }
  std::optional<std::string> FollowLinks(const std::string& p, std::string* e) const override {
    return disk_.FollowLinks(p, e);
  }
  std::optional<Bytes> ReadFile(const std::string& p, std::string* e, uint64_t maxBytes) const override {
    return disk_.ReadFile(p, e, maxBytes);
  }
  std::unique_ptr<WriteHandle> OpenWrite(const std::string& p, bool exclusive, std::string* e) override {
    return Alive(e) ? Wrap(disk_.OpenWrite(p, exclusive, e)) : nullptr;
  }
  std::unique_ptr<WriteHandle> CreateTemporary(const std::string& p, std::string* created, std::string* e) override {
    return Alive(e) ? Wrap(disk_.CreateTemporary(p, created, e)) : nullptr;
  }
  bool Rename(const std::string& from, const std::string& to, std::string* e) override {
    return Alive(e) && disk_.Rename(from, to, e);
  }
  bool Remove(const std::string& p, std::string* e) override { return Alive(e) && disk_.Remove(p, e); }
  bool RemoveAll(const std::string& p, std::string* e) override { return Alive(e) && disk_.RemoveAll(p, e); }
  bool CreateDirectories(const std::string& p, std::string* e) override {
    return Alive(e) && disk_.CreateDirectories(p, e);
  }
  bool SyncDirectory(const std::string& p, std::string* e) override { return Alive(e) && disk_.SyncDirectory(p, e); }
  std::vector<std::string> List(const std::string& p) const override { return disk_.List(p); }

 private:
  class Handle : public WriteHandle {
   public:
    Handle(KilledFiles& files, std::unique_ptr<WriteHandle> inner) : files_(files), inner_(std::move(inner)) {}
    bool Write(const uint8_t* data, size_t size, std::string* e) override {
      if (files_.Alive(e)) return inner_->Write(data, size, e);
      if (files_.killedHere_) inner_->Write(data, size / 2, nullptr);
      return false;
    }
    bool Sync(std::string* e) override { return files_.Alive(e) && inner_->Sync(e); }
    bool Close(std::string* e) override { return files_.Alive(e) && inner_->Close(e); }

   private:
    KilledFiles& files_;
    std::unique_ptr<WriteHandle> inner_;
  };
  std::unique_ptr<WriteHandle> Wrap(std::unique_ptr<WriteHandle> inner) {
    return inner ? std::make_unique<Handle>(*this, std::move(inner)) : nullptr;
  }
  bool Alive(std::string* e) {
    killedHere_ = !killed_ && left_-- == 0;
    killed_ = killed_ || killedHere_;
    if (killed_ && e) *e = "killed";
    return !killed_;
  }

  MemoryFileSystem& disk_;
  int left_;
  bool killed_ = false;
  bool killedHere_ = false;
};

// Killed at every step of a save over a save and its backup: the next start finds a whole colony,
// the previous one or the new one, as the files stand and after a power cut too, and saves again.
TEST_F(SaveSystemTest, KilledAtAnyStepOfASaveTheNextStartFindsAWholeColony) {
  bool finished = false;
  for (int alive = 0; alive < 100 && !finished; ++alive) {
    MemoryFileSystem disk;
    disk.CreateDirectories(device.dataPath, nullptr);
    VantorSaveSystem::Use(device, disk);
    ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(1)));
    ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(2)));
    KilledFiles dying(disk, alive);
    VantorSaveSystem::Use(device, dying);
    const bool saved = VantorSaveSystem::SaveGameData(Colony(3));
    finished = !dying.killed();
    EXPECT_EQ(saved, finished) << alive;

    for (bool powerCut : {false, true}) {
      MemoryFileSystem after = disk;
      if (powerCut) after.files = after.synced;
      VantorSaveSystem::Use(device, after);
      auto loaded = VantorSaveSystem::LoadGameData();
      ASSERT_TRUE(loaded) << "killed at change " << alive << (powerCut ? ", then the power went" : "");
      EXPECT_TRUE(loaded->setting_gameTime == 2 || loaded->setting_gameTime == 3)
          << loaded->setting_gameTime << " when killed at change " << alive;
      if (finished) {
        EXPECT_EQ(loaded->setting_gameTime, 3);
      }
      ASSERT_TRUE(VantorSaveSystem::SaveGameData(Colony(4)));
      EXPECT_EQ(VantorSaveSystem::LoadGameData()->setting_gameTime, 4);
    }
  }
  EXPECT_TRUE(finished) << "a save takes fewer than a hundred changes";
  VantorSaveSystem::Use(device, files);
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
  colony.setting_gameTime += 1;  // a changed colony: the first save becomes the backup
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


// The same with a real process on the machine's own files: a child saves over and over until it is
// killed (SIGKILL) at a moment that moves a little each round; the next start loads a whole colony,
// one the child saved, and at most the temporary file of the save it was in the middle of is left.
TEST(SaveSystem, AProcessKilledWhileSavingLeavesAWholeColony) {
  TempDir dir;
  HeadlessDevice device;
  device.dataPath = dir.File("persistent");
  PosixFileSystem files;
  VantorSaveSystem::log = [](const std::string&) {};
  for (int round = 0; round < 12; ++round) {
    int firstSaved[2];
    ASSERT_EQ(::pipe(firstSaved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      VantorSaveSystem::Use(device, files);
      VantorSaveDataCollection colony = PlainColony(3000, 20, 20, 5);
      for (int64_t n = 1; n < 100000; ++n) {
        colony.setting_gameTime = round * 100000 + n;
        VantorSaveSystem::SaveGameData(colony);
        if (n == 1 && ::write(firstSaved[1], "s", 1) != 1) ::_exit(3);
      }
      ::_exit(0);
    }
    ::close(firstSaved[1]);
    char saved = 0;
    ASSERT_EQ(::read(firstSaved[0], &saved, 1), 1) << "the child's first save";
    ::close(firstSaved[0]);
    ::usleep(static_cast<useconds_t>(1000 + 7919 * round % 40000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished its saves before it was killed";

    VantorSaveSystem::Use(device, files);
    auto loaded = VantorSaveSystem::LoadGameData();
    ASSERT_TRUE(loaded) << "round " << round;
    EXPECT_GT(loaded->setting_gameTime, round * 100000) << "a colony this round's child saved";
    EXPECT_EQ(loaded->workers.size(), 3000u);
    size_t temporaries = 0;
    for (const std::string& name : files.List(device.dataPath)) {
      EXPECT_EQ(name.find(".damaged"), std::string::npos) << "a save was cut short: " << name;
      if (name.find(".tmp.") != std::string::npos) {
        ++temporaries;
        files.Remove(device.dataPath + "/" + name, nullptr);  // a crash leftover; the test tidies it
      }
    }
    EXPECT_LE(temporaries, 1u);
  }
  VantorSaveSystem::Release();
  VantorSaveSystem::log = nullptr;
}

// --- Writing a file over what stands at its path, on the machine's own files.

// What stands at a path, not following a link: "file <bytes>", "link <what it names>", "pipe",
// "folder" or "nothing".
std::string WhatIsAt(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISLNK(st.st_mode)) {
    char named[4096];
    const ssize_t n = ::readlink(path.c_str(), named, sizeof named);
    return "link " + std::string(named, n > 0 ? static_cast<size_t>(n) : 0);
  }
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISDIR(st.st_mode)) return "folder";
  const Bytes bytes = ReadBytes(path);
  return "file " + std::string(bytes.begin(), bytes.end());
}

struct TargetCase {
  const char* name;
  void (*lay)(const TempDir& dir);  // what stands there before; "out" is the path written
  const char* outAfter;             // what stands at "out" afterwards; null: a link to `written` by full path
  const char* written;              // the file that holds the new bytes; null: the write is refused
};

void Old(const TempDir& dir, const std::string& name) { WriteBytes(dir.File(name), {'o', 'l', 'd'}); }
void Link(const TempDir& dir, const std::string& name, const std::string& to) {
  ASSERT_EQ(::symlink(to.c_str(), dir.File(name).c_str()), 0);
}

class WriteTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(WriteTarget, ReplacesOnlyARegularFileAndFollowsLinksToIt) {
  const TargetCase& c = GetParam();
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.File("sub").c_str(), 0755), 0);
  c.lay(dir);
  // Files of another program with names like a temporary's, beside the target and beside the
  // file a link names.
  const std::vector<std::string> theirs = {"out.tmp", "out.tmp0", "out.tmp.1", "sub/real.tmp.1"};
  for (const std::string& name : theirs) WriteBytes(dir.File(name), {'t', 'h', 'e', 'i', 'r', 's'});
  std::optional<std::string> modeOf;
  struct stat before;
  if (c.written && ::stat(dir.File(c.written).c_str(), &before) == 0) modeOf = std::to_string(before.st_mode & 07777);

  PosixFileSystem disk;
  std::string error;
  const bool ok = WriteFileDurably(disk, dir.File("out"), {'n', 'e', 'w'}, &error);
  EXPECT_EQ(ok, c.written != nullptr) << error;
  EXPECT_EQ(WhatIsAt(dir.File("out")), c.outAfter ? std::string(c.outAfter) : "link " + dir.File(c.written));
  if (c.written) {
    EXPECT_EQ(WhatIsAt(dir.File(c.written)), "file new");
    struct stat after;
    ASSERT_EQ(::stat(dir.File(c.written).c_str(), &after), 0);
    if (modeOf) {
      EXPECT_EQ(std::to_string(after.st_mode & 07777), *modeOf) << "the replaced file's permissions stay";
    }
  } else {
    EXPECT_TRUE(error.find("not replaced") != std::string::npos || error.find("too many links") != std::string::npos)
        << error;
  }
  for (const std::string& name : theirs) EXPECT_EQ(WhatIsAt(dir.File(name)), "file theirs") << name;
  for (const std::string& folder : {dir.path(), dir.File("sub")})
    for (const std::string& name : PosixFileSystem().List(folder))
      EXPECT_TRUE(name.find(".tmp.") == std::string::npos || name == "out.tmp.1" || name == "real.tmp.1")
          << "a temporary left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteTarget,
    ::testing::Values(
        TargetCase{"nothing there", [](const TempDir&) {}, "file new", "out"},
        TargetCase{"a regular file",
                   [](const TempDir& d) {
                     Old(d, "out");
                     ::chmod(d.File("out").c_str(), 0600);
                   },
                   "file new", "out"},
        TargetCase{"a link to a file",
                   [](const TempDir& d) {
                     Old(d, "real");
                     Link(d, "out", "real");
                   },
                   "link real", "real"},
        TargetCase{"a chain of links",
                   [](const TempDir& d) {
                     Old(d, "sub/real");
                     Link(d, "sub/middle", "real");
                     Link(d, "out", "sub/middle");
                   },
                   "link sub/middle", "sub/real"},
        TargetCase{"a link by full path into another folder",
                   [](const TempDir& d) {
                     Old(d, "sub/real");
                     Link(d, "out", d.File("sub/real"));
                   },
                   nullptr, "sub/real"},
        TargetCase{"a link to nothing yet", [](const TempDir& d) { Link(d, "out", "sub/later"); }, "link sub/later",
                   "sub/later"},
        TargetCase{"a pipe", [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.File("out").c_str(), 0600), 0); }, "pipe",
                   nullptr},
        TargetCase{"a folder", [](const TempDir& d) { ASSERT_EQ(::mkdir(d.File("out").c_str(), 0755), 0); }, "folder",
                   nullptr},
        TargetCase{"a link to a pipe",
                   [](const TempDir& d) {
                     ASSERT_EQ(::mkfifo(d.File("pipe").c_str(), 0600), 0);
                     Link(d, "out", "pipe");
                   },
                   "link pipe", nullptr},
        TargetCase{"a loop of links",
                   [](const TempDir& d) {
                     Link(d, "out", "loop");
                     Link(d, "loop", "out");
                   },
                   "link loop", nullptr}),
    [](const ::testing::TestParamInfo<TargetCase>& p) { return CaseName(p.param.name); });

}  // namespace
}  // namespace vantor::test
