#pragma once
// A perspective camera looking along its object's forward axis (+Z), Y up.

#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Physics.h"

namespace vantor {

class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  // Screen points are in pixels from the top-left corner of the screen the platform reports.
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // Where a world point appears on screen; empty when it is behind the camera.
  std::optional<Vec2> WorldToScreenPoint(Vec3 world) const;

 protected:
  void EngineAttach() override;
};

}  // namespace vantor
