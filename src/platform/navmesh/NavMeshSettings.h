#pragma once
// The numbers that shape the colony's navigation mesh and the walkers on it.

#include <string>

namespace vantor {

struct NavMeshSettings {
  float cellSize = 0.25f;    // metres per mesh cell on the ground [Limit: > 0]
  float cellHeight = 0.2f;   // metres per height step [Limit: > 0]
  int tileCells = 64;        // cells along a tile's edge [Limit: 16..240]; a rescan rebuilds only touched tiles
  float agentRadius = 0.4f;  // metres kept clear of footprints and the ground's edge [Limit: 0..a quarter tile]
  float agentHeight = 2.0f;  // metres of headroom a walker needs [Limit: > 0, at most 250 height steps]
  float maxClimb = 0.5f;     // metres of step a walker takes without a ramp [Limit: >= 0, at most 250 height steps]
  int maxObstacles = 4096;   // footprint pieces the mesh holds at once (a large footprint takes several) [Limit: 1..65535]
  int maxSearchNodes = 8192; // polygons one path search may visit; a longer way is walked in legs [Limit: 1..65535]
  // Path search work per frame, in polygons visited (a request's setup counts as a few dozen).
  // Requests beyond it wait for later frames, first come first served; walkers keep their old way
  // meanwhile.
  int pathBudgetPerFrame = 1500;  // [Limit: >= 1]
  // The longest a request should wait: when many come at once (a tenth of a large colony sent
  // elsewhere), frames search more than pathBudgetPerFrame, the queue's work spread evenly over
  // the frames until then.
  float pathWaitSeconds = 0.1f;  // seconds [Limit: > 0]
  float neighbourRange = 3.0f;  // metres within which walkers steer around each other [Limit: > 0]

  // Empty when every number lies within its limits; else names the first that does not.
  std::string Problem() const;
};

}  // namespace vantor
