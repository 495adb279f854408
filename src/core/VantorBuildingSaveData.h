#pragma once
// The save record of one building.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/VantorConstant.h"

namespace vantor {

struct VantorBuildingSaveData {
  // `slots`: one target resource per job door, each None until set; a rest area has none.
  explicit VantorBuildingSaveData(size_t slots = 0) : targetResources(slots, TypeConsumable::None) {}

  int32_t systemID = 0;  // device tag of the writer
  TypeBuilding targetBuilding = TypeBuilding::None;
  std::vector<float> position = std::vector<float>(3);  // world x, y, z
  std::vector<float> rotation = std::vector<float>(4);  // quaternion x, y, z, w
  int32_t instanceID = 0;  // names the building and its doors ("kitchen -12", "door1-kitchen-12")
  int32_t currentHealth = 0;
  int32_t maxHealth = 0;
  std::vector<TypeConsumable> targetResources;  // per job door, in door order
};

}  // namespace vantor
