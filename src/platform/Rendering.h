#pragma once
// Render quality levels, by index into the names the front end offers.

#include <string>
#include <vector>

#include "platform/Math.h"

namespace vantor {

class Rendering {
 public:
  std::vector<std::string> qualityNames{"Low", "Medium", "High"};
  void SetQualityLevel(int level) {
    if (level >= 0 && level < static_cast<int>(qualityNames.size())) quality_ = level;
  }
  int GetQualityLevel() const { return quality_; }
  float ambientLight = 1.0f;  // daylight, 0..1
  // The direction the sunlight travels (towards the ground); need not be of unit length.
  Vec3 lightDirection{-0.35f, -0.8f, 0.45f};

 private:
  int quality_ = 1;
};

}  // namespace vantor
