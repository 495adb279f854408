// The window's render preparation for large colonies: walking the scene's visuals into one
// instance list per (shape, material), culling what the camera cannot see and placing the world
// labels, as each frame does before it draws. The camera looks straight down from high enough to
// see the whole colony, so every object with a look is prepared (the worst a player's view can
// ask). Reported: nanoseconds per visible object, draw calls per frame (the kinds of shape and
// material in view, whatever the colony's size) and allocations per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

#include "app/ColonyRunner.h"
#include "core/VantorManager.h"
#include "desktop/RenderPrep.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Navigation.h"
#include "platform/Scene.h"
#include "platform/Visual.h"
#include "workers/VantorWorker.h"

#include "ColonyBlocks.h"
#include "CountingAllocator.h"

namespace vantor {
namespace {

class Silence : public AudioDevice {
 public:
  void Play(std::string_view, float, bool) override {}
  void Stop(std::string_view) override {}
};

struct Colony {
  int workers = 0;
  Silence silence;
  std::unique_ptr<ColonyRunner> runner;
};

std::unique_ptr<Colony> MakeColony(int workers) {
  auto colony = std::make_unique<Colony>();
  colony->workers = workers;
  RunnerOptions options;
  options.memoryFiles = true;
  options.audio = &colony->silence;
  colony->runner = std::make_unique<ColonyRunner>(options);
  ColonyRunner& runner = *colony->runner;
  if (!runner.error().empty() || !VantorManager::current || !VantorManager::current->workerTemplate) return nullptr;
  VantorManager& manager = *VantorManager::current;
  Scene& scene = runner.scene();
  scene.SetNavigation(std::make_unique<StraightLineNavigation>());
  std::vector<bench::ColonyBlock> made = bench::PlaceBlocks(scene, manager, workers, bench::kWholeChain);
  if (made.empty() || bench::PlaceSites(scene, manager, made) < 0) return nullptr;
  scene.Frame(ColonyRunner::kStep);
  bench::MoveWorkersIn(scene, manager, made, workers);
  // A few seconds of work: workers walk, carry and show their tools, sites show their stages.
  for (int step = 0; step < 250; ++step) runner.Step();
  return colony;
}

std::unique_ptr<Colony> kept;

Colony* ColonyOf(int workers) {
  if (kept && kept->workers == workers) return kept.get();
  kept.reset();
  kept = MakeColony(workers);
  return kept.get();
}

// Straight down over the middle of everything that has a look, high enough for all of it.
void LookAtEverything(Scene& scene, Camera& camera) {
  float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  float hi[2] = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Visual* v : scene.visuals().visuals()) {
    if (!v->gameObject().activeInHierarchy()) continue;
    const Vec3 p = v->gameObject().Position();
    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.z);
    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.z);
  }
  const float span = std::max(hi[0] - lo[0], hi[1] - lo[1]) + 40;
  // At 60 degrees of view the picture's height covers 1.15 times the height above the ground.
  const float height = span / (2 * std::tan(camera.fieldOfView * 0.5f * Quat::kDegToRad)) + 20;
  camera.farClip = height * 2;
  // The quality level's draw distance would cut the picture short of the ground from that height.
  Rendering& rendering = scene.platform().rendering;
  rendering.setup.drawDistance = std::max(rendering.setup.drawDistance, camera.farClip);
  // In the world, whatever rig the camera hangs from.
  camera.gameObject().SetPosition({(lo[0] + hi[0]) / 2, height, (lo[1] + hi[1]) / 2});
  camera.gameObject().SetRotation(Quat::Euler(90, 0, 0));
}

void RenderPrepFrame(benchmark::State& state) {
  Colony* colony = ColonyOf(static_cast<int>(state.range(0)));
  if (!colony) {
    state.SkipWithError("the colony could not be built");
    return;
  }
  Scene& scene = colony->runner->scene();
  Camera* camera = scene.mainCamera();
  if (!camera) {
    state.SkipWithError("the colony has no camera");
    return;
  }
  LookAtEverything(scene, *camera);
  const Rect viewport{0, 0, 1280, 720};
  RenderFrame frame;
  PrepareFrame(scene, *camera, viewport, frame);  // the lists reach their size once
  const uint64_t allocationsBefore = counting::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    PrepareFrame(scene, *camera, viewport, frame);
    benchmark::DoNotOptimize(frame.visible);
    ++frames;
  }
  const uint64_t allocations = counting::allocations.load() - allocationsBefore;
  state.counters["visible"] = frame.visible;
  state.counters["culled"] = frame.culled;
  state.counters["draw_calls"] = frame.DrawCalls();
  state.counters["labels"] = static_cast<double>(frame.labels.size());
  state.counters["per_visible"] = benchmark::Counter(static_cast<double>(frame.visible) * static_cast<double>(frames),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
}

BENCHMARK(RenderPrepFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace vantor
BENCHMARK_MAIN();
