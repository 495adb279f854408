// Walkers on the navigation mesh of a full-size colony: 400 x 400 m of ground with 200 buildings.
//
//   WalkFrame/N      one frame of N walkers on their way (those that stop get a new destination,
//                    as workers do); 1 and 14 walkers show that a frame costs what its walkers
//                    cost, not what the map's size costs
// Frames are timed in thread CPU time, so that other programs on the core do not count.
//   RetargetFrame/N  a tenth of the walkers sent somewhere else, and the frames until the last of
//                    their paths is served; `extra_ms` is what those frames cost beyond as many
//                    ordinary frames, `first_ms` the same for the first of them alone, `frames` and `wait_s`
//                    how long (frames, and game seconds at 50 frames a second) the last walker
//                    kept its old way
//   Rescan           placing one building and the rescan that follows, with 1000 walkers about
//   FullBuild        the whole mesh built from nothing, which a rescan avoids
//   Crowd            1,000 walkers kept in a 100 x 100 m part of the map, each sent elsewhere in it
//                    when it stops, over 1,000 frames: the time per frame, `overlaps` (pairs of
//                    walkers closer than their two radii, per frame), `closest_m` (the nearest any
//                    walker's centre came to a footprint) and `under_0.3` (the share of walker
//                    frames nearer than 0.3 m to one)
//   DetourCrowd*     the same crowd, and the open map's 1,000 walkers, moved by stock DetourCrowd
//                    on the same mesh, for comparison: flags 0 (straight along the corridor),
//                    separation alone, and everything (anticipated turns, obstacle avoidance,
//                    separation, path optimisation)
//
// Run on one core: taskset -c 0 build/bench/vantor_bench_navigation

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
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
constexpr float kCrowdHalf = 50.0f;  // the crowded part of the map: [-50, 50] along each axis
constexpr int kCrowdWalkers = 1000;
constexpr int kCrowdFrames = 1000;

struct Spot {
  Vec3 at;
  Vec3 size;
  float yaw;
};

class BenchColony {
 public:
  // Walkers start and go within `part` metres of the map's middle along each axis.
  explicit BenchColony(int walkers, float part = kHalfMap) : part_(part) {
    scene.CreateObject("ground").AddComponent<NavSurface>().size = {2 * kHalfMap, 0, 2 * kHalfMap};
    for (int placed = 0; placed < kBuildings;) {
      Spot s = RandomSpot();
      if (!Free(s)) continue;
      GameObject& o = scene.CreateObject("building");
      o.SetPosition(s.at);
      o.SetRotation(Quat::Yaw(s.yaw));
      auto& ob = o.AddComponent<NavObstacle>();
      ob.size = s.size;
      footprints.push_back(ob.WorldBox());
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

  Vec3 RandomWalkable() { return RandomWalkableNear({}, part_); }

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
  std::vector<NavBox> footprints;

 private:
  float part_;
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
  // Small colonies take their frames in batches: reading the thread's clock costs about a frame.
  const int batch = state.range(0) < 100 ? 100 : 1;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    for (int f = 0; f < batch; ++f) colony.Frame();
    state.SetIterationTime((ThreadSeconds() - t0) / batch);
  }
  state.counters["pending"] = static_cast<double>(colony.nav->PendingPaths());
}
BENCHMARK(WalkFrame)->Arg(1)->Arg(14)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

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


// --- the crowd, and stock DetourCrowd beside it

// What a crowd's frames show: pairs of walkers that overlap, and how near walkers come to footprints.
class CrowdProbe {
 public:
  explicit CrowdProbe(const std::vector<NavBox>& footprints) : footprints_(footprints) {
    for (const NavBox& b : footprints_) reach_.push_back(std::hypot(b.halfExtents.x, b.halfExtents.z));
  }

  // One frame's walker centres (all walkers of radius `radius`).
  void Sample(const std::vector<Vec3>& at, float radius) {
    order_.resize(at.size());
    for (size_t i = 0; i < at.size(); ++i) order_[i] = static_cast<uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return at[a].x < at[b].x; });
    const float reach = 2 * radius;
    for (size_t a = 0; a < order_.size(); ++a) {
      const Vec3& p = at[order_[a]];
      for (size_t b = a + 1; b < order_.size() && at[order_[b]].x - p.x < reach; ++b) {
        const Vec3& q = at[order_[b]];
        const float d = std::hypot(q.x - p.x, q.z - p.z);
        overlaps += d < reach - 1e-3f;
        deep += d < reach - 0.05f;
      }
      float nearest = 1e9f;
      for (size_t k = 0; k < footprints_.size(); ++k) {
        const NavBox& f = footprints_[k];
        if (std::fabs(p.x - f.center.x) > reach_[k] + 1 || std::fabs(p.z - f.center.z) > reach_[k] + 1) continue;
        nearest = std::min(nearest, f.DistanceXZ(p));
      }
      closest = std::min(closest, nearest);
      near += nearest < 0.3f;
      ++samples;
    }
    ++frames;
  }

  void Report(benchmark::State& state) const {
    state.counters["overlaps"] = static_cast<double>(overlaps) / static_cast<double>(frames);
    state.counters["deep"] = static_cast<double>(deep) / static_cast<double>(frames);
    state.counters["closest_m"] = closest;
    state.counters["under_0.3"] = static_cast<double>(near) / static_cast<double>(samples);
  }

  int64_t frames = 0, overlaps = 0, deep = 0, samples = 0, near = 0;
  float closest = 1e9f;

 private:
  const std::vector<NavBox>& footprints_;
  std::vector<float> reach_;
  std::vector<uint32_t> order_;
};

BenchColony& CrowdColony() {
  static std::unique_ptr<BenchColony> colony;
  if (!colony) colony = std::make_unique<BenchColony>(kCrowdWalkers, kCrowdHalf);
  return *colony;
}

void Crowd(benchmark::State& state) {
  BenchColony& colony = CrowdColony();
  CrowdProbe probe(colony.footprints);
  std::vector<Vec3> at(colony.agents.size());
  double spent = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    colony.Frame();
    double t1 = ThreadSeconds();
    spent += t1 - t0;
    state.SetIterationTime(t1 - t0);
    for (size_t i = 0; i < at.size(); ++i) at[i] = colony.agents[i]->gameObject().Position();
    probe.Sample(at, colony.agents[0]->radius);
  }
  probe.Report(state);
}
BENCHMARK(Crowd)->Iterations(kCrowdFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Stock DetourCrowd on the colony's mesh: as many walkers, started where that colony's walkers
// stand, each sent to a random spot of the same ground whenever it has stopped.
class StockCrowd {
 public:
  StockCrowd(BenchColony& colony, unsigned char flags) : colony_(colony) {
    const auto n = static_cast<int>(colony.agents.size());
    crowd_->init(n, 0.5f, const_cast<dtNavMesh*>(colony.nav->mesh().mesh()));
    query_->init(colony.nav->mesh().mesh(), 2048);
    dtCrowdAgentParams p{};
    const NavAgent& model = *colony.agents[0];
    p.radius = model.radius;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = model.speed;
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2.0f;
    p.updateFlags = flags;
    for (NavAgent* a : colony.agents) {
      Vec3 at = a->gameObject().Position();
      const float pos[3] = {at.x, at.y, at.z};
      int idx = crowd_->addAgent(pos, &p);
      targets_.push_back({});
      still_.push_back(0);
      Send(idx, a->destination());
    }
  }
  ~StockCrowd() {
    dtFreeCrowd(crowd_);
    dtFreeNavMeshQuery(query_);
  }
  StockCrowd(const StockCrowd&) = delete;
  StockCrowd& operator=(const StockCrowd&) = delete;

  void Frame() {
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      const dtCrowdAgent* a = crowd_->getAgent(i);
      const float dx = a->npos[0] - targets_[static_cast<size_t>(i)].x, dz = a->npos[2] - targets_[static_cast<size_t>(i)].z;
      // Stopped: there, refused, or all but still for a second (pressing into a crowd at its
      // destination, where the colony's walkers would have joined the crowd).
      float& still = still_[static_cast<size_t>(i)];
      still = a->vel[0] * a->vel[0] + a->vel[2] * a->vel[2] < 0.1f * 0.1f ? still + kFrame : 0.0f;
      const bool stopped = dx * dx + dz * dz < 0.3f * 0.3f || a->targetState == DT_CROWDAGENT_TARGET_FAILED || still > 1.0f;
      if (stopped) {
        still = 0;
        Send(i, colony_.RandomWalkable());
      }
    }
    crowd_->update(kFrame, nullptr);
  }

  void Positions(std::vector<Vec3>& at) {
    at.resize(static_cast<size_t>(crowd_->getAgentCount()));
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
      const float* p = crowd_->getAgent(i)->npos;
      at[static_cast<size_t>(i)] = {p[0], p[1], p[2]};
    }
  }

 private:
  void Send(int idx, Vec3 to) {
    const float pos[3] = {to.x, to.y, to.z};
    float nearest[3];
    dtPolyRef ref = 0;
    query_->findNearestPoly(pos, crowd_->getQueryHalfExtents(), crowd_->getFilter(0), &ref, nearest);
    targets_[static_cast<size_t>(idx)] = {nearest[0], nearest[1], nearest[2]};
    crowd_->requestMoveTarget(idx, ref, nearest);
  }

  BenchColony& colony_;
  dtCrowd* crowd_ = dtAllocCrowd();
  dtNavMeshQuery* query_ = dtAllocNavMeshQuery();
  std::vector<Vec3> targets_;
  std::vector<float> still_;  // seconds each agent has been all but still
};

constexpr unsigned char kEverything = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                                      DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

void RunStock(benchmark::State& state, BenchColony& colony) {
  StockCrowd stock(colony, static_cast<unsigned char>(state.range(0)));
  // Every first path found, and walking, as the colony's own walkers were.
  for (int f = 0; f < 100; ++f) stock.Frame();
  CrowdProbe probe(colony.footprints);
  std::vector<Vec3> at;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    stock.Frame();
    double t1 = ThreadSeconds();
    state.SetIterationTime(t1 - t0);
    stock.Positions(at);
    probe.Sample(at, colony.agents[0]->radius);
  }
  probe.Report(state);
}

void DetourCrowdCrowd(benchmark::State& state) { RunStock(state, CrowdColony()); }
BENCHMARK(DetourCrowdCrowd)->Arg(0)->Arg(DT_CROWD_SEPARATION)->Arg(kEverything)->Iterations(kCrowdFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

void DetourCrowdWalkFrame(benchmark::State& state) { RunStock(state, ColonyWith(1000)); }
BENCHMARK(DetourCrowdWalkFrame)->Arg(0)->Arg(DT_CROWD_SEPARATION)->Arg(kEverything)->Iterations(kCrowdFrames)
    ->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
