// The shapes of colliders in the world, and the exact tests between them and against rays.

#include "platform/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace vantor {

// Turns box and sphere colliders into WorldShape values and tests those shapes against each other
// and against rays. GetWorldShape bakes the object's scale into the half extents or radius, so the
// tests need nothing but the shapes. ShapesOverlap picks a test by the two kinds, and
// RayHitDistance finds where a ray first enters. AabbHalf gives the reach along the world axes,
// which PhysicsWorld::Overlap uses to skip distant records before the exact test.
Vec3 WorldShape::AabbHalf() const {
  if (kind == Kind::Sphere) return {radius, radius, radius};
  Vec3 h;
  for (int i = 0; i < 3; ++i) {
    Vec3 a = axes[i] * (i == 0 ? halfExtents.x : i == 1 ? halfExtents.y : halfExtents.z);
    // Absolute parts add up to the farthest corner: half extents of 1 turned 45 degrees about z
    // reach 0.707 + 0.707 = 1.414 in x.
    h += Vec3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
  }
  return h;
}

WorldShape BoxCollider::GetWorldShape() const {
  const GameObject::Pose pose = gameObject().WorldPose();
  const Quat r = pose.rotation;
  const Vec3 s = pose.scale;
  WorldShape w;
  w.kind = WorldShape::Kind::Box;
  w.center = pose.TransformPoint(center());
  // A mirroring scale must not make an extent negative, or the clamp in SphereBox would get
  // reversed limits: size 2 at scale -3 gives 3.
  w.halfExtents = {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
  w.axes[0] = r * Vec3{1, 0, 0};
  w.axes[1] = r * Vec3{0, 1, 0};
  w.axes[2] = r * Vec3{0, 0, 1};
  return w;
}

WorldShape SphereCollider::GetWorldShape() const {
  const GameObject::Pose pose = gameObject().WorldPose();
  const Vec3 s = pose.scale;
  WorldShape w;
  w.kind = WorldShape::Kind::Sphere;
  w.center = pose.TransformPoint(center());
  // Uneven scale keeps the shape a sphere, sized by the largest factor: radius 0.5 at scale (1, 2,
  // -3) gives 1.5.
  w.radius = radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return w;
}

namespace {

float Component3(Vec3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

bool SphereBox(const WorldShape& s, const WorldShape& b) {
  Vec3 d = s.center - b.center;
  Vec3 closest = b.center;
  for (int i = 0; i < 3; ++i) {
    float h = Component3(b.halfExtents, i);
    // A centre inside the box is not clamped, so the closest point is the centre itself and the
    // distance is zero.
    float t = std::clamp(d.Dot(b.axes[i]), -h, h);
    closest += b.axes[i] * t;
  }
  return (s.center - closest).SqrLength() <= s.radius * s.radius;
}

// Separating axes of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float ra, rb;
  float R[3][3], AbsR[3][3];
  const float eps = 1e-6f;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = a.axes[i].Dot(b.axes[j]);
      // Nearly parallel edges have a cross product near zero; the small addition keeps rounding
      // there from passing for a gap.
      AbsR[i][j] = std::fabs(R[i][j]) + eps;
    }
  Vec3 tw = b.center - a.center;
  float t[3] = {tw.Dot(a.axes[0]), tw.Dot(a.axes[1]), tw.Dot(a.axes[2])};
  float ae[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  float be[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    ra = ae[i];
    rb = be[0] * AbsR[i][0] + be[1] * AbsR[i][1] + be[2] * AbsR[i][2];
    if (std::fabs(t[i]) > ra + rb) return false;
  }
  for (int i = 0; i < 3; ++i) {
    ra = ae[0] * AbsR[0][i] + ae[1] * AbsR[1][i] + ae[2] * AbsR[2][i];
    rb = be[i];
    if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) > ra + rb) return false;
  }
  // Last come the nine cross products of an edge from each box, which catch edge-to-edge gaps that
  // no face normal shows.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      ra = ae[i1] * AbsR[i2][j] + ae[i2] * AbsR[i1][j];
      rb = be[j1] * AbsR[i][j2] + be[j2] * AbsR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) {
    float r = a.radius + b.radius;
    return (a.center - b.center).SqrLength() <= r * r;
  }
  if (a.kind == K::Sphere) return SphereBox(a, b);
  if (b.kind == K::Sphere) return SphereBox(b, a);
  return BoxBox(a, b);
}

std::optional<float> RayHitDistance(const Ray& ray, const WorldShape& shape) {
  if (shape.kind == WorldShape::Kind::Sphere) {
    Vec3 m = ray.origin - shape.center;
    float b = m.Dot(ray.direction);
    float c = m.SqrLength() - shape.radius * shape.radius;
    if (c > 0 && b > 0) return std::nullopt;
    // The direction must have unit length, since the quadratic's leading factor is taken as 1.
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    // From inside the sphere the entry lies behind the origin, so the distance becomes 0.
    return std::max(t, 0.0f);
  }
  // Slabs in the box's own axes.
  Vec3 p = shape.center - ray.origin;
  // Starting at 0 rejects a box wholly behind the origin, whose tmax is negative, and gives 0 from
  // inside.
  float tmin = 0, tmax = INFINITY;
  for (int i = 0; i < 3; ++i) {
    float e = shape.axes[i].Dot(p);
    float f = shape.axes[i].Dot(ray.direction);
    float h = Component3(shape.halfExtents, i);
    // A ray parallel to this slab would divide by almost zero; it misses unless its origin lies
    // between the two faces.
    if (std::fabs(f) > 1e-9f) {
      float t1 = (e + h) / f, t2 = (e - h) / f;
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return std::nullopt;
    } else if (-e - h > 0 || -e + h < 0) {
      return std::nullopt;
    }
  }
  return tmin;
}

}  // namespace vantor
