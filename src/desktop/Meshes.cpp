#include "desktop/Meshes.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
  Mesh mesh;
  uint16_t Vertex(Vec3 p, Vec3 n) {
    n = n.Normalized();
    mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}});
    return static_cast<uint16_t>(mesh.vertices.size() - 1);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { mesh.indices.insert(mesh.indices.end(), {a, b, c}); }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A flat face with outward normal n and corners a, b, c, d in turn.
  void Face(Vec3 n, Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n)); }

  void Box() {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
      for (float sign : {-1.0f, 1.0f}) {
        auto at = [&](float u, float v) {
          float c[3];
          c[axis] = sign * h;
          c[(axis + 1) % 3] = u;
          c[(axis + 2) % 3] = v;
          return Vec3{c[0], c[1], c[2]};
        };
        float n[3] = {0, 0, 0};
        n[axis] = sign;
        Face({n[0], n[1], n[2]}, at(-h, -h), at(h, -h), at(h, h), at(-h, h));
      }
  }

  // A disc at height y facing up (sign 1) or down (-1), radius r.
  void Disc(float y, float r, float sign, int segments) {
    const uint16_t centre = Vertex({0, y, 0}, {0, sign, 0});
    std::vector<uint16_t> rim;
    for (int i = 0; i <= segments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      rim.push_back(Vertex({r * std::cos(a), y, r * std::sin(a)}, {0, sign, 0}));
    }
    for (int i = 0; i < segments; ++i) Triangle(centre, rim[i], rim[i + 1]);
  }

  // A surface of revolution through rings of (radius, height, normal radial part, normal y part).
  struct Ring {
    float r, y, nr, ny;
  };
  void Lathe(const std::vector<Ring>& rings, int segments) {
    const auto first = static_cast<uint16_t>(mesh.vertices.size());
    const int around = segments + 1;
    for (const Ring& ring : rings)
      for (int i = 0; i < around; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        Vertex({ring.r * c, ring.y, ring.r * s}, {ring.nr * c, ring.ny, ring.nr * s});
      }
    for (size_t k = 0; k + 1 < rings.size(); ++k)
      for (int i = 0; i < segments; ++i) {
        auto at = [&](size_t ringIndex, int j) { return static_cast<uint16_t>(first + ringIndex * around + j); };
        Quad(at(k, i), at(k + 1, i), at(k + 1, i + 1), at(k, i + 1));
      }
  }

  // Half an ellipsoid of radius 0.5 across and `height` up (sign 1) or down (-1) from y0.
  void Cap(float y0, float height, float sign, int segments, std::vector<Ring>& rings) {
    const int steps = std::max(segments / 4, 2);
    for (int k = 0; k <= steps; ++k) {
      // From the equator to the pole.
      const float t = static_cast<float>(k) / static_cast<float>(steps) * kPi / 2;
      const float r = 0.5f * std::cos(t), y = y0 + sign * height * std::sin(t);
      // Normal of the ellipsoid: the gradient (x / a^2, y / b^2).
      const float nr = std::cos(t) / 0.5f, ny = sign * std::sin(t) / height;
      rings.push_back({r, y, nr, ny});
    }
  }
};

}  // namespace

Mesh MakeMesh(VisualShape shape, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  switch (shape) {
    case VisualShape::Box:
      b.Box();
      break;
    case VisualShape::Quad:
      b.Face({0, 1, 0}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
      break;
    case VisualShape::Cylinder:
      b.Lathe({{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
      b.Disc(0.5f, 0.5f, 1, segments);
      b.Disc(-0.5f, 0.5f, -1, segments);
      break;
    case VisualShape::Cone:
      // The side's normal leans up by the slope: radius 0.5 over height 1.
      b.Lathe({{0.5f, -0.5f, 1, 0.5f}, {0.0f, 0.5f, 1, 0.5f}}, segments);
      b.Disc(-0.5f, 0.5f, -1, segments);
      break;
    case VisualShape::Sphere: {
      std::vector<Builder::Ring> rings;
      const int steps = std::max(segments / 2, 2);
      for (int k = 0; k <= steps; ++k) {
        const float t = -kPi / 2 + kPi * static_cast<float>(k) / static_cast<float>(steps);
        rings.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      b.Lathe(rings, segments);
      break;
    }
    case VisualShape::Capsule: {
      // Caps a quarter of the height each, so that a capsule stretched along Y stays round-ended.
      std::vector<Builder::Ring> lower, body;
      b.Cap(-0.25f, 0.25f, -1, segments, lower);
      std::reverse(lower.begin(), lower.end());  // from the bottom pole up to the equator
      body = lower;
      std::vector<Builder::Ring> upper;
      b.Cap(0.25f, 0.25f, 1, segments, upper);
      body.insert(body.end(), upper.begin(), upper.end());
      b.Lathe(body, segments);
      break;
    }
  }
  return std::move(b.mesh);
}

}  // namespace vantor
