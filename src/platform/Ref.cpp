#include "platform/Ref.h"

#include "platform/SceneState.h"

namespace vantor {

RefTable::RefTable(uint32_t firstGeneration) : firstGeneration_(firstGeneration == 0 ? 1 : firstGeneration) {}

void RefTable::MakeCurrent(const RefTable* table) {
  currentTable_ = table;
  current_ = table ? View{table->generations_.data(), table->generations_.size()} : View{};
}

void RefTable::Publish() const {
  if (currentTable_ == this) current_ = {generations_.data(), generations_.size()};
}

RefId RefTable::Acquire() { return SceneState::Current().refs.Take(); }

void RefTable::Release(RefId id) { SceneState::Current().refs.Give(id); }

size_t RefTable::LiveCount() { return SceneState::Current().refs.Live(); }

RefId RefTable::Take() {
  if (!free_.empty()) {
    uint32_t slot = free_.back();
    free_.pop_back();
    return {slot, generations_[slot]};
  }
  generations_.push_back(firstGeneration_);
  Publish();
  return {static_cast<uint32_t>(generations_.size() - 1), firstGeneration_};
}

void RefTable::Give(RefId id) {
  if (!(id.slot != 0 && id.slot < generations_.size() && generations_[id.slot] == id.generation)) return;
  // Generation 0 is never valid, so a wrapped counter skips it.
  uint32_t& g = generations_[id.slot];
  g = g + 1 == 0 ? 1 : g + 1;
  free_.push_back(id.slot);
}

}  // namespace vantor
