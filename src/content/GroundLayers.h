#pragma once
// The heights that keep the volumes standing on the ground apart. A job building's work area is a
// thin slab at ground level: sites standing on the ground (even those still shrunk to a point, like
// unripe grapes) reach into it with their trigger volumes, and a tap on anything taller finds that
// first. Bodies (of buildings and sites), doors and the workers (whose touch volume is higher up)
// begin above it, so that an area touches its sites once each, and little else besides the ground.

#include <cstdint>

namespace vantor {

// The collider layers of the colony. Contacts are reported only between layers that touch, and
// each of these is told whom it touches where its volumes are built:
// - workers' touch volumes (kWorkerLayer) never touch each other;
// - work areas never touch each other nor the workers: an area lists the sites inside it and nothing
//   else, and a pile of job buildings on one spot (a hostile save) would otherwise be told of every
//   pair of its areas, the square of its size, on every fixed step;
// - sites (their bodies, trigger volumes and picked places) never touch each other: no rule reads
//   it, and a pile of them would cost the same square;
// - the ground and the buildable area touch nothing: no rule reads a contact with them (placement
//   asks the physics what overlaps the ghost, which sees every layer), and every walking worker
//   would be told of them on every step.
// - the placement ghost touches what may refuse its spot (building bodies and doors, sites) and the
//   buildable area and the ground, never the workers nor the work areas (which never refuse it) nor
//   another ghost.
// Everything else (building bodies and doors) stays on layer 0, which touches every layer but those.
inline constexpr uint8_t kWorkerLayer = 1;
inline constexpr uint8_t kWorkAreaLayer = 2;
inline constexpr uint8_t kSiteLayer = 3;
inline constexpr uint8_t kGroundLayer = 4;
inline constexpr uint8_t kGhostLayer = 5;

inline constexpr float kWorkAreaBottom = -0.3f;
inline constexpr float kWorkAreaTop = 0.3f;
inline constexpr float kClearOfAreas = 0.35f;  // where bodies and door volumes begin

}  // namespace vantor
