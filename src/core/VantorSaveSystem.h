#pragma once
// The colony's save file in the persistent data folder: writing it so that no failure or power cut
// loses the last good save, reading it (or, when it cannot be read, the backup), the device tag that
// ties a file to the device that wrote it, and wiping the folder. Static, like the game's other
// entry points to the file; the platform seams are bound with Use() when a scene starts.
//
// The folder holds "data.vantor" (the save) and "data.vantor.backup" (this device's save before it,
// kept when a new one replaces it). A save that cannot be read is kept aside as
// "data.vantor.damaged", and one that another device wrote as "data.vantor.foreign", for support to
// look at; later ones take ".1", ".2" and so on (the highest number the newest), and none of them is
// ever overwritten or removed by the game. A save is written to a temporary file of its own
// ("data.vantor.tmp.<unique>", made with an exclusive create), synced, then renamed over
// "data.vantor"; a temporary file is never loaded, and the game removes only the one it made itself.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  // Whether the save system writes through `files` now.
  static bool Uses(const FileSystem& files) { return files_ == &files; }

  // The device tag: the same number for the same identifier, on every run.
  static int32_t IDAsNumber();
  static bool CheckSystemID(int32_t tag) { return tag == IDAsNumber(); }
  // Writes the writing copy of `record` tagged with this device (nothing when the save already holds
  // exactly that). False (with a diagnostic line) when it could not be made durable; the previous
  // good save is then still there to load.
  static bool SaveGameData(const VantorSaveDataCollection& record);
  // The saved colony: the save when this device wrote it, else the backup when this device wrote
  // that (a save from another device beside it is then kept aside, so that the next save cannot
  // push this device's colony out of the backup). When neither is this device's, the first one of
  // another device's that reads (the caller restores nothing of it); none when no file reads.
  static std::optional<VantorSaveDataCollection> LoadGameData();
  // Empties the persistent data folder (creating it when it is not there).
  static void ResetGame();

  // A colony that stands in for the folder's save (the headless runner's --save FILE): loads give
  // it, as this device's, until a save or a reset, and the folder's own files stay as they are until
  // then. False when it cannot be made into a save file.
  static bool StandIn(const VantorSaveDataCollection& record);
  // Keeps the save and the backup aside when another device wrote them (see the folder above).
  static void KeepForeignSavesAside();

  static std::string SavePath();
  static std::string BackupPath() { return SavePath() + ".backup"; }
  static std::string DamagedPath() { return SavePath() + ".damaged"; }
  static std::string ForeignPath() { return SavePath() + ".foreign"; }

 private:
  enum class Holds { Unreadable, Own, Foreign };
  static bool Report(const std::string& line);
  static Holds Examine(const std::string& path, int32_t* tag = nullptr);
  static Holds Examine(const std::optional<std::vector<uint8_t>>& bytes, int32_t* tag = nullptr);
  static std::string NextFreeName(const std::string& family);
  static std::optional<std::string> KeepAside(const std::string& path, const std::string& family, std::string* error);

  static inline Device* device_ = nullptr;
  static inline FileSystem* files_ = nullptr;
  static inline std::optional<std::vector<uint8_t>> standIn_;
};

}  // namespace vantor
