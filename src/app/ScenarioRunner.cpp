#include "app/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "buildings/VantorIJobDoor.h"
#include "construction/VantorPlacementRule.h"
#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

struct Price {
  GameObject* templateObject = nullptr;
  TypeConsumable paidIn = TypeConsumable::None;
  int32_t amount = 0;
};

Price PriceOf(const ScenarioAction& a) {
  Price p;
  if (a.building) {
    if (VantorBuildings* catalog = VantorBuildings::current.get())
      for (const auto& r : catalog->buildings)
        if (r.typeBuilding == *a.building) return {r.building.get(), r.typeConsumable, r.price};
  } else if (a.extension) {
    if (VantorExtensions* catalog = VantorExtensions::current.get())
      for (const auto& r : catalog->extensions)
        if (r.typeExtension == *a.extension) return {r.extension.get(), r.typeConsumable, r.price};
  }
  return p;
}

std::string KindName(const ScenarioAction& a) {
  return std::string(a.building ? NameOf(*a.building) : NameOf(*a.extension));
}

std::vector<VantorWorker*> AllWorkers(const Scene& scene) {
  std::vector<VantorWorker*> out;
  for (const auto& o : scene.objects())
    if (!o->IsTemplate() && !o->IsDestroyed())
      if (auto* w = o->GetComponent<VantorWorker>()) out.push_back(w);
  return out;
}

}  // namespace

ScenarioRunner::ScenarioRunner(ColonyRunner& runner, Scenario scenario)
    : runner_(runner), scenario_(std::move(scenario)) {
  if (VantorManager* m = VantorManager::current.get())
    for (const auto& [kind, amount] : scenario_.resources) m->SetDataResource(kind, amount);
  int32_t places = 0;
  for (const auto& a : scenario_.actions) places += a.kind == ScenarioAction::Kind::Place;
  placed_.resize(static_cast<size_t>(places));
}

void ScenarioRunner::Run(double seconds) {
  RunUntil([] { return false; }, seconds);
}

// Actions due by now run before the next step, so an action "at 0" acts on the first frame.
void ScenarioRunner::CarryDue() {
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
  outcome.at = runner_.seconds();
  outcomes_.push_back(std::move(outcome));
}

// As the player's confirmed placement: the spot must be allowed and the colony must hold the price.
ActionOutcome ScenarioRunner::Place(const ScenarioAction& action) {
  ActionOutcome out;
  out.action = "place";
  VantorManager* manager = VantorManager::current.get();
  const Price price = PriceOf(action);
  const std::string kind = KindName(action);
  if (!manager || !price.templateObject) {
    out.detail = "refused: the colony has no " + kind + " to build";
    return out;
  }
  const Vec3 spot{action.x, 0, action.z};
  // Placing shows the buildable area; only then does it take part in the test.
  GameObject* area = nullptr;
  if (VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get())
    area = center->areaConnected.get();
  const bool areaWasShown = area && area->activeSelf();
  if (area) area->SetActive(true);
  const bool allowed = IsSpotAllowed(TouchedAtSpot(*price.templateObject, spot, action.rotation));
  if (area) area->SetActive(areaWasShown);
  if (!allowed) {
    out.detail = "refused: a " + kind + " may not stand at that spot";
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(1);
    return out;
  }
  if (manager->GetDataResource(price.paidIn) < price.amount) {
    out.detail = "refused: a " + kind + " costs " + std::to_string(price.amount) + " " +
                 std::string(NameOf(price.paidIn));
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(1);
    return out;
  }
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
  manager->SubResource(price.paidIn, price.amount);
  GameObject& made =
      runner_.scene().Instantiate(*price.templateObject, spot, Quat::Yaw(action.rotation), manager->parentBuilding.get());
  placed_[static_cast<size_t>(action.placement)] = Ref<GameObject>(&made);
  out.done = true;
  out.detail = "placed a " + kind;
  return out;
}

ActionOutcome ScenarioRunner::Recruit(const ScenarioAction& action) {
  ActionOutcome out;
  out.action = "recruit";
  VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  if (!center) {
    out.detail = "refused: the colony has no coordinate center";
    return out;
  }
  std::vector<VantorWorker*> before = AllWorkers(runner_.scene());
  for (int32_t i = 0; i < action.count; ++i) center->RecruitWorker();
  int32_t came = 0;
  for (VantorWorker* w : AllWorkers(runner_.scene())) {
    if (std::find(before.begin(), before.end(), w) != before.end()) continue;
    recruited_.emplace_back(w);
    ++came;
  }
  out.done = came == action.count;
  out.detail = "recruited " + std::to_string(came) + " of " + std::to_string(action.count);
  if (came < action.count) out.detail += " (short of CloudCredit or worker capacity)";
  return out;
}

// As the building panel's employ: the worker needs a home and no job, the building a free door.
ActionOutcome ScenarioRunner::Employ(const ScenarioAction& action) {
  ActionOutcome out;
  out.action = "employ";
  const auto workerIndex = static_cast<size_t>(action.worker);
  const auto placeIndex = static_cast<size_t>(action.placement);
  VantorWorker* worker = workerIndex < recruited_.size() ? recruited_[workerIndex].get() : nullptr;
  GameObject* placed = placeIndex < placed_.size() ? placed_[placeIndex].get() : nullptr;
  if (!worker) {
    out.detail = "refused: worker " + std::to_string(action.worker) + " was not recruited or is gone";
    return out;
  }
  if (!placed) {
    out.detail = "refused: building " + std::to_string(action.placement) + " was not placed or is gone";
    return out;
  }
  VantorIBuilding* building = placed->GetComponent<VantorIBuilding>();
  VantorIBuildingExtend* job = building ? building->GetExtend() : nullptr;
  if (!job) {
    out.detail = "refused: building " + std::to_string(action.placement) + " employs nobody";
    return out;
  }
  if (!worker->targetDoorRestArea) {
    out.detail = "refused: the worker has no home";
    return out;
  }
  if (worker->targetJob) {
    out.detail = "refused: the worker already has a job";
    return out;
  }
  if (!job->CheckSpaceWorkIsAvailable()) {
    out.detail = "refused: the colony has no room for more workers at work";
    return out;
  }
  VantorIJobDoor* door = job->GetAvailableDoor();
  if (!door) {
    out.detail = "refused: every door of the building is taken";
    if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(1);
    return out;
  }
  const auto& products = door->GetTargetResources();
  if (std::find(products.begin(), products.end(), action.product) == products.end()) {
    out.detail = "refused: the building does not make " + std::string(NameOf(action.product));
    return out;
  }
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
  door->SetActiveTargetResources(action.product);
  door->SetTargetWorker(worker);
  worker->targetJob = RefToInterface(door);
  out.done = true;
  out.detail = "employed " + worker->gameObject().name() + " at " + door->GetDoorName() + " for " +
               std::string(NameOf(action.product));
  return out;
}

}  // namespace vantor
