#include "platform/Camera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void Camera::EngineAttach() {}

Ray Camera::ScreenPointToRay(Vec2 p) const {
  const Screen& screen = scene().platform().screen;
  float w = static_cast<float>(screen.width > 0 ? screen.width : 1);
  float h = static_cast<float>(screen.height > 0 ? screen.height : 1);
  float nx = 2.0f * p.x / w - 1.0f;
  float ny = 1.0f - 2.0f * p.y / h;
  float tanHalf = std::tan(fieldOfView * 0.5f * Quat::kDegToRad);
  Vec3 local{nx * tanHalf * (w / h), ny * tanHalf, 1.0f};
  const GameObject& o = gameObject();
  return {o.Position(), (o.Rotation() * local).Normalized()};
}

std::optional<Vec2> Camera::WorldToScreenPoint(Vec3 world) const {
  const Screen& screen = scene().platform().screen;
  float w = static_cast<float>(screen.width > 0 ? screen.width : 1);
  float h = static_cast<float>(screen.height > 0 ? screen.height : 1);
  const GameObject& o = gameObject();
  Vec3 local = o.Rotation().Inverse() * (world - o.Position());
  if (local.z <= nearClip) return std::nullopt;
  float tanHalf = std::tan(fieldOfView * 0.5f * Quat::kDegToRad);
  float nx = local.x / (local.z * tanHalf * (w / h));
  float ny = local.y / (local.z * tanHalf);
  return Vec2{(nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h};
}

}  // namespace vantor
