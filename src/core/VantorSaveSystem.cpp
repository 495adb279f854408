#include "core/VantorSaveSystem.h"

#include <iostream>

#include "core/VantorSaveCodec.h"
#include "platform/Device.h"
#include "platform/FileSystem.h"

namespace vantor {

namespace {

constexpr const char* kFileName = "/data.vantor";
constexpr uint64_t kLargestSave = uint64_t{1} << 30;
constexpr int kDamagedKept = 10;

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

bool VantorSaveSystem::Readable(const std::string& path) {
  auto bytes = files_->ReadFile(path, nullptr, kLargestSave);
  return bytes && DecodeSave(*bytes, nullptr);
}

// Moves an unreadable file out of the way under the first free damaged name (the last one is
// reused once they are all taken); the name it now has.
std::string VantorSaveSystem::SetAside(const std::string& path) {
  std::string target;
  for (int n = 0; n < kDamagedKept; ++n) {
    target = DamagedPath() + (n ? "." + std::to_string(n) : "");
    if (!files_->Exists(target)) break;
  }
  std::string error;
  if (!files_->Rename(path, target, &error)) {
    Report("cannot keep " + path + " aside: " + error);
    return path;
  }
  return target;
}

bool VantorSaveSystem::WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // A temporary file left by a crash is only ever half a save: it goes.
  if (files_->Exists(path)) files_->Remove(path, nullptr);
  std::unique_ptr<WriteHandle> out = files_->OpenWrite(path, true, error);
  if (!out) return false;
  bool ok = out->Write(bytes.data(), bytes.size(), error) && out->Sync(error);
  return out->Close(ok ? error : nullptr) && ok;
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
  std::string save = SavePath(), temp = save + ".tmp", error;
  if (!files_->CreateDirectories(folder, &error)) return Report(error);
  if (!WriteTemporary(temp, *bytes, &error)) {
    files_->Remove(temp, nullptr);
    return Report("cannot write the save: " + error);
  }
  // The save being replaced stays as the backup; one that cannot be read is kept aside instead, so
  // that the backup is always a good save.
  if (files_->Exists(save)) {
    bool moved = Readable(save) ? files_->Rename(save, BackupPath(), &error) : SetAside(save) != save;
    if (!moved) {
      files_->Remove(temp, nullptr);
      return Report("cannot keep the previous save: " + error);
    }
  }
  if (!files_->Rename(temp, save, &error)) {
    files_->Remove(temp, nullptr);
    return Report("cannot put the new save in place: " + error);
  }
  if (!files_->SyncDirectory(folder, &error)) return Report("the save may not survive a power cut: " + error);
  return true;
}

std::optional<VantorSaveDataCollection> VantorSaveSystem::LoadGameData() {
  if (!files_ || !device_) return std::nullopt;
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
    if (decoded) {
      if (path != SavePath()) Report("loaded the backup " + path);
      return std::move(decoded->record);
    }
    Report(path + " cannot be read (" + problem.Describe() + "); kept as " + SetAside(path));
  }
  return std::nullopt;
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
  std::string error;
  if (!files_->RemoveAll(folder, &error)) Report(error);
  if (!files_->CreateDirectories(folder, &error)) Report(error);
}

}  // namespace vantor
