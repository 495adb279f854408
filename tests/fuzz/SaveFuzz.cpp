// libFuzzer target for the save reader: any bytes at all either give no record, or a record that
// writes a file which reads back as the same record (and, written again with the strings it shares,
// as the same file); and reading them never holds more memory at once than a fixed multiple of
// their size (plus a little), whatever they claim to hold. Built by scripts/fuzz-save.sh with clang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/VantorSaveCodec.h"
#include "fuzz/PeakMemory.h"
#include "fuzz/ReadMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantor::SaveFileError error;
  int64_t mark = vantor::peak::Mark();
  std::optional<vantor::DecodedSave> save = vantor::DecodeSave(data, size, &error);
  uint64_t peak = vantor::peak::Peak(mark);
  if (peak > vantor::fuzz::ReadMemoryBound(size)) {
    std::fprintf(stderr, "reading %zu bytes held %llu bytes at once (more than %llu)\n", size,
                 static_cast<unsigned long long>(peak), static_cast<unsigned long long>(vantor::fuzz::ReadMemoryBound(size)));
    std::abort();
  }
  if (!save) {
    if (error.message.empty() || error.offset > size) std::abort();
    return 0;
  }
  std::optional<std::vector<uint8_t>> bytes = vantor::EncodeSave(save->record, save->library, &save->sharedStrings);
  if (!bytes) std::abort();
  std::optional<vantor::DecodedSave> again = vantor::DecodeSave(*bytes, nullptr);
  if (!again || !vantor::SameContent(again->record, save->record) || again->library != save->library) std::abort();
  // The strings shared in the file written are found again, so that writing once more changes nothing.
  std::optional<std::vector<uint8_t>> twice = vantor::EncodeSave(again->record, again->library, &again->sharedStrings);
  if (!twice || *twice != *bytes) std::abort();
  return 0;
}
