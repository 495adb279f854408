#pragma once
// Save records the tests write and read, and a text of every field in the form the .NET peer prints
// (floats as their bits, strings as UTF-8 hex), so that the two sides' views of a file compare
// line by line.

#include <cstdint>
#include <string>
#include <vector>

#include "core/VantorSaveDataCollection.h"

namespace vantor::test {

// Every corner the format has: negative and extreme numbers, NaN, infinities and -0, non-ASCII and
// long names (across the one-, two- and three-byte length prefixes), null and empty strings, empty
// and missing arrays, unknown kinds, null list entries, spare list capacity (runs of nulls of every
// length form) and one record listed twice.
VantorSaveDataCollection EdgeColony();

// A plain colony of the given size, the same for the same seed.
VantorSaveDataCollection PlainColony(int workers, int buildings, int extensions, uint32_t seed);

std::string PeerDump(const VantorSaveDataCollection& record);

// The file of a colony without workers whose workers' items array holds `nulls` (at least 256)
// null records of one byte each, as the list's elements (`inList`) or as its spare capacity.
std::vector<uint8_t> SingleNullsFile(uint32_t nulls, bool inList);

// `file` (as EncodeSave writes it) with the workers list's size set to `size`, whatever its items.
std::vector<uint8_t> WithWorkersListSize(std::vector<uint8_t> file, int32_t size);

// A test name from a case's description: letters and digits kept, the rest "_".
std::string CaseName(const char* text);

}  // namespace vantor::test
