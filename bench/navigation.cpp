// Walkers on the navigation mesh of a full-size colony: 400 x 400 m of ground with 200 buildings.
//
//   WalkFrame/N      one frame of N walkers on their way (those that stop get a new destination,
//                    as workers do); 1 and 14 walkers show that a frame costs what its walkers
//                    cost, not what the map's size costs
//   RetargetFrame/N  a tenth of the walkers sent somewhere else, and the frames until the last of
//                    their paths is served; `extra_ms` is what those frames cost beyond as many
//                    ordinary frames (thread CPU time, so that other programs on the core do not
//                    count), `first_ms` the same for the first of them alone, `frames` and `wait_s`
//                    how long (frames, and game seconds at 50 frames a second) the last walker
//                    kept its old way
//   Rescan           placing one building and the rescan that follows, with 1000 walkers about
//   FullBuild        the whole mesh built from nothing, which a rescan avoids
//
// Run on one core: taskset -c 0 build/bench/vantor_bench_navigation

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/GameObject.h"
#include "platform/HeadlessPlatform.h"
#include "platform/NavGeometry.h"
#include "platform/Navigation.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

constexpr float kFrame = 0.02f;
constexpr float kHalfMap = 200.0f;
constexpr int kBuildings = 200;

struct Spot {
  Vec3 at;
  Vec3 size;
  float yaw;
};

class BenchColony {
 public:
  explicit BenchColony(int walkers) {
    scene.CreateObject("ground").AddComponent<NavSurface>().size = {2 * kHalfMap, 0, 2 * kHalfMap};
    for (int placed = 0; placed < kBuildings;) {
      Spot s = RandomSpot();
      if (!Free(s)) continue;
      GameObject& o = scene.CreateObject("building");
      o.SetPosition(s.at);
      o.SetRotation(Quat::Yaw(s.yaw));
      o.AddComponent<NavObstacle>().size = s.size;
      spots_.push_back(s);
      ++placed;
    }
    auto service = std::make_unique<NavMeshNavigation>(scene);
    nav = service.get();
    scene.SetNavigation(std::move(service));
    for (int i = 0; i < walkers; ++i) {
      GameObject& o = scene.CreateObject("walker");
      o.SetPosition(RandomWalkable());
      auto& a = o.AddComponent<NavAgent>();
      a.SetDestination(RandomWalkable());
      agents.push_back(&a);
    }
    // Every first path found, and walking.
    for (int f = 0; f < 20000 && nav->PendingPaths() > 0; ++f) Frame();
    for (int f = 0; f < 50; ++f) Frame();
  }

  void Frame() {
    for (NavAgent* a : agents)
      if (!nav->IsWalking(*a)) a->SetDestination(RandomWalkable());
    scene.Frame(kFrame);
  }

  Vec3 RandomWalkable() { return RandomWalkableNear({}, kHalfMap); }

  // Within `within` metres of `around` along each axis, on the map.
  Vec3 RandomWalkableNear(Vec3 around, float within) {
    float x0 = std::max(-kHalfMap, around.x - within), x1 = std::min(kHalfMap, around.x + within);
    float z0 = std::max(-kHalfMap, around.z - within), z1 = std::min(kHalfMap, around.z + within);
    for (;;) {
      Vec3 p{random.Range(x0, x1), 0, random.Range(z0, z1)};
      if (nav->IsWalkable(p)) return p;
    }
  }

  // A place for one more building that keeps a street's width from the others.
  Spot FreeSpot() {
    for (;;) {
      Spot s = RandomSpot();
      if (Free(s)) return s;
    }
  }

  HeadlessPlatform platform;
  Scene scene{platform};
  NavMeshNavigation* nav = nullptr;
  Random random{20240611};
  std::vector<NavAgent*> agents;

 private:
  Spot RandomSpot() {
    Spot s;
    s.at = {random.Range(-kHalfMap + 15, kHalfMap - 15), 0, random.Range(-kHalfMap + 15, kHalfMap - 15)};
    s.size = {random.Range(6.0f, 14.0f), 4, random.Range(6.0f, 14.0f)};
    // Most buildings stand square to the map; some are turned.
    s.yaw = random.Value() < 0.7f ? 90.0f * static_cast<float>(random.Range(0, 4)) : random.Range(0.0f, 180.0f);
    return s;
  }

  bool Free(const Spot& s) const {
    float r = 0.5f * std::hypot(s.size.x, s.size.z);
    for (const Spot& o : spots_) {
      float ro = 0.5f * std::hypot(o.size.x, o.size.z);
      if (std::hypot(s.at.x - o.at.x, s.at.z - o.at.z) < r + ro + 4.0f) return false;
    }
    return true;
  }

  std::vector<Spot> spots_;
};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

BenchColony& ColonyWith(int walkers) {
  static std::map<int, std::unique_ptr<BenchColony>> colonies;
  auto& c = colonies[walkers];
  if (!c) c = std::make_unique<BenchColony>(walkers);
  return *c;
}

void WalkFrame(benchmark::State& state) {
  BenchColony& colony = ColonyWith(static_cast<int>(state.range(0)));
  for (auto _ : state) colony.Frame();
  state.counters["pending"] = static_cast<double>(colony.nav->PendingPaths());
}
BENCHMARK(WalkFrame)->Arg(1)->Arg(14)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void RetargetFrame(benchmark::State& state) {
  BenchColony& colony = ColonyWith(static_cast<int>(state.range(0)));
  const size_t n = colony.agents.size();
  size_t next = 0;
  double ordinary = 0, first = 0, serving = 0;
  int64_t frames = 0, longest = 0;
  for (auto _ : state) {
    // The last re-targeting's paths all served, then one ordinary frame to compare with.
    for (int f = 0; f < 5000 && colony.nav->PendingPaths() > 0; ++f) colony.Frame();
    double t0 = ThreadSeconds();
    colony.Frame();
    double t1 = ThreadSeconds();
    // Each to somewhere else near where it was going, as a worker sent to another site of its
    // building is: sending walkers across the map over and over would draw them all into the
    // middle of it, and the frames would measure that crowd instead.
    for (size_t k = 0; k < n / 10; ++k, next = (next + 1) % n) {
      NavAgent& a = *colony.agents[next];
      a.SetDestination(colony.RandomWalkableNear(a.destination(), 30));
    }
    double t2 = ThreadSeconds();
    colony.Frame();
    double t3 = ThreadSeconds();
    int64_t served = 1;
    for (; served < 5000 && colony.nav->PendingPaths() > 0; ++served) colony.Frame();
    double t4 = ThreadSeconds();
    ordinary += t1 - t0;
    first += t3 - t2;
    serving += t4 - t2;
    frames += served;
    longest = std::max(longest, served);
    state.SetIterationTime(t4 - t2);
  }
  const double rounds = static_cast<double>(state.iterations());
  const double perFrame = ordinary / rounds;
  state.counters["extra_ms"] = 1e3 * (serving - perFrame * static_cast<double>(frames)) / rounds;
  state.counters["first_ms"] = 1e3 * (first - ordinary) / rounds;
  state.counters["frames"] = static_cast<double>(frames) / rounds;
  state.counters["wait_s"] = static_cast<double>(frames) / rounds * kFrame;
  state.counters["longest_s"] = static_cast<double>(longest) * kFrame;
}
BENCHMARK(RetargetFrame)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

void Rescan(benchmark::State& state) {
  BenchColony& colony = ColonyWith(1000);
  int tiles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Spot s = colony.FreeSpot();
    state.ResumeTiming();
    GameObject& o = colony.scene.CreateObject("new building");
    o.SetPosition(s.at);
    o.SetRotation(Quat::Yaw(s.yaw));
    o.AddComponent<NavObstacle>().size = s.size;
    colony.scene.navigation().Rescan();
    state.PauseTiming();
    tiles += colony.nav->mesh().tilesRebuiltLastUpdate();
    // Taken down again, so that every round places its building on the same colony.
    colony.scene.Destroy(o);
    colony.Frame();
    colony.Frame();
    state.ResumeTiming();
  }
  state.counters["tiles"] = benchmark::Counter(tiles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(Rescan)->Unit(benchmark::kMillisecond);

// For comparison with Rescan: the whole mesh of the same colony built from nothing.
void FullBuild(benchmark::State& state) {
  BenchColony& colony = ColonyWith(1000);
  for (auto _ : state) {
    NavMeshNavigation fresh(colony.scene);
    benchmark::DoNotOptimize(fresh.mesh().mesh());
  }
}
BENCHMARK(FullBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
