#pragma once
// The colony's map as data/map.json describes it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "content/PartVisuals.h"

namespace vantor {

// The ground's sides, in metres: at most what the navigation mesh holds at its default tile size
// (64 tiles of 16 m along each axis).
inline constexpr float kMinGroundSide = 20;
inline constexpr float kMaxGroundSide = 1000;
inline constexpr size_t kMaxOreDeposits = 1000;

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
