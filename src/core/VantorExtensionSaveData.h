#pragma once
// The save record of one extension (production site).

#include <cstdint>

#include "core/VantorConstant.h"
#include "core/VantorSaveArray.h"

namespace vantor {

struct VantorExtensionSaveData {
  int32_t systemID = 0;  // device tag of the writer
  TypeExtension targetExtension = TypeExtension::None;  // any int32 a file holds; unknown kinds are kept
  VantorSaveArray<float> position = VantorSaveArray<float>(3);  // world x, y, z (a file may hold another length)
  VantorSaveArray<float> rotation = VantorSaveArray<float>(4);  // quaternion x, y, z, w
  int32_t currentHealth = 0;
  int32_t maxHealth = 0;
};

}  // namespace vantor
