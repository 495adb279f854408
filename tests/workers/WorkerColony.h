#pragma once
// A worker made from the real worker template in a small colony: one rest-area door, a waremine
// with one door, and ore deposits. Everything walks on the straight-line navigation.

#include "buildings/VantorDoorWaremine.h"
#include "content/WorkerTemplate.h"
#include "extensions/OrvAsdiumOre.h"
#include "production/SmallColony.h"

namespace vantor::test {

class WorkerColony : public SmallColony {
 public:
  WorkerColony() {
    recipes->dataItemRecipes = SmallBook();
    recipes->dataItemRecipes.push_back(Food(TypeConsumable::RoastedCorn, 2, 40));
    workerTemplate = &BuildWorkerTemplate(*scene, WorkerTemplateData{});
    home = &Home("door1-restarea1", {20, 0, 0});
    waremine = &JobBuilding<VantorBuildingWaremine>("waremine", {0, 0, 30}, door);
  }

  VantorWorker& Recruit(const std::string& name, Vec3 at) {
    GameObject& o = scene->Instantiate(*workerTemplate, at, Quat{});
    o.SetName(name);
    auto& w = *o.GetComponent<VantorWorker>();
    w.isBackup = true;  // keeps the name given here
    return w;
  }

  OrvAsdiumOre& Ore(Vec3 at, int32_t energy = 10, int32_t seconds = 2) {
    GameObject& o = Object("ore", at);
    Volume(o);
    auto& ore = o.AddComponent<OrvAsdiumOre>();
    ore.energyConsume = energy;
    ore.timeWorking = seconds;
    waremine->allAsdiumOre.push_back(&o);
    return ore;
  }

  // A worker that lives at the home door and works at the waremine door.
  VantorWorker& Employed(const std::string& name, Vec3 at) {
    VantorWorker& w = Recruit(name, at);
    home->targetWorker = &w;
    w.targetDoorRestArea = home;
    Employ(w, *door);
    return w;
  }

  static bool Shown(const Ref<GameObject>& part) { return part && part->activeSelf(); }

  GameObject* workerTemplate = nullptr;
  VantorDoorRestArea* home = nullptr;
  VantorBuildingWaremine* waremine = nullptr;
  VantorDoorWaremine* door = nullptr;
};

}  // namespace vantor::test
