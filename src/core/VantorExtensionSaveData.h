#pragma once
// The save record of one extension (production site).

#include <cstdint>
#include <vector>

#include "core/VantorConstant.h"

namespace vantor {

struct VantorExtensionSaveData {
  int32_t systemID = 0;  // device tag of the writer
  TypeExtension targetExtension = TypeExtension::None;  // any int32 a file holds; unknown kinds are kept
  std::vector<float> position = std::vector<float>(3);  // world x, y, z (a file may hold another length)
  std::vector<float> rotation = std::vector<float>(4);  // quaternion x, y, z, w
  int32_t currentHealth = 0;
  int32_t maxHealth = 0;
};

}  // namespace vantor
