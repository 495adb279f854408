#pragma once
// The colony's save file in the persistent data folder: writing it so that no failure or power cut
// loses the last good save, reading it (or, when it cannot be read, the backup), the device tag that
// ties a file to the device that wrote it, and wiping the folder. Static, like the game's other
// entry points to the file; the platform seams are bound with Use() when a scene starts.
//
// The folder holds "data.vantor" (the save), "data.vantor.backup" (the save before it, kept when a
// new one replaces it) and, when a save could not be read, that file kept aside as
// "data.vantor.damaged" (".damaged.1" and so on after it) for support to look at; it is never
// overwritten by the next save. A save is written to "data.vantor.tmp", synced, then renamed over
// "data.vantor"; the temporary file is never loaded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/VantorSaveDataCollection.h"

namespace vantor {

class Device;
class FileSystem;

class VantorSaveSystem {
 public:
  // The device's unique identifier as the platform reports it; read when the seams are bound.
  static inline std::string systemID;
  // Where each diagnostic line goes (a damaged file, a failed write); the standard log if unset.
  static inline std::function<void(const std::string&)> log;

  // Binds the device (folder, identifier) and the files; both must outlive their use here.
  static void Use(Device& device, FileSystem& files);
  static void Release();

  // The device tag: the same number for the same identifier, on every run.
  static int32_t IDAsNumber();
  static bool CheckSystemID(int32_t tag) { return tag == IDAsNumber(); }
  // Writes the writing copy of `record` tagged with this device. False (with a diagnostic line) when
  // it could not be made durable; the previous good save is then still there to load.
  static bool SaveGameData(const VantorSaveDataCollection& record);
  // The saved colony, from the save or else from the backup; none when neither can be read.
  static std::optional<VantorSaveDataCollection> LoadGameData();
  // Empties the persistent data folder (creating it when it is not there).
  static void ResetGame();

  static std::string SavePath();
  static std::string BackupPath() { return SavePath() + ".backup"; }
  static std::string DamagedPath() { return SavePath() + ".damaged"; }

 private:
  static bool Report(const std::string& line);
  static bool Readable(const std::string& path);
  static std::string SetAside(const std::string& path);
  static bool WriteTemporary(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

  static inline Device* device_ = nullptr;
  static inline FileSystem* files_ = nullptr;
};

}  // namespace vantor
