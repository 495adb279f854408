#pragma once
// Where a building or an extension may stand. A spot is allowed when the thing to be built touches
// the colony's buildable area ("AreaConnected") and nothing but the buildable area, the ground and
// what belongs to the player's people ("Player": workers, work areas). Anything else it touches (a
// building, a door, an ore deposit, an alien, something without a tag) refuses the spot.
//
// The placement ghost applies the rule to the volumes it touches; the headless runner applies it to
// the volumes a template would overlap at a given spot.

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace vantor {

class Collider;
class GameObject;

bool IsAllowedPlacementTag(std::string_view tag);

// The rule, over the volumes touched (each taken once, however often it is listed).
bool IsSpotAllowed(const std::vector<Collider*>& touched);

// What the template would touch if it stood at (x, 0, z) turned by `rotationDegrees` about the
// vertical: every active collider of the scene overlapping one of the template's solid (non-trigger)
// colliders there. A template without a solid collider touches nothing, and so is never allowed.
std::vector<Collider*> TouchedAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees);

}  // namespace vantor
