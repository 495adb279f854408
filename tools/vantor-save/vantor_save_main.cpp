// vantor-save: looks into save files that players send in.
//
//   vantor-save dump FILE          the record as JSON, on standard output
//   vantor-save check FILE         "valid" and a summary, or the first problem and the byte it is at
//   vantor-save write JSON FILE    a save file from JSON (as dump prints it)
//
// Exit status: 0 done, 1 the file (or the JSON) is not valid, 2 a usage or file error.
#include <iostream>
#include <new>
#include <string>

#include "SaveJson.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint64_t kLargestFile = uint64_t{1} << 30;

int Usage() {
  std::cerr << "usage: vantor-save dump FILE | check FILE | write JSON FILE\n";
  return 2;
}

std::optional<vantor::Bytes> Load(const std::string& path) {
  vantor::PosixFileSystem fs;
  std::string error;
  auto bytes = fs.ReadFile(path, &error, kLargestFile);
  if (!bytes) std::cerr << "vantor-save: " << error << "\n";
  return bytes;
}

std::optional<vantor::DecodedSave> Decode(const std::string& path, const vantor::Bytes& bytes) {
  vantor::SaveFileError error;
  auto save = vantor::DecodeSave(bytes, &error);
  if (!save) std::cout << path << ": not a valid save: " << error.Describe() << "\n";
  return save;
}

int Dump(const std::string& path) {
  auto bytes = Load(path);
  if (!bytes) return 2;
  vantor::SaveFileError error;
  auto save = vantor::DecodeSave(*bytes, &error);
  if (!save) {
    std::cerr << path << ": not a valid save: " << error.Describe() << "\n";
    return 1;
  }
  std::cout << vantor::SaveToJson(*save).dump(2) << "\n";
  return 0;
}

int Check(const std::string& path) {
  auto bytes = Load(path);
  if (!bytes) return 2;
  auto save = Decode(path, *bytes);
  if (!save) return 1;
  const auto& r = save->record;
  std::cout << path << ": valid (" << bytes->size() << " bytes, " << r.workers.size() << " workers, "
            << r.buildings.size() << " buildings, " << r.extensions.size() << " extensions, device tag "
            << r.systemID << ", library \"" << save->library << "\")\n";
  return 0;
}

int Write(const std::string& jsonPath, const std::string& path) {
  auto text = Load(jsonPath);
  if (!text) return 2;
  nlohmann::json json = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
  if (json.is_discarded()) {
    std::cerr << jsonPath << ": not valid JSON\n";
    return 1;
  }
  std::string error;
  auto save = vantor::SaveFromJson(json, &error);
  if (!save) {
    std::cerr << jsonPath << ": " << error << "\n";
    return 1;
  }
  auto bytes = vantor::EncodeSave(save->record, save->library, &save->sharedStrings);
  if (!bytes) {
    std::cerr << jsonPath << ": too large for a save file\n";
    return 1;
  }
  vantor::PosixFileSystem fs;
  if (!vantor::WriteFileDurably(fs, path, *bytes, &error)) {
    std::cerr << "vantor-save: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "dump" && argc == 3) return Dump(argv[2]);
    if (command == "check" && argc == 3) return Check(argv[2]);
    if (command == "write" && argc == 4) return Write(argv[2], argv[3]);
  } catch (const std::bad_alloc&) {
    // A file is refused by the reader when it cannot be read in the memory there is; this is the
    // rest (the file itself, the JSON, its text).
    std::cerr << "vantor-save: not enough memory\n";
    return 2;
  }
  return Usage();
}
