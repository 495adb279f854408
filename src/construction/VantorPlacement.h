#pragma once
// Building something the player bought: the one path both the market's confirmation and the
// scenario runner's `place` take. The spot is judged with the buildable area shown (it only takes
// part in the test while shown), nothing is paid unless the kind is unlocked by the colony's class
// points, the spot is allowed and the colony holds the price, and then the price is paid and the
// object made under the colony's building parent. Cue 0 sounds when it is made, cue 1 when it is
// refused.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "construction/VantorPlacementRule.h"
#include "core/VantorConstant.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace vantor {

class Collider;
class GameObject;
class Scene;
class VantorManager;
class VantorPrototype;

// One kind the market offers, as its catalog record describes it.
struct PlacementOffer {
  TypeBuilding building = TypeBuilding::None;
  TypeExtension extension = TypeExtension::None;
  GameObject* templateObject = nullptr;  // what is made; a record without one is never offered
  VantorPrototype* prototype = nullptr;  // the ghost's template, empty where the scene has none
  TypeConsumable paidIn = TypeConsumable::None;
  int32_t price = 0;
  int32_t needClassPoint = 0;
  std::string name;
  const Sprite* sprite = nullptr;
};

// The record of the kind in the scene's catalog; empty when the catalog lacks it.
std::optional<PlacementOffer> OfferOf(TypeBuilding kind);
std::optional<PlacementOffer> OfferOf(TypeExtension kind);

// Every kind the market lists at `classPoints`: the records with a template whose class points are
// reached, buildings first, in catalog order. The coordinate center is never listed: the colony
// has exactly one.
std::vector<PlacementOffer> OffersAt(int32_t classPoints);

// What the thing would touch at the spot, with the buildable area shown for the test.
std::vector<Collider*> TouchedWithAreaShown(const GameObject& templateObject, Vec3 spot, float rotationDegrees);

struct PlaceAttempt {
  enum class Outcome { Placed, NoTemplate, Locked, SpotRefused, ShortOfPrice };
  Outcome outcome = Outcome::NoTemplate;
  std::vector<Collider*> touched;  // what the spot touched (empty when there was no template)
  SpotVerdict verdict = SpotVerdict::OutsideArea;
  int32_t classPoints = 0;         // the colony's, when the kind was still locked
  int32_t held = 0;                // what the colony held of the price's resource
  GameObject* made = nullptr;
};

// Checks the lock, judges the spot, checks the price, pays and makes the object (see the top of
// this file). `ghostTouched`: what a placement ghost standing at the spot touches; without it, what
// the template would overlap there is asked of the physics.
PlaceAttempt TryPlace(Scene& scene, const PlacementOffer& offer, Vec3 spot, float rotationDegrees,
                      const std::vector<Collider*>* ghostTouched = nullptr);

}  // namespace vantor
