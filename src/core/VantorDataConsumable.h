#pragma once
// The description of one resource kind, and the colony's live amount of it (`total`). Records are
// owned by the resource catalog for the whole scene; everything else holds references to them.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"
#include "platform/Sprite.h"

namespace vantor {

struct VantorDataConsumable {
  TypeConsumable typeConsumable = TypeConsumable::None;
  std::string name;         // term key of the display name
  std::string description;  // term key of the description
  const Sprite* sprite = nullptr;
  int32_t total = 0;        // what the colony holds now; changed only through the ledger
  int32_t needClassPoint = 0;  // class points before the resource is unlocked
  bool inStorage = false;   // counts toward the storage in use and obeys its cap
  bool canBuy = false;      // offered in the storage view
  int32_t quantityBuy = 0;  // units one purchase gives
};

}  // namespace vantor
