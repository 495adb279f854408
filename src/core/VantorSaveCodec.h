#pragma once
// The save records in and out of the .NET binary format: the same bytes a .NET BinaryFormatter
// writes for these records (so any .NET reader takes our files as its own), and a reader that takes
// such files from any writer while trusting nothing in them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/VantorSaveDataCollection.h"

namespace vantor {

// The library the record classes are written under unless told otherwise. A reader takes any name.
inline constexpr std::string_view kVantorSaveLibrary = "Vantor, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct SaveFileError {
  uint64_t offset = 0;  // byte in the file where the problem was found
  std::string message;
  std::string Describe() const { return "byte " + std::to_string(offset) + ": " + message; }
};

struct DecodedSave {
  VantorSaveDataCollection record;
  std::string library;  // the library name the file's record classes carry
};

// The file for `record`. Empty only when a length does not fit the format (more than 2^31 - 1
// elements or bytes), which the game never reaches, or when there is no memory for the file.
std::optional<std::vector<uint8_t>> EncodeSave(const VantorSaveDataCollection& record,
                                               std::string_view library = kVantorSaveLibrary);

// The record a file holds, or the first problem and where. Builds only the save records, whatever
// types the file names; the memory it takes stays in proportion to what the file holds, and a file
// that the machine has no memory for is refused like a damaged one (it never throws).
std::optional<DecodedSave> DecodeSave(const uint8_t* data, size_t size, SaveFileError* error);
inline std::optional<DecodedSave> DecodeSave(const std::vector<uint8_t>& bytes, SaveFileError* error) {
  return DecodeSave(bytes.data(), bytes.size(), error);
}

}  // namespace vantor
