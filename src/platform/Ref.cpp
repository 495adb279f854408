#include "platform/Ref.h"

namespace vantor {

RefId RefTable::Acquire() {
  if (!free_.empty()) {
    uint32_t slot = free_.back();
    free_.pop_back();
    return {slot, generations_[slot]};
  }
  generations_.push_back(1);
  return {static_cast<uint32_t>(generations_.size() - 1), 1};
}

void RefTable::Release(RefId id) {
  if (!Alive(id)) return;
  // Generation 0 is never valid, so a wrapped counter skips it.
  uint32_t& g = generations_[id.slot];
  g = g + 1 == 0 ? 1 : g + 1;
  free_.push_back(id.slot);
}

}  // namespace vantor
