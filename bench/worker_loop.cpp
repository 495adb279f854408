// What a frame of the worker loop costs as the colony grows: every worker's state machine, every job
// door asking the dispatcher, every building's upkeep and site pruning, every site's presence step,
// the fixed steps with their trigger contacts, and the job cycles' timed routines. Walkers move in
// straight lines (the navigation mesh has its own benchmark) and nothing is drawn.
//
// The colony is made of blocks: two rest areas (four homes), a waremine with its three doors and
// three ore deposits in its work area. Three of a block's four workers mine, one rests at home.

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "app/ColonyRunner.h"
#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorDoorWaremine.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

#include "ColonyBlocks.h"
#include "CountingAllocator.h"

namespace vantor {
namespace {

struct Colony {
  std::unique_ptr<ColonyRunner> runner;
  int64_t objects = 0;  // workers, buildings, doors and sites
};

std::unique_ptr<Colony> MakeColony(int workers) {
  auto colony = std::make_unique<Colony>();
  RunnerOptions options;
  options.saveDir = "/tmp/vantor-bench";
  colony->runner = std::make_unique<ColonyRunner>(options);
  if (!colony->runner->error().empty()) return nullptr;
  Scene& scene = colony->runner->scene();
  scene.SetNavigation(std::make_unique<StraightLineNavigation>());
  VantorManager& manager = *VantorManager::current;
  manager.bonusMaxStorage = std::numeric_limits<int32_t>::max() / 2;  // deliveries never fill it
  manager.SetDataResource(TypeConsumable::RoastedCorn, 100000000);    // and nobody goes hungry
  GameObject* worker = manager.workerTemplate.get();
  GameObject* ore = scene.Find("Ore deposits") ? scene.Find("Ore deposits")->children().front() : nullptr;
  if (!worker || !ore) return nullptr;

  std::vector<bench::ColonyBlock> made = bench::PlaceBlocks(scene, manager, workers);
  for (const bench::ColonyBlock& block : made)
    for (int d = 0; d < 3; ++d) scene.Instantiate(*ore, block.center + Vec3{-6 + 6.0f * static_cast<float>(d), 0, 10}, {});
  colony->objects += static_cast<int64_t>(made.size()) * (3 + 4 + 3 + 3);  // buildings, homes, job doors, deposits
  scene.Frame(ColonyRunner::kStep);  // buildings take their numbers and names
  bench::MoveWorkersIn(scene, manager, made, workers);
  colony->objects += workers;
  // Half a game minute: everyone has walked to work and the job cycles are turning.
  for (int i = 0; i < 1500; ++i) colony->runner->Step();
  return colony;
}

void WorkerLoopFrame(benchmark::State& state) {
  const auto workers = static_cast<int>(state.range(0));
  std::unique_ptr<Colony> colony = MakeColony(workers);
  if (!colony) {
    state.SkipWithError("the colony could not be built");
    return;
  }
  const int32_t oreBefore = VantorManager::current->GetDataResource(TypeConsumable::AsdiumOre);
  const uint64_t allocationsBefore = counting::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    colony->runner->Step();
    ++frames;
  }
  const uint64_t allocations = counting::allocations.load() - allocationsBefore;
  state.counters["objects"] = static_cast<double>(colony->objects);
  state.counters["contacts"] = static_cast<double>(colony->runner->scene().physics().ContactCount());
  state.counters["colliders"] = static_cast<double>(colony->runner->scene().physics().ColliderCount());
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(colony->objects) * static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
  state.counters["ore_per_frame"] =
      static_cast<double>(VantorManager::current->GetDataResource(TypeConsumable::AsdiumOre) - oreBefore) /
      static_cast<double>(std::max<int64_t>(frames, 1));
}

BENCHMARK(WorkerLoopFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
