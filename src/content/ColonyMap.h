#pragma once
// The colony's map as data/map.json describes it.

#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "content/PartVisuals.h"

namespace vantor {

struct ColonyMap {
  Vec2 groundSize;            // metres along x and z, from the origin
  Vec2 buildableCenter;       // x, z
  Vec2 buildableSize;
  Vec2 centerPosition;        // the coordinate center
  float centerRotation = 0;   // degrees
  std::vector<Vec2> oreDeposits;
  // The looks of the ground and the buildable area; their sizes are factors of the ground's and
  // the area's own size.
  std::optional<VisualSpec> groundVisual, buildableVisual;
};

// Throws ContentError naming the place in the file and what was expected.
ColonyMap LoadColonyMap(const FileSystem& files, const std::string& dataDir);

}  // namespace vantor
