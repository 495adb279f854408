#pragma once
// A colony small enough to read: the ledger with every resource, the open-door list, a recipe book
// with one record per product, and helpers that place a home, a worker and job buildings with one
// door each. Nothing of the shipped content is used, so the cases show their whole situation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/OrvBuildingController.h"
#include "buildings/VantorBuildingKitchen.h"
#include "buildings/VantorBuildingMinprod.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorDoorRestArea.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "platform/Animator.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "production/VantorRecipes.h"
#include "workers/VantorWorker.h"

namespace vantor::test {

inline VantorRecipeData Recipe(TypeConsumable product, std::vector<VantorMaterialRecipeData> materials = {}) {
  VantorRecipeData r;
  r.targetResource = product;
  r.dataMaterials = std::move(materials);
  return r;
}

inline VantorRecipeData Food(TypeConsumable product, int32_t health, int32_t energy, bool canEat = true) {
  VantorRecipeData r = Recipe(product);
  r.isFood = true;
  r.eatData = VantorEatData{health, energy, canEat};
  return r;
}

// What each product needs, as the shipped book has it.
inline std::vector<VantorRecipeData> SmallBook() {
  using C = TypeConsumable;
  return {Recipe(C::AsdiumOre),
          Recipe(C::Corn),
          Recipe(C::Grape),
          Recipe(C::RoastedCorn, {{C::Corn, 1}}),
          Recipe(C::Grits, {{C::Bowl, 1}, {C::Water, 1}, {C::Corn, 2}}),
          Recipe(C::Bowl, {{C::AsdiumOre, 1}}),
          Recipe(C::Barrel, {{C::AsdiumOre, 3}}),
          Recipe(C::Water, {{C::Barrel, 1}}),
          Recipe(C::CornOil, {{C::Barrel, 1}, {C::RoastedCorn, 5}}),
          Recipe(C::BlackOil, {{C::Barrel, 1}, {C::CornOil, 1}})};
}

class SmallColony : public ::testing::Test {
 public:
  SmallColony() {
    GameObject& m = scene->CreateObject("GameManager");
    auto& catalog = m.AddComponent<VantorConsumables>();
    for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) {
      VantorDataConsumable r;
      r.typeConsumable = static_cast<TypeConsumable>(k);
      r.inStorage = r.typeConsumable >= TypeConsumable::Trash;  // the currencies take no room
      catalog.consumables.push_back(r);
    }
    manager = &m.AddComponent<VantorManager>();
    manager->bonusMaxStorage = 100000;
    manager->maxStorage = 100000;
    homes = &m.AddComponent<OrvBuildingController>();
    GameObject& r = scene->CreateObject("Recipes");
    r.SetLocalPosition({-40, 0, -40});
    recipes = &r.AddComponent<VantorRecipes>();
    recipes->dataItemRecipes = SmallBook();
  }

  void Stock(TypeConsumable kind, int32_t amount) { manager->SetDataResource(kind, amount); }
  void StockEverything(int32_t amount) {
    for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) Stock(static_cast<TypeConsumable>(k), amount);
  }
  void FillStorage() {
    manager->bonusMaxStorage = 0;
    manager->maxStorage = 0;
  }

  GameObject& Object(const std::string& name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    o.SetPosition(at);
    return o;
  }
  // A trigger volume that a worker's body touches.
  static void Volume(GameObject& o, float size = 2) {
    auto& box = o.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({size, 2, size});
    box.SetCenter({0, 1, 0});
  }

  // A worker as the worker template makes it: a kinematic body with a trigger sphere, an agent
  // and an animator.
  VantorWorker& Worker(const std::string& name, Vec3 at) {
    GameObject& o = Object(name, at);
    o.AddComponent<Rigidbody>();
    auto& touch = o.AddComponent<SphereCollider>();
    touch.SetTrigger(true);
    touch.SetRadius(0.5f);
    touch.SetCenter({0, 1, 0});
    auto& agent = o.AddComponent<NavAgent>();
    agent.speed = 5;
    auto& anim = o.AddComponent<Animator>();
    auto& w = o.AddComponent<VantorWorker>();
    w.isBackup = true;  // keeps the name the test gave it
    w.agent = &agent;
    w.anim = &anim;
    return w;
  }

  VantorDoorRestArea& Home(const std::string& name, Vec3 at) {
    GameObject& o = Object(name, at);
    o.SetTag(VantorDoorRestArea::kOpenTag);
    Volume(o);
    return o.AddComponent<VantorDoorRestArea>();
  }

  template <class Building, class Door>
  Building& JobBuilding(const std::string& name, Vec3 at, Door*& door) {
    GameObject& b = Object(name, at);
    auto& building = b.template AddComponent<Building>();
    building.isBackup = true;  // keeps the names the test gave it
    GameObject& d = Object(name + " door", at + Vec3{0, 0, -3}, &b);
    Volume(d);
    door = &d.template AddComponent<Door>();
    door->targetBuilding = &building;
    building.allDoor.push_back(door);
    return building;
  }

  static void Employ(VantorWorker& worker, VantorIJobDoor& door) {
    door.SetTargetWorker(&worker);
    worker.targetJob = Ref<Component>(dynamic_cast<Component*>(&door)).As<VantorIJobDoor>();
  }

  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene->Frame(dt);
  }
  // Runs frames until `done` holds, at most `seconds` of game time; true when it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (done()) return true;
      scene->Frame(0.02f);
    }
    return done();
  }

  HeadlessPlatform platform;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(platform);
  VantorManager* manager = nullptr;
  VantorRecipes* recipes = nullptr;
  OrvBuildingController* homes = nullptr;
};

}  // namespace vantor::test
