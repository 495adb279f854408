#include "buildings/VantorJobDoor.h"

#include "buildings/VantorJobBuilding.h"
#include "production/VantorRecipes.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorJobDoor::Update() {
  VantorWorker* worker = targetWorker.get();
  if (!worker) return;  // a free door need not look up its building
  VantorJobBuilding* building = OwningBuilding();
  if (!building) return;
  // Asked every frame while the door employs someone; the dispatcher decides from the worker's
  // flags whether anything is to be done.
  if (VantorRecipes* recipes = VantorRecipes::current.get()) recipes->LetsWorking(worker, targetResource, building);
}

VantorWorker* VantorJobDoor::GetTargetWorker() const { return targetWorker.get(); }

void VantorJobDoor::SetTargetWorker(VantorWorker* worker) { targetWorker = Ref<VantorWorker>(worker); }

GameObject* VantorJobDoor::GetDoor() const {
  // A door being torn down with its building counts as gone already.
  return gameObject().IsDestroyed() ? nullptr : &gameObject();
}

std::string VantorJobDoor::GetDoorName() const { return gameObject().name(); }

int32_t VantorJobDoor::GetTotalTargetResource() const {
  VantorJobBuilding* building = OwningBuilding();
  return building ? static_cast<int32_t>(building->allTargetResource.size()) : 0;
}

std::vector<TypeConsumable>& VantorJobDoor::GetTargetResources() {
  VantorJobBuilding* building = OwningBuilding();
  return building ? building->allTargetResource : noResources_;
}

TypeConsumable VantorJobDoor::GetActiveTargetResources() const { return targetResource; }

void VantorJobDoor::SetActiveTargetResources(TypeConsumable kind) { targetResource = kind; }

VantorIBuildingExtend* VantorJobDoor::GetJob() const { return OwningBuilding(); }

}  // namespace vantor
