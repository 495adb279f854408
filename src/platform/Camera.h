#pragma once
// A perspective camera looking along its object's forward axis (+Z), Y up. It draws into its
// viewport, a part of the screen; the rest of the screen (letterbox bars) shows nothing.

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
  // The part of the screen the camera draws into, in fractions of the screen's width and height,
  // y measured from the top. The whole screen by default.
  Rect viewportRect{0, 0, 1, 1};

  // Screen points are in pixels from the top-left corner of the screen the platform reports.
  // Whether a screen point lies in the viewport: a point in a bar sees nothing.
  bool InViewport(Vec2 screenPoint) const;
  // The ray through a screen point, measured within the viewport (check InViewport first: a point
  // outside it gives the ray beyond the viewport's edge).
  Ray ScreenPointToRay(Vec2 screenPoint) const;
  // Where a world point appears on screen; empty when it is behind the camera.
  std::optional<Vec2> WorldToScreenPoint(Vec3 world) const;
  // The world point seen at a screen point (x, y in pixels) at `screen.z` metres in front of the
  // camera, along its view axis.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

 protected:
  void EngineAttach() override;

 private:
  // The viewport in pixels.
  Rect PixelViewport() const;
};

}  // namespace vantor
