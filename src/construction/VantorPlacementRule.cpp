#include "construction/VantorPlacementRule.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace vantor {

bool IsAllowedPlacementTag(std::string_view tag) {
  return tag == "AreaConnected" || tag == "Player" || tag == "Ground";
}

bool IsSpotAllowed(const std::vector<Collider*>& touched) {
  bool inArea = false;
  for (const Collider* c : touched) {
    if (!c) continue;
    const std::string& tag = c->gameObject().tag();
    if (!IsAllowedPlacementTag(tag)) return false;
    inArea = inArea || tag == "AreaConnected";
  }
  return inArea;
}

namespace {

void CollectSolid(const GameObject& o, std::vector<const Collider*>& out) {
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && !collider->isTrigger())
      out.push_back(collider);
  for (const GameObject* child : o.children()) CollectSolid(*child, out);
}

}  // namespace

std::vector<Collider*> TouchedAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees) {
  std::vector<const Collider*> solid;
  CollectSolid(templateRoot, solid);
  if (solid.empty()) return {};

  // The template's shapes as they would stand at the spot: the root's world pose is replaced by the
  // spot's, every child keeps its pose relative to the root.
  const Vec3 rootPosition = templateRoot.Position();
  const Quat toSpot = Quat::Yaw(rotationDegrees) * templateRoot.Rotation().Inverse();
  std::vector<Collider*> touched;
  for (const Collider* c : solid) {
    WorldShape s = c->GetWorldShape();
    s.center = position + toSpot * (s.center - rootPosition);
    for (Vec3& axis : s.axes) axis = toSpot * axis;
    for (Collider* hit : templateRoot.scene().physics().Overlap(s, true))
      if (!hit->gameObject().IsTemplate() && std::find(touched.begin(), touched.end(), hit) == touched.end())
        touched.push_back(hit);
  }
  return touched;
}

}  // namespace vantor
