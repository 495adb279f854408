#pragma once
// The save records in and out of the .NET binary format: the same bytes a .NET BinaryFormatter
// writes for these records (so any .NET reader takes our files as its own), and a reader that takes
// such files from any writer while trusting nothing in them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Which string members of a record's workers are one string object in a file. A .NET writer writes
// a string object where it first meets it, and every later member holding that same object as a
// reference to it (equal strings that are different objects are written each on its own). Keys and
// values are the addresses of string members of the records this belongs with: each listed member
// maps to the first member, in file order, that holds its object (the first maps to itself). A
// member not listed is what the game writes: the one shared empty string when empty, else a string
// of its own.
using SharedStrings = std::unordered_map<const std::optional<std::string>*, const std::optional<std::string>*>;

struct DecodedSave {
  VantorSaveDataCollection record;
  std::string library;  // the library name the file's record classes carry
  // The strings the file shares, between the members of `record`; empty for every file the game
  // writes itself.
  SharedStrings sharedStrings;
};

// The file for `record`. Empty only when a length does not fit the format (more than 2^31 - 1
// elements or bytes), which the game never reaches, or when there is no memory for the file.
// `shared`: string members (of `record`) to write as one string object, so that a file read and
// written again keeps the references it had; a listing whose first member holds other text is
// ignored.
std::optional<std::vector<uint8_t>> EncodeSave(const VantorSaveDataCollection& record,
                                               std::string_view library = kVantorSaveLibrary,
                                               const SharedStrings* shared = nullptr);

// The record a file holds, or the first problem and where. Builds only the save records, whatever
// types the file names; the memory it takes stays in proportion to what the file holds, and a file
// that the machine has no memory for is refused like a damaged one (it never throws).
std::optional<DecodedSave> DecodeSave(const uint8_t* data, size_t size, SaveFileError* error);
inline std::optional<DecodedSave> DecodeSave(const std::vector<uint8_t>& bytes, SaveFileError* error) {
  return DecodeSave(bytes.data(), bytes.size(), error);
}

}  // namespace vantor
