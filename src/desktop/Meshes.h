#pragma once
// The unit shapes every visual is drawn with, made once at start: positions and normals of
// triangles, each shape centred on the origin and fitting the unit cube (see platform/Visual.h).

#include <cstdint>
#include <vector>

#include "platform/Visual.h"

namespace vantor {

struct MeshVertex {
  float position[3];
  float normal[3];
};

struct Mesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
};

// `segments`: steps around the round shapes (at least 3).
Mesh MakeMesh(VisualShape shape, int segments = 24);

}  // namespace vantor
