#pragma once
// Where a building or an extension may stand. A spot is allowed when the thing to be built touches
// nothing but the buildable area ("AreaConnected"), the ground and what belongs to the player's
// people ("Player": workers, work areas), and its whole footprint lies within the buildable area:
// touching the area is not enough, since a rest area hanging over the edge of the map would stand
// with its doors off the ground, where no worker ever reaches them. Anything else it touches (a
// building, a door, an ore deposit, an alien, something without a tag) refuses the spot.
//
// The placement ghost applies the rule to the volumes it touches; the headless runner applies it to
// the volumes a template would overlap at a given spot. Both judge the footprint the same way.

#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"

namespace vantor {

class Collider;
class GameObject;

bool IsAllowedPlacementTag(std::string_view tag);

enum class SpotVerdict {
  Allowed,
  TouchesForbidden,  // something it may not touch is in the way
  OutsideArea,       // some of its footprint (or all of it) lies beyond the buildable area
};

// The rule, over the volumes touched (each taken once, however often it is listed) and the
// footprint at the spot (FootprintAtSpot). The footprint must lie, seen from above, within the
// buildable-area volumes among those touched; an empty footprint lies nowhere.
SpotVerdict JudgeSpot(const std::vector<Collider*>& touched, const std::vector<WorldShape>& footprint);
inline bool IsSpotAllowed(const std::vector<Collider*>& touched, const std::vector<WorldShape>& footprint) {
  return JudgeSpot(touched, footprint) == SpotVerdict::Allowed;
}

// What the template would touch if it stood at (x, 0, z) turned by `rotationDegrees` about the
// vertical: every active collider of the scene overlapping one of the template's solid (non-trigger)
// colliders there. A template without a solid collider touches nothing, and so is never allowed.
std::vector<Collider*> TouchedAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees);

// The ground the template would cover at the spot: the shapes of all its colliders, its body and
// the volumes where workers stand (its doors, the places around a site), but not its work area
// (tagged "Player"), which may reach beyond the area as the sites in it may not.
std::vector<WorldShape> FootprintAtSpot(const GameObject& templateRoot, Vec3 position, float rotationDegrees);

}  // namespace vantor
