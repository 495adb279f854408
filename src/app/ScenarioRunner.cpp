/*
 * Carries out a scenario's timed actions on the live colony and turns each into an ActionOutcome,
 * either done or refused with a reason. CarryDue walks the time-sorted list with next_ and hands
 * each due action to Carry, which picks Place, Recruit or Employ and appends the result to
 * outcomes_. Place and Recruit leave references in placed_ and recruited_, and Employ looks up its
 * building and worker there by index, so an employ action has to run after the actions it refers
 * to. A refusal is an ordinary outcome, and the run goes on after it.
 */
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "construction/VantorPlacement.h"
#include "construction/VantorPlacementRule.h"
#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

std::optional<PlacementOffer> OfferFor(const ScenarioAction& a) {
  if (a.building) return OfferOf(*a.building);
  if (a.extension) return OfferOf(*a.extension);
  return std::nullopt;
}

// One of building and extension must be set, because the extension is dereferenced whenever there
// is no building.
std::string KindName(const ScenarioAction& a) {
  return std::string(a.building ? NameOf(*a.building) : NameOf(*a.extension));
}

// "a Waremine", "an Anvil".
std::string WithArticle(const std::string& noun) {
  const bool vowel = !noun.empty() && std::string_view("AEIOUaeiou").find(noun.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + noun;
}

// Why a spot is refused, by the placement rule's own terms: the first thing touched that a building
// may not touch, or else that its footprint does not lie (wholly) within the buildable area.
std::string WhySpotIsRefused(const std::vector<Collider*>& touched, SpotVerdict verdict, const std::string& kind) {
  // Null entries and permitted tags are passed over, so the message names the first collider that
  // actually blocks the spot.
  for (const Collider* c : touched) {
    if (!c) continue;
    const GameObject& o = c->gameObject();
    if (IsAllowedPlacementTag(o.tag())) continue;
    // Climbs until the parent is a root. With root > building > door and the door touched, top
    // moves from the door to the building and stops there, which gives "door" of "building". An
    // object directly under a root, or without a parent, stays its own top and gets no "of" part.
    const GameObject* top = &o;
    while (top->parent() && top->parent()->parent()) top = top->parent();  // the building, not its door
    std::string what = "\"" + o.name() + "\"";
    if (top != &o) what += " of \"" + top->name() + "\"";
    return "refused: " + WithArticle(kind) + " at that spot would touch " + what +
           (o.tag().empty() || o.tag() == "Untagged" ? std::string(" (untagged)") : " (tagged \"" + o.tag() + "\")") +
           "; only the buildable area, the ground, workers and work areas may be touched";
  }
  // Getting here means nothing forbidden was touched. Touching an AreaConnected collider then
  // separates a footprint that overlaps the buildable area but sticks out from one that misses it.
  const bool touchesArea = std::any_of(touched.begin(), touched.end(),
                                       [](const Collider* c) { return c && c->gameObject().CompareTag("AreaConnected"); });
  if (verdict == SpotVerdict::OutsideArea && touchesArea)
    return "refused: " + WithArticle(kind) + " at that spot would stand partly outside the buildable area; its whole " +
           "footprint, doors included, must lie within it";
  return "refused: " + WithArticle(kind) + " at that spot would stand outside the buildable area";
}

std::string WorkerName(const VantorWorker& w) { return "\"" + w.gameObject().name() + "\""; }

// The building's doors and who holds them: "door1-waremine3 by \"Budi\", door2-waremine3 by ...".
std::string DoorHolders(VantorIBuilding& building) {
  // Only a VantorJobBuilding has doors to list; any other building gives an empty string.
  auto* job = dynamic_cast<VantorJobBuilding*>(&building);
  if (!job) return {};
  std::string list;
  for (int32_t i = 0; i < job->DoorCount(); ++i) {
    if (!list.empty()) list += ", ";
    VantorJobDoor* door = job->DoorAt(i);
    // A door can be gone while its index still counts, so it is named in the list and not
    // dereferenced.
    if (!door) {
      list += "a door that is gone";
      continue;
    }
    list += door->GetDoorName();
    if (VantorWorker* w = door->targetWorker.get()) list += " by " + WorkerName(*w);
  }
  return list;
}

std::string Products(const std::vector<TypeConsumable>& products) {
  std::string list;
  for (TypeConsumable p : products) list += (list.empty() ? "" : ", ") + std::string(NameOf(p));
  return list.empty() ? "nothing" : list;
}

}  // namespace

ScenarioRunner::ScenarioRunner(ColonyRunner& runner, Scenario scenario)
    : runner_(runner), scenario_(std::move(scenario)) {
  // Reads scenario_, not the parameter, which has been moved from by now. Setting the amounts in
  // the constructor puts them in place before Run takes its first step.
  if (VantorManager* m = VantorManager::current.get()) {
    for (const auto& [kind, amount] : scenario_.resources) m->SetDataResource(kind, amount);
    if (scenario_.classPoints) m->classPointExperiences = *scenario_.classPoints;
  }
  // One slot for each place action, made up front, so a refused placement leaves its slot empty
  // and the later indices do not shift. Place, recruit, place gives two slots, 0 and 1.
  int32_t places = 0;
  for (const auto& a : scenario_.actions) places += a.kind == ScenarioAction::Kind::Place;
  placed_.resize(static_cast<size_t>(places));
}

void ScenarioRunner::Run(double seconds) {
  // The condition never holds, so RunUntil uses up the whole budget. Its last CarryDue still
  // carries out actions due at the final moment, though no step follows them.
  RunUntil([] { return false; }, seconds);
}

// Actions due by now run before the next step, so an action "at 0" acts on the first frame.
void ScenarioRunner::CarryDue() {
  // The small margin absorbs rounding in the summed clock: at 0.9999999999 s an action set for 1 s
  // already counts as due. The loop stops at the first action that is not due, which is right only
  // while the list is sorted by time.
  while (next_ < scenario_.actions.size() && scenario_.actions[next_].at <= runner_.seconds() + 1e-9)
    Carry(scenario_.actions[next_++]);
}

void ScenarioRunner::Carry(const ScenarioAction& action) {
  ActionOutcome outcome;
  switch (action.kind) {
    case ScenarioAction::Kind::Place: outcome = Place(action); break;
    case ScenarioAction::Kind::Recruit: outcome = Recruit(action); break;
    case ScenarioAction::Kind::Employ: outcome = Employ(action); break;
  }
  outcome.where = action.where;
  // Records the clock when the action ran, not the time it asked for. With steps of 0.02 s, an
  // action set for 1.01 is reported at 1.02.
  outcome.at = runner_.seconds();
  outcomes_.push_back(std::move(outcome));
}

// As the player's confirmed placement: the spot must be allowed and the colony must hold the price.
ActionOutcome ScenarioRunner::Place(const ScenarioAction& action) {
  // done starts as false, so each early return below needs only to fill in the detail.
  ActionOutcome out;
  out.action = "place";
  const std::optional<PlacementOffer> offer = OfferFor(action);
  const std::string kind = KindName(action);
  if (!VantorManager::current.get() || !offer || !offer->templateObject) {
    out.detail = "refused: the colony's catalog has no " + kind + " to build";
    return out;
  }
  // TryPlace both checks and builds. Its outcome decides which of the attempt's other fields are
  // used: classPoints when locked, touched and verdict when the spot is refused, made when placed.
  const PlaceAttempt attempt = TryPlace(runner_.scene(), *offer, {action.x, 0, action.z}, action.rotation);
  if (attempt.outcome == PlaceAttempt::Outcome::Locked) {
    out.detail = "refused: " + WithArticle(kind) + " is locked until the colony has " +
                 std::to_string(offer->needClassPoint) + " class points (it has " + std::to_string(attempt.classPoints) +
                 "; set the scenario's classPoints)";
    return out;
  }
  if (attempt.outcome == PlaceAttempt::Outcome::SpotRefused) {
    out.detail = WhySpotIsRefused(attempt.touched, attempt.verdict, kind);
    return out;
  }
  // With locked and refused spots handled above, whatever is left other than Placed is reported as
  // a price the colony cannot pay.
  if (attempt.outcome != PlaceAttempt::Outcome::Placed) {
    out.detail = "refused: " + WithArticle(kind) + " costs " + std::to_string(offer->price) + " " +
                 std::string(NameOf(offer->paidIn)) + " and the colony has " + std::to_string(attempt.held);
    return out;
  }
  GameObject& made = *attempt.made;
  // The slot comes from the file order, while actions run by time. If the first place action is
  // set for 30 s and the second for 10 s, the second runs first and must still fill slot 1, so
  // appending would mix them up.
  placed_[static_cast<size_t>(action.placement)] = Ref<GameObject>(&made);
  out.done = true;
  out.detail = "placed " + WithArticle(kind);
  return out;
}

// As the recruit button pressed `count` times, stopping at the first refusal: once the capacity or
// the credit has run out, no later press of this action could succeed.
ActionOutcome ScenarioRunner::Recruit(const ScenarioAction& action) {
  ActionOutcome out;
  out.action = "recruit";
  VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  VantorManager* manager = VantorManager::current.get();
  if (!center || !manager) {
    out.detail = "refused: the colony has no coordinate center";
    return out;
  }
  using Outcome = VantorBuildingCoordinateCenter::Recruit;
  int64_t came = 0;
  // Starting from Recruited means a count of 0 skips the loop and ends as done, with no refusal
  // text.
  Outcome refusal = Outcome::Recruited;
  while (came < action.count) {
    refusal = center->TryRecruitWorker();
    if (refusal != Outcome::Recruited) break;
    // The list grows across all recruit actions, so worker indices run on: after one action brings
    // 2 workers and the next 3, the second group is 2 to 4. This must follow the successful call
    // directly, while the newcomer is still last.
    recruited_.push_back(manager->workers.back());  // the newcomer is listed at once, last
    ++came;
  }
  // A partial success is not done, but those who came stay. If 3 of 5 arrive, the detail says so
  // with the reason, and the three can still be employed.
  out.done = came == action.count;
  out.detail = "recruited " + std::to_string(came) + " of " + std::to_string(action.count);
  switch (refusal) {
    case Outcome::Recruited: break;
    case Outcome::NoWorkerTemplate: out.detail += "; refused: the coordinate center has no worker to recruit"; break;
    case Outcome::AtWorkerCapacity:
      out.detail += "; refused: the colony is at its worker capacity (" + std::to_string(manager->workers.size()) +
                    " workers, capacity " + std::to_string(manager->maxWorker) + ")";
      break;
    case Outcome::ShortOfCredit:
      out.detail += "; refused: a worker costs " + std::to_string(center->workerPrice) + " CloudCredit and the colony has " +
                    std::to_string(manager->GetDataResource(TypeConsumable::CloudCredit));
      break;
  }
  return out;
}

// As the building panel's employ: the worker needs a home and no job, the building a free door.
ActionOutcome ScenarioRunner::Employ(const ScenarioAction& action) {
  ActionOutcome out;
  out.action = "employ";
  // A negative index becomes a huge size_t, so the bounds checks below turn it into a null pointer
  // instead of reading outside the vectors.
  const auto workerIndex = static_cast<size_t>(action.worker);
  const auto placeIndex = static_cast<size_t>(action.placement);
  VantorWorker* worker = workerIndex < recruited_.size() ? recruited_[workerIndex].get() : nullptr;
  GameObject* placed = placeIndex < placed_.size() ? placed_[placeIndex].get() : nullptr;
  if (!worker) {
    out.detail = "refused: worker " + std::to_string(action.worker) +
                 (workerIndex < recruited_.size()
                      ? std::string(" is gone")
                      : " was never recruited (" + std::to_string(recruited_.size()) + " recruited so far)");
    return out;
  }
  if (!placed) {
    // A slot that was filled keeps its id after its building is destroyed, while an untouched one
    // has slot 0. That tells "gone" from "never placed" when get() gives null for both.
    const bool wasPlaced = placeIndex < placed_.size() && placed_[placeIndex].id().slot != 0;
    out.detail = "refused: building " + std::to_string(action.placement) +
                 (wasPlaced ? " is gone" : " was never placed (its place action was refused)");
    return out;
  }
  VantorIBuilding* building = placed->GetComponent<VantorIBuilding>();
  // Stays null both for an object without a building component and for a building with no extend
  // part; either way nobody can work there.
  VantorIBuildingExtend* job = building ? building->GetExtend() : nullptr;
  const std::string buildingName = "building " + std::to_string(action.placement) + " (" +
                                   WithArticle(std::string(building ? NameOf(building->GetBuildingType()) : "object")) + ")";
  const std::string workerName = "worker " + std::to_string(action.worker) + " (" + WorkerName(*worker) + ")";
  if (!job) {
    out.detail = "refused: " + buildingName + " employs nobody";
    return out;
  }
  if (!worker->targetDoorRestArea) {
    out.detail = "refused: " + workerName + " has no home";
    return out;
  }
  // One job per worker: without this check the worker would be written into a second door while
  // the first still held them.
  if (VantorIJobDoor* held = worker->targetJob.get()) {
    out.detail = "refused: " + workerName + " already works at " + held->GetDoorName();
    return out;
  }
  // A building with a worker at every door, or with no free door left (a door may be gone).
  VantorIJobDoor* door = job->CheckSpaceWorkIsAvailable() ? job->GetAvailableDoor() : nullptr;
  if (!door) {
    // Dereferencing building is fine here, since job can be non-null only when building is.
    out.detail = "refused: every door of " + buildingName + " is taken: " + DoorHolders(*building);
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(1);
    return out;
  }
  const auto& products = door->GetTargetResources();
  // The products are asked of the free door that was found, and before the class point check, so a
  // product made elsewhere is not reported as merely locked.
  if (std::find(products.begin(), products.end(), action.product) == products.end()) {
    out.detail = "refused: " + buildingName + " does not make " + std::string(NameOf(action.product)) +
                 " (it makes " + Products(products) + ")";
    return out;
  }
  // The building panel offers only the products the class points have unlocked.
  if (VantorManager* manager = VantorManager::current.get(); manager && !manager->CheckTargetResource(action.product)) {
    out.detail = "refused: " + std::string(NameOf(action.product)) + " is locked until the colony has " +
                 std::to_string(manager->GetNeedClassPoint(action.product)) + " class points (it has " +
                 std::to_string(manager->classPointExperiences) + "; set the scenario's classPoints)";
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(1);
    return out;
  }
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
  // Nothing is assigned until the last check has passed, so a refusal leaves no half-made job. The
  // link is kept on both sides: the door holds the worker, and the worker's targetJob is what the
  // "already works at" check reads next time.
  door->SetActiveTargetResources(action.product);
  door->SetTargetWorker(worker);
  worker->targetJob = RefToInterface(door);
  out.done = true;
  out.detail = "employed " + worker->gameObject().name() + " at " + door->GetDoorName() + " for " +
               std::string(NameOf(action.product));
  return out;
}

}  // namespace vantor
