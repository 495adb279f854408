#pragma once
// The description of one building kind a player can place.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"

namespace vantor {

class VantorPrototype;

struct VantorDataBuilding {
  TypeBuilding typeBuilding = TypeBuilding::None;
  TypeConsumable typeConsumable = TypeConsumable::None;  // the resource the price is paid in
  std::string name;
  std::string description;
  const Sprite* sprite = nullptr;
  int32_t price = 0;
  Ref<VantorPrototype> prototype;  // the placement ghost; empty until placement exists for the kind
  Ref<GameObject> building;        // template the restore builds the kind from
  int32_t needClassPoint = 0;      // class points before the market lists it
};

}  // namespace vantor
