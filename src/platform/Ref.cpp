#include "platform/Ref.h"

#include <mutex>
#include <stdexcept>

#include "platform/SceneState.h"

namespace vantor {

namespace {
// Numbers of tables gone, for new tables to take.
std::mutex numbersLock;
uint32_t numbersGiven = 0;
std::vector<uint32_t>& FreeNumbers() {
  static std::vector<uint32_t> free;
  return free;
}

uint32_t TakeNumber() {
  std::lock_guard lock(numbersLock);
  std::vector<uint32_t>& free = FreeNumbers();
  if (!free.empty()) {
    const uint32_t n = free.front();
    free.erase(free.begin());
    return n;
  }
  if (numbersGiven == RefTable::kTables) throw std::length_error("too many scenes alive at once");
  return numbersGiven++;
}
}  // namespace

RefTable::RefTable(uint32_t firstGeneration)
    : firstGeneration_(firstGeneration == 0 ? 1 : firstGeneration), number_(TakeNumber()) {
  tables_[number_] = this;
  Publish();
}

RefTable::~RefTable() {
  views_[number_] = {};
  tables_[number_] = nullptr;
  std::lock_guard lock(numbersLock);
  // The oldest number gone is used first, so that a number stays unused as long as can be.
  FreeNumbers().push_back(number_);
}

RefId RefTable::Acquire() { return SceneState::Current().refs.Take(); }

void RefTable::Release(RefId id) {
  if (RefTable* table = tables_[id.slot >> kSlotBits]) table->Give(id.slot & (kSlots - 1), id.generation);
}

size_t RefTable::LiveCount() { return SceneState::Current().refs.Live(); }

RefId RefTable::Take() {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (generations_.size() == kSlots) throw std::length_error("too many objects in one scene");
    generations_.push_back(firstGeneration_);
    Publish();
    slot = static_cast<uint32_t>(generations_.size() - 1);
  }
  return {number_ << kSlotBits | slot, generations_[slot]};
}

void RefTable::Give(uint32_t slot, uint32_t generation) {
  if (slot == 0 || slot >= generations_.size() || generations_[slot] != generation) return;
  // Generation 0 is never valid, so a wrapped counter skips it.
  uint32_t& g = generations_[slot];
  g = g + 1 == 0 ? 1 : g + 1;
  free_.push_back(slot);
}

}  // namespace vantor
