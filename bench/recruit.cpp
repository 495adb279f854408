// A crowd recruited at the coordinate center in one frame (as one scenario action does), then the
// frame that lists the newcomers on the center's homeless rows (and in which the crowd, standing on
// the spawn point, has its first contacts). Recruits per second, and the rows that the frame ends
// with: one per recruit, none left over from a rebuild per recruit.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "app/ColonyRunner.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"

namespace vantor {
namespace {

void RecruitCrowd(benchmark::State& state) {
  const auto crowd = static_cast<int32_t>(state.range(0));
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RunnerOptions options;
    options.memoryFiles = true;
    auto runner = std::make_unique<ColonyRunner>(options);
    runner->Step();  // the colony restores nothing and the center has its first frame
    VantorManager& manager = *VantorManager::current;
    VantorBuildingCoordinateCenter& center = *VantorBuildingCoordinateCenter::current;
    manager.maxWorker = crowd;  // room for the crowd until the next fixed step
    manager.SetDataResource(TypeConsumable::CloudCredit, crowd * center.workerPrice);
    state.ResumeTiming();

    for (int32_t i = 0; i < crowd; ++i) center.RecruitWorker();
    runner->Step();

    state.PauseTiming();
    rows = center.parentItemContent ? center.parentItemContent->children().size() : 0;
    runner.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * crowd);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(RecruitCrowd)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
