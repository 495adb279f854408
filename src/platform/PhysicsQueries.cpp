// Ray casts and overlap queries against every collider.

#include "platform/Physics.h"

#include "platform/GameObject.h"

namespace vantor {

namespace {
// Whether the ray meets the box [lo, hi] within maxDistance.
bool RayMeetsBounds(const Ray& ray, Vec3 lo, Vec3 hi, float maxDistance) {
  return SlabsMeet<3>({ray.origin.x, ray.origin.y, ray.origin.z}, {ray.direction.x, ray.direction.y, ray.direction.z},
                      {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, 0, maxDistance);
}

// A little room around kept bounds, so that float rounding never rejects what the exact test takes.
constexpr float kSlack = 1e-3f;
}  // namespace

// Queries read what the search keeps of colliders that have not changed since the last step, and
// ask the others themselves.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, bool hitTriggers) const {
  std::optional<RaycastHit> best;
  WorldShape fresh;
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& rec = records_[r];
    Collider* c = rec.collider;
    if (!c) continue;
    const WorldShape* shape = &shapes_[r];
    if (rec.dirty || bodiesDirty_) {
      if (!c->IsActiveAndEnabled() || (c->isTrigger() && !hitTriggers)) continue;
      fresh = c->GetWorldShape();
      shape = &fresh;
    } else {
      if (!rec.active || (rec.trigger && !hitTriggers)) continue;
      const Vec3 slack{kSlack, kSlack, kSlack};
      if (!RayMeetsBounds(ray, rec.min - slack, rec.max + slack, maxDistance + kSlack)) continue;
    }
    auto t = RayHitDistance(ray, *shape);
    if (!t || *t > maxDistance) continue;
    if (!best || *t < best->distance) best = RaycastHit{c, ray.origin + ray.direction * *t, *t};
  }
  return best;
}

std::vector<Collider*> PhysicsWorld::Overlap(const WorldShape& shape, bool includeTriggers) const {
  std::vector<Collider*> out;
  const Vec3 half = shape.AabbHalf() + Vec3{kSlack, kSlack, kSlack};
  const Vec3 lo = shape.center - half, hi = shape.center + half;
  for (size_t r = 0; r < records_.size(); ++r) {
    const Record& rec = records_[r];
    Collider* c = rec.collider;
    if (!c) continue;
    if (rec.dirty || bodiesDirty_) {
      if (!c->IsActiveAndEnabled() || (c->isTrigger() && !includeTriggers)) continue;
      if (ShapesOverlap(shape, c->GetWorldShape())) out.push_back(c);
      continue;
    }
    if (!rec.active || (rec.trigger && !includeTriggers)) continue;
    if (rec.max.x < lo.x || hi.x < rec.min.x || rec.max.y < lo.y || hi.y < rec.min.y || rec.max.z < lo.z ||
        hi.z < rec.min.z)
      continue;
    if (ShapesOverlap(shape, shapes_[r])) out.push_back(c);
  }
  return out;
}

}  // namespace vantor
