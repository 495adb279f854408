#pragma once
// The save record of one worker.

#include <cstdint>
#include <optional>
#include <string>

#include "core/VantorSaveArray.h"

namespace vantor {

struct VantorWorkerData {
  int32_t systemID = 0;  // device tag of the writer
  VantorSaveArray<float> position = VantorSaveArray<float>(3);  // world x, y, z
  VantorSaveArray<float> rotation = VantorSaveArray<float>(4);  // quaternion x, y, z, w
  std::optional<std::string> name;  // the worker's object name, its identity; UTF-8
  int32_t maxHealth = 0;
  int32_t currentHealth = 0;
  int32_t maxEnergy = 0;
  int32_t currentEnergy = 0;
  std::optional<std::string> targetDoorRestArea;  // object name of its home door; none when homeless
  std::optional<std::string> targetJob;  // name of its job door; none unless it also has a home
};

}  // namespace vantor
