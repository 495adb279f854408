// libFuzzer target for the save reader: any bytes at all either give no record, or a record that
// writes a file which reads back as the same record. Built by scripts/fuzz-save.sh with clang.
#include <cstdint>
#include <cstdlib>

#include "core/VantorSaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantor::SaveFileError error;
  std::optional<vantor::DecodedSave> save = vantor::DecodeSave(data, size, &error);
  if (!save) {
    if (error.message.empty() || error.offset > size) std::abort();
    return 0;
  }
  std::optional<std::vector<uint8_t>> bytes = vantor::EncodeSave(save->record, save->library);
  if (!bytes) std::abort();
  std::optional<vantor::DecodedSave> again = vantor::DecodeSave(*bytes, nullptr);
  if (!again || !vantor::SameContent(again->record, save->record) || again->library != save->library) std::abort();
  return 0;
}
