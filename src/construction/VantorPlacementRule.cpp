#include "construction/VantorPlacementRule.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace vantor {

bool IsAllowedPlacementTag(std::string_view tag) {
  return tag == "AreaConnected" || tag == "Player" || tag == "Ground";
}

namespace {

// A hair of slack, so that a footprint laid exactly along the area's edge counts as inside.
constexpr float kEdgeSlack = 1e-3f;

float Horizontal(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Whether the ground point `p` (its height ignored), widened to a disc of `radius`, lies within the
// area's shape seen from above.
bool DiscWithin(const WorldShape& area, Vec3 p, float radius) {
  Vec3 d = p - area.center;
  d.y = 0;
  if (area.kind == WorldShape::Kind::Sphere) return Horizontal(d) + radius <= area.radius + kEdgeSlack;
  const float half[3] = {area.halfExtents.x, area.halfExtents.y, area.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(area.axes[i].y) > 0.5f) continue;  // the area's upright axis: height does not count
    if (std::fabs(d.Dot(area.axes[i])) + radius > half[i] + kEdgeSlack) return false;
  }
  return true;
}

bool DiscInAnyArea(const std::vector<const WorldShape*>& areas, Vec3 p, float radius) {
  return std::any_of(areas.begin(), areas.end(), [&](const WorldShape* a) { return DiscWithin(*a, p, radius); });
}

bool FootprintWithin(const std::vector<const WorldShape*>& areas, const WorldShape& part) {
  if (part.kind == WorldShape::Kind::Sphere) return DiscInAnyArea(areas, part.center, part.radius);
  // A box lies within a convex area when its corners do; across several areas, each corner must
  // lie in one of them.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const Vec3 corner = part.center + part.axes[0] * (sx * part.halfExtents.x) +
                            part.axes[1] * (sy * part.halfExtents.y) + part.axes[2] * (sz * part.halfExtents.z);
        if (!DiscInAnyArea(areas, corner, 0)) return false;
      }
  return true;
}

}  // namespace

SpotVerdict JudgeSpot(const std::vector<Collider*>& touched, const std::vector<WorldShape>& footprint) {
  std::vector<WorldShape> areaShapes;
  for (const Collider* c : touched) {
    if (!c) continue;
    const std::string& tag = c->gameObject().tag();
    if (!IsAllowedPlacementTag(tag)) return SpotVerdict::TouchesForbidden;
    if (tag == "AreaConnected") areaShapes.push_back(c->GetWorldShape());
  }
  std::vector<const WorldShape*> areas;
  for (const WorldShape& s : areaShapes) areas.push_back(&s);
  if (areas.empty() || footprint.empty()) return SpotVerdict::OutsideArea;
  for (const WorldShape& part : footprint)
    if (!FootprintWithin(areas, part)) return SpotVerdict::OutsideArea;
  return SpotVerdict::Allowed;
}

namespace {

void CollectColliders(const GameObject& o, bool solidOnly, std::vector<const Collider*>& out) {
  if (!solidOnly && o.CompareTag("Player")) return;  // a work area, and what hangs below it
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && (!solidOnly || !collider->isTrigger()))
      out.push_back(collider);
  for (const GameObject* child : o.children()) CollectColliders(*child, solidOnly, out);
}

// The template's shapes as they would stand at the spot: the root's world pose is replaced by the
// spot's, every child keeps its pose relative to the root.
std::vector<WorldShape> ShapesAtSpot(const GameObject& templateRoot, bool solidOnly, Vec3 position,
                                     float rotationDegrees) {
  std::vector<const Collider*> colliders;
  CollectColliders(templateRoot, solidOnly, colliders);
  const Vec3 rootPosition = templateRoot.Position();
  const Quat toSpot = Quat::Yaw(rotationDegrees) * templateRoot.Rotation().Inverse();
  std::vector<WorldShape> shapes;
  for (const Collider* c : colliders) {
    WorldShape s = c->GetWorldShape();
    s.center = position + toSpot * (s.center - rootPosition);
    for (Vec3& axis : s.axes) axis = toSpot * axis;
    shapes.push_back(s);
  }
  return shapes;
}

}  // namespace

std::vector<Collider*> TouchedAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees) {
  std::vector<Collider*> touched;
  for (const WorldShape& s : ShapesAtSpot(templateRoot, true, position, rotationDegrees))
    for (Collider* hit : templateRoot.scene().physics().Overlap(s, true))
      if (!hit->gameObject().IsTemplate() && std::find(touched.begin(), touched.end(), hit) == touched.end())
        touched.push_back(hit);
  return touched;
}

std::vector<WorldShape> FootprintAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees) {
  return ShapesAtSpot(templateRoot, false, position, rotationDegrees);
}

}  // namespace vantor
