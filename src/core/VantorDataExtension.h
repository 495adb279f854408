#pragma once
// The description of one extension (production site) kind a player can place.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"

namespace vantor {

class VantorPrototype;

struct VantorDataExtension {
  TypeExtension typeExtension = TypeExtension::None;
  TypeConsumable typeConsumable = TypeConsumable::None;  // the resource the price is paid in
  std::string name;
  std::string description;
  const Sprite* sprite = nullptr;
  int32_t price = 0;
  Ref<VantorPrototype> prototype;
  Ref<GameObject> extension;  // template of the real extension
  int32_t needClassPoint = 0;
};

}  // namespace vantor
