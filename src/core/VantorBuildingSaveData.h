#pragma once
// The save record of one building.

#include <cstddef>
#include <cstdint>

#include "core/VantorConstant.h"
#include "core/VantorSaveArray.h"

namespace vantor {

struct VantorBuildingSaveData {
  // `slots`: one target resource per job door, each None until set; a rest area has none.
  explicit VantorBuildingSaveData(size_t slots = 0) : targetResources(slots, TypeConsumable::None) {}

  int32_t systemID = 0;  // device tag of the writer
  TypeBuilding targetBuilding = TypeBuilding::None;
  VantorSaveArray<float> position = VantorSaveArray<float>(3);  // world x, y, z
  VantorSaveArray<float> rotation = VantorSaveArray<float>(4);  // quaternion x, y, z, w
  int32_t instanceID = 0;  // names the building and its doors ("kitchen -12", "door1-kitchen-12")
  int32_t currentHealth = 0;
  int32_t maxHealth = 0;
  VantorSaveArray<TypeConsumable> targetResources;  // per job door, in door order
};

}  // namespace vantor
