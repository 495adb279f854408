#include "core/VantorSaveSystem.h"

#include <algorithm>
#include <iostream>

#include "core/VantorSaveCodec.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"

namespace vantor {

namespace {

constexpr const char* kFileName = "/data.vantor";
constexpr uint64_t kLargestSave = uint64_t{1} << 30;

}  // namespace

void VantorSaveSystem::Use(Device& device, FileSystem& files) {
  device_ = &device;
  files_ = &files;
  systemID = device.DeviceUniqueIdentifier();
}

void VantorSaveSystem::Release() {
  device_ = nullptr;
  files_ = nullptr;
  systemID.clear();
  standIn_.reset();
}

int32_t VantorSaveSystem::IDAsNumber() {
  // FNV-1a over the identifier's bytes: fixed by the identifier alone, so it never changes between
  // runs or builds the way a library's string hash may.
  uint32_t hash = 2166136261u;
  for (unsigned char c : systemID) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

std::string VantorSaveSystem::SavePath() { return device_ ? device_->PersistentDataPath() + kFileName : kFileName; }

bool VantorSaveSystem::Report(const std::string& line) {
  if (log)
    log(line);
  else
    std::clog << "Save: " << line << std::endl;
  return false;
}

VantorSaveSystem::Holds VantorSaveSystem::Examine(const std::string& path, int32_t* tag) {
  return Examine(files_->ReadFile(path, nullptr, kLargestSave), tag);
}

VantorSaveSystem::Holds VantorSaveSystem::Examine(const std::optional<std::vector<uint8_t>>& bytes, int32_t* tag) {
  std::optional<DecodedSave> decoded = bytes ? DecodeSave(*bytes, nullptr) : std::nullopt;
  if (!decoded) return Holds::Unreadable;
  if (tag) *tag = decoded->record.systemID;
  return CheckSystemID(decoded->record.systemID) ? Holds::Own : Holds::Foreign;
}

// The name the next file of a family kept aside ("data.vantor.damaged", ".damaged.1", ...) takes:
// the plain one while no file of the family is there, else one above the highest number there, so
// that numbers grow with age and no file of the family is ever replaced.
std::string VantorSaveSystem::NextFreeName(const std::string& family) {
  const std::string folder = ParentFolder(family), base = family.substr(folder.size() + 1);
  bool any = false;
  uint64_t highest = 0;
  for (const std::string& name : files_->List(folder)) {
    if (name == base) {
      any = true;
      continue;
    }
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + ".") != 0) continue;
    const std::string number = name.substr(base.size() + 1);
    if (number.size() > 18 || number.find_first_not_of("0123456789") != std::string::npos) continue;
    any = true;
    highest = std::max<uint64_t>(highest, std::stoull(number));
  }
  uint64_t n = any ? highest + 1 : 0;
  std::string target = n ? family + "." + std::to_string(n) : family;
  while (files_->Exists(target)) target = family + "." + std::to_string(++n);
  return target;
}

// Moves a file out of the way under the next free name of its family; the name it now has.
std::optional<std::string> VantorSaveSystem::KeepAside(const std::string& path, const std::string& family,
                                                       std::string* error) {
  std::string target = NextFreeName(family);
  if (!files_->Rename(path, target, error)) return std::nullopt;
  return target;
}

bool VantorSaveSystem::SaveGameData(const VantorSaveDataCollection& record) {
  if (!files_ || !device_) return Report("nowhere to save: the save system has no files");
  VantorSaveDataCollection copy(record, IDAsNumber());
  std::optional<std::vector<uint8_t>> bytes = EncodeSave(copy);
  if (!bytes) return Report("the colony is too large for a save file");
  // What goes to disk must be a file this game reads back as the same colony.
  SaveFileError check;
  std::optional<DecodedSave> back = DecodeSave(*bytes, &check);
  if (!back || !SameContent(back->record, copy)) return Report("the new save does not read back: " + check.Describe());

  std::string folder = device_->PersistentDataPath();
  std::string save = SavePath(), temp, error;
  if (!files_->CreateDirectories(folder, &error)) return Report(error);
  const bool replacing = files_->Exists(save);
  const std::optional<std::vector<uint8_t>> previous =
      replacing ? files_->ReadFile(save, nullptr, kLargestSave) : std::nullopt;
  if (previous && *previous == *bytes) {
    // Saved already as it stands: writing it again would only push the save before it out of the
    // backup.
    standIn_.reset();
    return files_->SyncDirectory(folder, &error) || Report("the save may not survive a power cut: " + error);
  }
  if (!WriteTemporaryBeside(*files_, save, *bytes, &temp, &error)) return Report("cannot write the save: " + error);
  // This device's save being replaced becomes the backup, in place of this device's save before
  // it. A file that cannot be read, or that another device wrote, is kept aside instead of being
  // replaced: the backup is always a good save of this device's colony, and only those rotate away.
  auto keepAsideUnlessOwn = [&](const std::string& path) {
    const Holds holds = Examine(path);
    if (holds == Holds::Own) return true;
    return KeepAside(path, holds == Holds::Foreign ? ForeignPath() : DamagedPath(), &error).has_value();
  };
  if (replacing) {
    bool moved = false;
    switch (Examine(previous)) {
      case Holds::Own:
        moved = (!files_->Exists(BackupPath()) || keepAsideUnlessOwn(BackupPath())) &&
                files_->Rename(save, BackupPath(), &error);
        break;
      case Holds::Foreign: moved = KeepAside(save, ForeignPath(), &error).has_value(); break;
      case Holds::Unreadable: moved = KeepAside(save, DamagedPath(), &error).has_value(); break;
    }
    if (!moved) {
      files_->Remove(temp, nullptr);
      return Report("cannot keep the previous save: " + error);
    }
  }
  if (!files_->Rename(temp, save, &error)) {
    files_->Remove(temp, nullptr);
    return Report("cannot put the new save in place: " + error);
  }
  standIn_.reset();  // the folder holds the colony now
  if (!files_->SyncDirectory(folder, &error)) return Report("the save may not survive a power cut: " + error);
  return true;
}

std::optional<VantorSaveDataCollection> VantorSaveSystem::LoadGameData() {
  if (!files_ || !device_) return std::nullopt;
  if (standIn_) {
    if (std::optional<DecodedSave> decoded = DecodeSave(*standIn_, nullptr)) return std::move(decoded->record);
  }
  std::optional<VantorSaveDataCollection> foreign;
  bool saveIsForeign = false;
  for (const std::string& path : {SavePath(), BackupPath()}) {
    if (!files_->Exists(path)) continue;
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = files_->ReadFile(path, &error, kLargestSave);
    if (!bytes) {
      Report("cannot read " + path + ": " + error);
      continue;
    }
    SaveFileError problem;
    std::optional<DecodedSave> decoded = DecodeSave(*bytes, &problem);
    if (!decoded) {
      std::optional<std::string> kept = KeepAside(path, DamagedPath(), &error);
      Report(path + " cannot be read (" + problem.Describe() + "); " +
             (kept ? "kept as " + *kept : "cannot keep it aside: " + error));
      continue;
    }
    if (CheckSystemID(decoded->record.systemID)) {
      if (path == BackupPath()) {
        std::string line = "loaded the backup " + path;
        if (saveIsForeign) {
          // The save in front of it is another device's: out of the way, so that the next save
          // does not make it the backup in place of this colony.
          std::optional<std::string> kept = KeepAside(SavePath(), ForeignPath(), &error);
          line += "; " + SavePath() + " was written on another device, " +
                  (kept ? "kept as " + *kept : "and cannot be kept aside: " + error);
        }
        Report(line);
      }
      return std::move(decoded->record);
    }
    if (!foreign) {
      foreign = std::move(decoded->record);
      saveIsForeign = path == SavePath();
    }
  }
  return foreign;
}

bool VantorSaveSystem::StandIn(const VantorSaveDataCollection& record) {
  std::optional<std::vector<uint8_t>> bytes = EncodeSave(VantorSaveDataCollection(record, IDAsNumber()));
  if (!bytes || !DecodeSave(*bytes, nullptr)) return false;
  standIn_ = std::move(*bytes);
  return true;
}

void VantorSaveSystem::KeepForeignSavesAside() {
  if (!files_ || !device_) return;
  for (const std::string& path : {SavePath(), BackupPath()}) {
    int32_t tag = 0;
    if (!files_->Exists(path) || Examine(path, &tag) != Holds::Foreign) continue;
    std::string error;
    if (std::optional<std::string> kept = KeepAside(path, ForeignPath(), &error))
      Report(path + " was written on another device (tag " + std::to_string(tag) + "); not restored, kept as " + *kept);
    else
      Report("cannot keep " + path + " from another device aside: " + error);
  }
}

void VantorSaveSystem::ResetGame() {
  if (!files_ || !device_) {
    Report("nothing to reset: the save system has no files");
    return;
  }
  std::string folder = device_->PersistentDataPath();
  // Never the whole disk: a folder of its own, below the root.
  if (folder.empty() || folder.find_first_not_of('/') == std::string::npos || folder == "." || folder == "..") {
    Report("refusing to wipe \"" + folder + "\": not a data folder");
    return;
  }
  standIn_.reset();
  std::string error;
  if (!files_->RemoveAll(folder, &error)) Report(error);
  if (!files_->CreateDirectories(folder, &error)) Report(error);
}

}  // namespace vantor
