#pragma once
// How much memory reading a save file may hold at once: a fixed multiple of the file's size plus a
// little. The multiple covers the reader's tables (an entry per record and per value, each standing
// for bytes of the file) and the records it builds (copies of shared strings are held to 16 bytes
// per byte of the file); a file that claims more than it holds must not reach it.

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

inline constexpr uint64_t kReadBytesPerFileByte = 48;
inline constexpr uint64_t kReadBytesBeyond = uint64_t{4} << 20;

inline uint64_t ReadMemoryBound(size_t fileSize) { return kReadBytesPerFileByte * fileSize + kReadBytesBeyond; }

}  // namespace vantor::fuzz
