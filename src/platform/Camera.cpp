/*
 * Converts between screen pixels and the world through the camera's viewport. Each conversion goes
 * by way of camera space, with coordinates running from -1 to 1 across the viewport and y flipped,
 * since screen y grows downwards.
 */
#include "platform/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void Camera::EngineAttach() {}

Rect Camera::PixelViewport() const {
  const Screen& screen = scene().platform().screen;
  float w = static_cast<float>(screen.width > 0 ? screen.width : 1);
  float h = static_cast<float>(screen.height > 0 ? screen.height : 1);
  Rect r{viewportRect.x * w, viewportRect.y * h, viewportRect.width * w, viewportRect.height * h};
  // A degenerate viewport would divide by nothing below; it draws and sees nothing anyway.
  if (!(r.width > 0)) r.width = 1;
  if (!(r.height > 0)) r.height = 1;
  return r;
}

bool Camera::InViewport(Vec2 p) const {
  // Tested on the raw fractions, since PixelViewport widens an empty viewport to one pixel.
  if (!(viewportRect.width > 0 && viewportRect.height > 0)) return false;
  return PixelViewport().Contains(p);
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
  const Rect v = PixelViewport();
  // In a viewport starting at x 100 and 800 wide, pixel 100 gives -1, 500 gives 0 and 900 gives 1.
  float nx = 2.0f * (p.x - v.x) / v.width - 1.0f;
  float ny = 1.0f - 2.0f * (p.y - v.y) / v.height;
  float tanHalf = std::tan(fieldOfView * 0.5f * Quat::kDegToRad);
  Vec3 local{nx * tanHalf * (v.width / v.height), ny * tanHalf, 1.0f};
  const GameObject& o = gameObject();
  return {o.Position(), (o.Rotation() * local).Normalized()};
}

std::optional<Vec2> Camera::WorldToScreenPoint(Vec3 world) const {
  const Rect v = PixelViewport();
  const GameObject& o = gameObject();
  Vec3 local = o.Rotation().Inverse() * (world - o.Position());
  // Points between the camera and its near plane are dropped too, and with a positive nearClip the
  // divisions below never meet a zero depth.
  if (local.z <= nearClip) return std::nullopt;
  float tanHalf = std::tan(fieldOfView * 0.5f * Quat::kDegToRad);
  float nx = local.x / (local.z * tanHalf * (v.width / v.height));
  float ny = local.y / (local.z * tanHalf);
  return Vec2{v.x + (nx + 1.0f) * 0.5f * v.width, v.y + (1.0f - ny) * 0.5f * v.height};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect v = PixelViewport();
  float nx = 2.0f * (screen.x - v.x) / v.width - 1.0f;
  float ny = 1.0f - 2.0f * (screen.y - v.y) / v.height;
  float tanHalf = std::tan(fieldOfView * 0.5f * Quat::kDegToRad);
  // Left unnormalized, so that screen.z is the depth along the view axis and not the distance from
  // the camera.
  Vec3 local{nx * tanHalf * (v.width / v.height) * screen.z, ny * tanHalf * screen.z, screen.z};
  const GameObject& o = gameObject();
  return o.Position() + o.Rotation() * local;
}

}  // namespace vantor
