// Saving and restoring a whole colony on the colony scene, end to end: the save walks every
// registered site, building and worker into the save record and writes the file; the restore reads
// the file and makes every site, building and worker again from its template, names the buildings
// and doors, binds each worker to its doors by name, and lets the new objects take their first
// frame (registration). Files are in memory; walkers use straight-line navigation (the mesh's
// rebuilds have a benchmark of their own).
//
// The colony is made of the benchmarks' blocks (ColonyBlocks.h), each with a corn field beside it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ColonyRunner.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"

#include "ColonyBlocks.h"

namespace vantor {
namespace {

std::unique_ptr<ColonyRunner> Runner() {
  RunnerOptions options;
  options.memoryFiles = true;
  auto runner = std::make_unique<ColonyRunner>(options);
  if (!runner->error().empty()) return nullptr;
  runner->scene().SetNavigation(std::make_unique<StraightLineNavigation>());
  return runner;
}

std::string SavePath(ColonyRunner& runner) { return runner.platform().headlessDevice.dataPath + "/data.vantor"; }

std::unique_ptr<ColonyRunner> MakeColony(int workers) {
  std::unique_ptr<ColonyRunner> runner = Runner();
  if (!runner) return nullptr;
  Scene& scene = runner->scene();
  VantorManager& manager = *VantorManager::current;
  GameObject* field = manager.GetObject(TypeExtension::CornField);
  if (!field) return nullptr;
  std::vector<bench::ColonyBlock> made = bench::PlaceBlocks(scene, manager, workers);
  if (made.empty()) return nullptr;
  for (const bench::ColonyBlock& block : made)
    scene.Instantiate(*field, block.center + Vec3{0, 0, 12}, {}, manager.parentBuilding.get());
  runner->Step();  // buildings and sites take their numbers and names
  bench::MoveWorkersIn(scene, manager, made, workers);
  for (int i = 0; i < 10; ++i) runner->Step();  // the workers register
  return runner;
}

struct Counts {
  size_t workers, buildings, extensions;
};

Counts CountsNow() {
  const VantorManager& m = *VantorManager::current;
  return {m.workers.size(), m.buildings.size(), m.extensions.size()};
}

void SaveColony(benchmark::State& state) {
  std::unique_ptr<ColonyRunner> colony = MakeColony(static_cast<int>(state.range(0)));
  if (!colony) {
    state.SkipWithError("the colony could not be built");
    return;
  }
  VantorManager& manager = *VantorManager::current;
  for (auto _ : state) manager.SaveGameData();
  const Counts c = CountsNow();
  auto bytes = colony->platform().memoryFiles.files.find(SavePath(*colony));
  state.counters["workers"] = static_cast<double>(c.workers);
  state.counters["buildings"] = static_cast<double>(c.buildings);
  state.counters["extensions"] = static_cast<double>(c.extensions);
  state.counters["file_bytes"] = bytes == colony->platform().memoryFiles.files.end() ? 0 : static_cast<double>(bytes->second.size());
}

void RestoreColony(benchmark::State& state) {
  const auto workers = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> save;
  Counts saved{};
  {
    std::unique_ptr<ColonyRunner> colony = MakeColony(static_cast<int>(workers));
    if (!colony) {
      state.SkipWithError("the colony could not be built");
      return;
    }
    saved = CountsNow();
    VantorManager::current->SaveGameData();
    save = colony->platform().memoryFiles.files[SavePath(*colony)];
  }
  Counts restored{};
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<ColonyRunner> runner = Runner();
    if (!runner) {
      state.SkipWithError("the colony scene could not be built");
      return;
    }
    runner->platform().memoryFiles.files[SavePath(*runner)] = save;
    state.ResumeTiming();
    runner->scene().Frame(0);  // the manager's first frame: the restore
    runner->scene().Frame(0);  // the restored objects' first frame: they register
    state.PauseTiming();
    restored = CountsNow();
    runner.reset();
    state.ResumeTiming();
  }
  if (restored.workers != saved.workers || restored.buildings != saved.buildings ||
      restored.extensions != saved.extensions)
    state.SkipWithError("the restored colony is not the saved one");
  state.counters["workers"] = static_cast<double>(restored.workers);
  state.counters["buildings"] = static_cast<double>(restored.buildings);
  state.counters["extensions"] = static_cast<double>(restored.extensions);
  state.counters["file_bytes"] = static_cast<double>(save.size());
}

BENCHMARK(SaveColony)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RestoreColony)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
