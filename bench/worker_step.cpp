// What one worker's frame step costs, with its job door asking the dispatcher, in each leg of the
// job cycle: walking to the office, waiting at it while every site is taken (the dispatcher's
// search runs every frame), working at a site, and carrying the product back. Nothing moves and
// nothing touches (walking and contacts have their own benchmarks), so every frame is the same.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "CountingAllocator.h"

#include "buildings/OrvBuildingController.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorDoorWaremine.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "extensions/OrvAsdiumOre.h"
#include "platform/Animator.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "production/VantorRecipes.h"
#include "workers/VantorWorker.h"

namespace vantor {
namespace {

// Walkers keep their destinations and never move.
class StillNavigation : public NavigationService {
 public:
  void AddAgent(NavAgent&) override {}
  void RemoveAgent(NavAgent&) override {}
  void DestinationChanged(NavAgent&) override {}
  void Step(float) override {}
  void Rescan() override {}
};

enum class Leg { ToOffice, Waiting, Working, Back };

struct Colony {
  HeadlessPlatform platform;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(platform);
};

std::unique_ptr<Colony> MakeColony(int workers, Leg leg) {
  auto colony = std::make_unique<Colony>();
  Scene& scene = *colony->scene;
  scene.SetNavigation(std::make_unique<StillNavigation>());
  GameObject& m = scene.CreateObject("GameManager");
  auto& catalog = m.AddComponent<VantorConsumables>();
  for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) {
    catalog.consumables.emplace_back();
    catalog.consumables.back().typeConsumable = static_cast<TypeConsumable>(k);
    catalog.consumables.back().inStorage = k >= 4;
  }
  auto& manager = m.AddComponent<VantorManager>();
  manager.bonusMaxStorage = 1 << 30;
  m.AddComponent<OrvBuildingController>();
  auto& recipes = scene.CreateObject("Recipes").AddComponent<VantorRecipes>();
  VantorRecipeData ore;
  ore.targetResource = TypeConsumable::AsdiumOre;
  recipes.dataItemRecipes.push_back(ore);

  // A waremine with three doors and three ore deposits for every three workers.
  VantorBuildingWaremine* mine = nullptr;
  for (int w = 0; w < workers; ++w) {
    const float x = static_cast<float>(w % 100) * 10, z = static_cast<float>(w / 100) * 10;
    if (w % 3 == 0) {
      GameObject& b = scene.CreateObject("waremine");
      b.SetLocalPosition({x, 0, z});
      mine = &b.AddComponent<VantorBuildingWaremine>();
      mine->isBackup = true;
      for (int d = 0; d < 3; ++d) {
        GameObject& site = scene.CreateObject("ore");
        site.SetLocalPosition({x + static_cast<float>(d), 0, z + 5});
        site.AddComponent<OrvAsdiumOre>().energyConsume = 5;
        mine->allAsdiumOre.push_back(&site);
      }
    }
    GameObject& d = scene.CreateObject("door" + std::to_string(w), &mine->gameObject());
    auto& door = d.AddComponent<VantorDoorWaremine>();
    door.targetBuilding = mine;
    mine->allDoor.push_back(&door);
    GameObject& h = scene.CreateObject("home" + std::to_string(w));
    auto& home = h.AddComponent<VantorDoorRestArea>();

    GameObject& o = scene.CreateObject("worker" + std::to_string(w));
    o.SetLocalPosition({x, 0, z - 5});
    auto& agent = o.AddComponent<NavAgent>();
    auto& anim = o.AddComponent<Animator>();
    auto& worker = o.AddComponent<VantorWorker>();
    worker.isBackup = true;
    worker.agent = &agent;
    worker.anim = &anim;
    for (Ref<GameObject>* part : {&worker.part_ResourceAsdiumOre, &worker.part_ResourceCorn, &worker.part_ResourceBarrel,
                                  &worker.part_ForgeHammer, &worker.part_ForgeAsdiumOre, &worker.part_ResourceGrits}) {
      GameObject& p = scene.CreateObject("part", &o);
      p.SetActive(false);
      *part = &p;
    }
    home.targetWorker = &worker;
    worker.targetDoorRestArea = &home;
    door.SetTargetWorker(&worker);
    worker.targetJob = Ref<VantorDoorWaremine>(&door);
    switch (leg) {
      case Leg::ToOffice: break;
      case Leg::Waiting:  // every ore is taken by someone else
        worker.job_Ready = true;
        worker._inOffice = true;
        break;
      case Leg::Working: worker.job_Ready = worker.job_Working = true; break;
      case Leg::Back:
        worker.job_Finished = true;
        worker.job_TargetResource = TypeConsumable::AsdiumOre;
        break;
    }
  }
  scene.Frame(0.02f);  // first frames: registrations and names
  if (leg == Leg::Waiting || leg == Leg::Working) {
    // Every deposit is held: by the worker of its door when working, by a stranger when waiting.
    GameObject& stranger = scene.CreateObject("stranger");
    auto& other = stranger.AddComponent<VantorWorker>();
    other.SetEnabled(false);
    for (const Ref<VantorWorker>& w : manager.workers) {
      VantorWorker* worker = w.get();
      if (!worker || worker == &other) continue;
      auto* door = dynamic_cast<VantorDoorWaremine*>(worker->targetJob.get());
      auto* building = door->targetBuilding.get();
      for (size_t i = 0; i < building->allDoor.size(); ++i) {
        if (building->allDoor[i].get() != door) continue;
        auto* site = building->allAsdiumOre[i]->GetComponent<OrvAsdiumOre>();
        site->targetWorker = leg == Leg::Working ? worker : &other;
        site->_isUsed = true;  // the job's wait is under way
        if (leg == Leg::Working) worker->targetJobPlace = Ref<OrvAsdiumOre>(site);
      }
    }
  }
  for (int i = 0; i < 10; ++i) scene.Frame(0.02f);
  return colony;
}

void WorkerStep(benchmark::State& state) {
  const auto workers = static_cast<int>(state.range(0));
  const auto leg = static_cast<Leg>(state.range(1));
  std::unique_ptr<Colony> colony = MakeColony(workers, leg);
  const uint64_t before = counting::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    colony->scene->Frame(0.02f);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(counting::allocations.load() - before) / static_cast<double>(frames);
  state.counters["per_worker"] = benchmark::Counter(static_cast<double>(workers) * static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(WorkerStep)
    ->ArgNames({"workers", "leg"})
    ->ArgsProduct({{100, 1000, 10000}, {static_cast<int>(Leg::ToOffice), static_cast<int>(Leg::Waiting),
                                        static_cast<int>(Leg::Working), static_cast<int>(Leg::Back)}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
