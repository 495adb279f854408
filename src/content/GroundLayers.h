#pragma once
// The heights that keep the volumes standing on the ground apart. A job building's work area is a
// thin slab at ground level: sites standing on the ground (even those still shrunk to a point, like
// unripe grapes) reach into it with their trigger volumes, and a tap on anything taller finds that
// first. Bodies (of buildings and sites), doors and the workers (whose touch volume is higher up)
// begin above it, so that an area touches its sites once each, and little else besides the ground.

namespace vantor {

inline constexpr float kWorkAreaBottom = -0.3f;
inline constexpr float kWorkAreaTop = 0.3f;
inline constexpr float kClearOfAreas = 0.35f;  // where bodies and door volumes begin

}  // namespace vantor
