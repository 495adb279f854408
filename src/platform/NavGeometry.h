#pragma once
// What walkers may walk on and what stands in their way, as template content marks it.
//
// A NavSurface is a rectangle of walkable ground; a NavObstacle is the footprint of something that
// blocks walking (a building, a site, a rock). Both follow their object's world transform (position,
// yaw and scale). The navigation service reads them when it builds its mesh and on every Rescan, so
// moving or adding one takes effect at the next Rescan; one that is destroyed stops blocking on the
// next frame. Services without a mesh (StraightLineNavigation) ignore them.

#include <cmath>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace vantor {

// A box on the ground plane, in world space.
struct NavBox {
  Vec3 center;       // metres; y is the box's middle height
  Vec3 halfExtents;  // metres, along the box's own axes (x and z turned by yaw)
  float yawRadians = 0;
  // Whether the point lies inside the box's footprint (height ignored), with `margin` metres to spare.
  bool ContainsXZ(Vec3 p, float margin = 0) const {
    float c = std::cos(yawRadians), s = std::sin(yawRadians);
    float dx = p.x - center.x, dz = p.z - center.z;
    float lx = c * dx - s * dz, lz = s * dx + c * dz;
    return std::fabs(lx) <= halfExtents.x + margin && std::fabs(lz) <= halfExtents.z + margin;
  }
  // Distance on the ground plane from the point to the footprint; 0 inside.
  float DistanceXZ(Vec3 p) const {
    float c = std::cos(yawRadians), s = std::sin(yawRadians);
    float dx = p.x - center.x, dz = p.z - center.z;
    float lx = c * dx - s * dz, lz = s * dx + c * dz;
    float ox = std::fmax(std::fabs(lx) - halfExtents.x, 0.0f), oz = std::fmax(std::fabs(lz) - halfExtents.z, 0.0f);
    return std::sqrt(ox * ox + oz * oz);
  }
};

// The family the navigation service hears about when one joins or leaves a live object.
class NavGeometry : public Component {
 public:
  Vec3 center;        // local offset of the box's middle from the object's origin
  Vec3 size{1, 1, 1};  // full edge lengths in the object's local axes, metres

  // The box in world space. Yaw comes from the object's heading; pitch and roll are ignored.
  NavBox WorldBox() const {
    const GameObject& o = gameObject();
    Vec3 s = o.LossyScale();
    NavBox b;
    b.center = o.TransformPoint(center);
    b.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f, std::fabs(size.z * s.z) * 0.5f};
    b.yawRadians = o.Rotation().YawDegrees() * Quat::kDegToRad;
    return b;
  }

 protected:
  NavGeometry() = default;
  NavGeometry(const NavGeometry&) = default;
  void EngineAttach() override;
  void EngineDetach() override;
};

// Walkable ground: the top face of the box (its centre height plus half its height) is walked on.
// A flat plane of ground is a NavSurface with size {width, 0, depth}.
class NavSurface : public ComponentOf<NavSurface, NavGeometry> {};

// A footprint that blocks walking, from the ground up to the box's top.
class NavObstacle : public ComponentOf<NavObstacle, NavGeometry> {};

}  // namespace vantor
