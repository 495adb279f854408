/*
 * Turns the building and extension catalogs into one common kind of offer, and carries out the
 * attempt to put an offer's template into the scene. An offer is looked up by kind or listed by
 * class points; either way it is built afresh from the catalog record. An attempt then checks
 * class points, spot and price in that order, and stops at the first that fails. Payment and the
 * new object come only after all three, so a refused attempt costs nothing.
 */
#include "construction/VantorPlacement.h"

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "construction/VantorPlacementRule.h"
#include "construction/VantorPrototype.h"
#include "core/VantorBuildings.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// The fields both catalogs' records share; `made` is the record's template.
template <class Record>
PlacementOffer FromRecord(const Record& r, const Ref<GameObject>& made) {
  PlacementOffer o;
  o.templateObject = made.get();
  o.paidIn = r.typeConsumable;
  o.price = r.price;
  o.needClassPoint = r.needClassPoint;
  o.name = r.name;
  o.sprite = r.sprite;
  return o;
}

PlacementOffer FromRecord(const VantorDataBuilding& r) {
  PlacementOffer o = FromRecord(r, r.building);
  o.prototype = r.prototype.get();
  o.building = r.typeBuilding;
  return o;
}

PlacementOffer FromRecord(const VantorDataExtension& r) {
  PlacementOffer o = FromRecord(r, r.extension);
  o.prototype = r.prototype.get();
  o.extension = r.typeExtension;
  return o;
}

void Cue(int32_t cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

}  // namespace

// The first record of the kind wins; without a catalog or a match there is no offer. A record
// without a template still gives one, which TryPlace then turns down.
std::optional<PlacementOffer> OfferOf(TypeBuilding kind) {
  if (VantorBuildings* catalog = VantorBuildings::current.get())
    for (const auto& r : catalog->buildings)
      if (r.typeBuilding == kind) return FromRecord(r);
  return std::nullopt;
}

std::optional<PlacementOffer> OfferOf(TypeExtension kind) {
  if (VantorExtensions* catalog = VantorExtensions::current.get())
    for (const auto& r : catalog->extensions)
      if (r.typeExtension == kind) return FromRecord(r);
  return std::nullopt;
}

// Buildings come first, then extensions, each in catalog order. The class point limit is
// inclusive: a record needing 3 is listed at 3 points but not at 2. Price plays no part here.
std::vector<PlacementOffer> OffersAt(int32_t classPoints) {
  std::vector<PlacementOffer> out;
  if (VantorBuildings* catalog = VantorBuildings::current.get())
    for (const auto& r : catalog->buildings)
      if (r.typeBuilding != TypeBuilding::CoordinateCenter && r.building && r.needClassPoint <= classPoints)
        out.push_back(FromRecord(r));
  if (VantorExtensions* catalog = VantorExtensions::current.get())
    for (const auto& r : catalog->extensions)
      if (r.extension && r.needClassPoint <= classPoints) out.push_back(FromRecord(r));
  return out;
}

std::vector<Collider*> TouchedWithAreaShown(const GameObject& templateObject, Vec3 spot, float rotationDegrees) {
  GameObject* area = nullptr;
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    area = center->areaConnected.get();
  // The area's own flag is kept, not its state in the hierarchy, because that flag is what
  // SetActive changes and what must be put back after the query.
  const bool areaWasShown = area && area->activeSelf();
  if (area) area->SetActive(true);
  std::vector<Collider*> touched = TouchedAtSpot(templateObject, spot, rotationDegrees);
  if (area) area->SetActive(areaWasShown);
  return touched;
}

PlaceAttempt TryPlace(Scene& scene, const PlacementOffer& offer, Vec3 spot, float rotationDegrees,
                      const std::vector<Collider*>* ghostTouched) {
  PlaceAttempt out;
  VantorManager* manager = VantorManager::current.get();
  if (!manager || !offer.templateObject) {
    Cue(1);
    return out;
  }
  out.classPoints = manager->classPointExperiences;
  if (out.classPoints < offer.needClassPoint) {
    out.outcome = PlaceAttempt::Outcome::Locked;
    Cue(1);
    return out;
  }
  // A given list is used even when empty; only null starts a query. It must belong to this same
  // spot and rotation, since the footprint is worked out from them.
  out.touched = ghostTouched ? *ghostTouched : TouchedWithAreaShown(*offer.templateObject, spot, rotationDegrees);
  out.verdict = JudgeSpot(out.touched, FootprintAtSpot(*offer.templateObject, spot, rotationDegrees));
  if (out.verdict != SpotVerdict::Allowed) {
    out.outcome = PlaceAttempt::Outcome::SpotRefused;
    Cue(1);
    return out;
  }
  // Filled in only once the spot is allowed. Holding exactly the price is enough: 50 against 50
  // passes, 49 does not.
  out.held = manager->GetDataResource(offer.paidIn);
  if (out.held < offer.price) {
    out.outcome = PlaceAttempt::Outcome::ShortOfPrice;
    Cue(1);
    return out;
  }
  Cue(0);
  manager->SubResource(offer.paidIn, offer.price);
  out.made = &scene.Instantiate(*offer.templateObject, spot, Quat::Yaw(rotationDegrees), manager->parentBuilding.get());
  out.outcome = PlaceAttempt::Outcome::Placed;
  return out;
}

}  // namespace vantor
