#pragma once
// Render quality levels, by index into the names the front end offers, the render set-up in use,
// and the scene's light as the game sets it (the settings turn the day light).

#include <string>
#include <vector>

#include "platform/Math.h"

namespace vantor {

// What one quality level asks of the renderer.
struct RenderSetup {
  bool specular = true;        // shiny materials show the sun's highlight
  float drawDistance = 1000;   // metres; nothing farther from the camera is drawn [Limit: > 0]
};

class Rendering {
 public:
  std::vector<std::string> qualityNames{"Low", "Medium", "High"};
  // Levels outside the list are ignored.
  void SetQualityLevel(int level) {
    if (level >= 0 && level < static_cast<int>(qualityNames.size())) quality_ = level;
  }
  int GetQualityLevel() const { return quality_; }
  RenderSetup setup;  // the set-up of the chosen level, put here by whoever chooses it

  float ambientLight = 1.0f;  // daylight, 0..1: how bright the scene is, sun and sky together
  // The direction the sunlight travels (towards the ground); need not be of unit length.
  Vec3 lightDirection{-0.35f, -0.8f, 0.45f};
  Color lightColor;  // the sun's (or the moon's) colour, 0..1 each; alpha unused

 private:
  int quality_ = 1;
};

}  // namespace vantor
