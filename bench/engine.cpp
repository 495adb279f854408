// What the engine layer costs the colony before any game rule runs: the frame step per component,
// the trigger broad phase as the number of volumes grows, and a crowd of walkers on one spot
// against the same walkers spread out. All should grow linearly.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// About the least a worker or a site does in its frame step: read the frame time, touch a field.
class Ticker : public ComponentOf<Ticker> {
 public:
  float age = 0;
  void Update() override { age += scene().time().deltaTime; }
};

// Walks back and forth through a row of volumes, so contacts keep beginning and ending.
class Pacer : public ComponentOf<Pacer> {
 public:
  float baseX = 0;
  float phase = 0;
  float reach = 6.0f;  // metres either side of baseX
  void FixedUpdate() override {
    phase += scene().time().fixedDeltaTime;
    Vec3 p = gameObject().localPosition();
    p.x = baseX + reach * std::sin(phase);
    gameObject().SetLocalPosition(p);
  }
};

void FrameStepPerComponent(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessPlatform platform;
  Scene scene(platform);
  for (int i = 0; i < n; ++i) scene.CreateObject("ticker").AddComponent<Ticker>();
  for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60);  // started, buffers at their size
  for (auto _ : state) scene.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["per_component"] = benchmark::Counter(
      static_cast<double>(n) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `n` volumes of 2 m on a square grid 10 m apart; returns the grid's side.
int PlaceVolumes(Scene& scene, int n, bool triggers) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  for (int i = 0; i < n; ++i) {
    GameObject& volume = scene.CreateObject("volume");
    volume.SetLocalPosition({static_cast<float>(i % side) * 10, 0, static_cast<float>(i / side) * 10});
    auto& box = volume.AddComponent<BoxCollider>();
    box.SetTrigger(triggers);
    box.SetSize({2, 2, 2});
  }
  return side;
}

// `n` trigger volumes (doors, sites, work areas) on a square grid 10 m apart, the map growing with
// their number so that the density stays a colony's; one walker with a body for every four volumes.
void TriggerBroadPhase(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessPlatform platform;
  Scene scene(platform);
  const int side = PlaceVolumes(scene, n, true);
  for (int i = 0; i < n / 4; ++i) {
    GameObject& walker = scene.CreateObject("walker");
    const float x = static_cast<float>((i * 4) % side) * 10 + 5;
    walker.SetLocalPosition({x, 0, static_cast<float>((i * 4) / side) * 10});
    walker.AddComponent<Rigidbody>();
    walker.AddComponent<SphereCollider>();
    walker.AddComponent<Pacer>().baseX = x;
  }
  SceneSettings settings;
  for (int i = 0; i < 100; ++i) scene.Frame(settings.fixedDeltaTime);
  size_t contacts = 0;
  for (auto _ : state) {
    scene.Frame(settings.fixedDeltaTime);  // one fixed step: the walkers move, contacts are found
    contacts += scene.physics().ContactCount();
  }
  state.counters["volumes"] = n;
  state.counters["contacts_per_step"] =
      static_cast<double>(contacts) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["per_volume"] = benchmark::Counter(
      static_cast<double>(n) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `n` walkers with bodies and touch volumes, shuffling half a metre to and fro as recruits at the
// spawn point or a queue at a door do: spread 2 m apart (`where` 0), all on one spot at a door
// (1) or on one spot clear of the doors (2); one door volume for every ten walkers stands on the
// grid of the spread walkers. The walkers' layer does not touch itself (as the
// workers' does) unless `layered` is 0, the old cost: every pair in the crowd is a contact.
void CrowdOnOneSpot(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const int64_t where = state.range(1);
  const bool layered = state.range(2) != 0;
  constexpr uint8_t kWalkers = 1;
  HeadlessPlatform platform;
  Scene scene(platform);
  if (layered) scene.physics().SetLayersTouch(kWalkers, kWalkers, false);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const auto grid = [&](int i) { return Vec3{static_cast<float>(i % side) * 2, 0, static_cast<float>(i / side) * 2}; };
  const auto spot = [&](int i) { return where == 0 ? grid(i) : where == 1 ? grid(0) : Vec3{-10, 0, -10}; };
  for (int i = 0; i < n; i += 10) {
    GameObject& door = scene.CreateObject("door");
    door.SetLocalPosition(grid(i) + Vec3{0.5f, 0, 0});
    auto& box = door.AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetSize({2, 2.5f, 2});
  }
  for (int i = 0; i < n; ++i) {
    GameObject& walker = scene.CreateObject("walker");
    walker.SetLocalPosition(spot(i));
    walker.AddComponent<Rigidbody>();
    auto& touch = walker.AddComponent<SphereCollider>();
    touch.SetTrigger(true);
    touch.SetRadius(0.6f);
    touch.SetLayer(kWalkers);
    auto& pacer = walker.AddComponent<Pacer>();
    pacer.baseX = spot(i).x;
    pacer.reach = 0.5f;
    pacer.phase = static_cast<float>(i % 17);
  }
  SceneSettings settings;
  for (int i = 0; i < 10; ++i) scene.Frame(settings.fixedDeltaTime);
  size_t contacts = 0;
  for (auto _ : state) {
    scene.Frame(settings.fixedDeltaTime);
    contacts += scene.physics().ContactCount();
  }
  state.counters["walkers"] = n;
  state.counters["contacts_per_step"] =
      static_cast<double>(contacts) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["per_walker"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A tap: one ray from the camera's height down into `n` standing volumes, as the pointer does.
void TapRaycast(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  HeadlessPlatform platform;
  Scene scene(platform);
  const int side = PlaceVolumes(scene, n, false);
  SceneSettings settings;
  scene.Frame(settings.fixedDeltaTime);  // the volumes have been looked at once
  const float middle = static_cast<float>(side / 2) * 10;
  const Ray ray{{middle, 40, middle - 30}, Vec3{0, -40, 30}.Normalized()};
  int hits = 0;
  for (auto _ : state) hits += scene.physics().Raycast(ray, 200).has_value() ? 1 : 0;
  state.counters["hit"] = static_cast<double>(hits) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

BENCHMARK(FrameStepPerComponent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(TriggerBroadPhase)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// {walkers, where, layered}: the crowd against the same walkers spread out, and (at 1,000
// only: at 10,000 it would be fifty million contacts a step) the crowd whose walkers touch.
BENCHMARK(CrowdOnOneSpot)
    ->ArgNames({"walkers", "where", "layered"})
    ->Args({1000, 0, 1})
    ->Args({1000, 1, 1})
    ->Args({1000, 2, 1})
    ->Args({10000, 0, 1})
    ->Args({10000, 1, 1})
    ->Args({10000, 2, 1})
    ->Args({1000, 1, 0})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TapRaycast)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
