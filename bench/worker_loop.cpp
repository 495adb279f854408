// The engine's stress test: a colony no player can build, to see what a frame of the worker loop
// costs per object as the colony grows far past the buildable area (the game a player has, the
// largest colony the area holds, is colony.cpp). It stands off the map, outside the buildable area,
// its ledger never runs short and its storage never fills.
//
// What a frame of the worker loop costs as the colony grows: every worker's state machine, every job
// door asking the dispatcher, every building's upkeep and site pruning, every site's presence and
// machine step, the fixed steps with their trigger contacts, and the job cycles' timed routines.
// Walkers move in straight lines (the navigation mesh has its own benchmark); nothing is drawn or
// heard.
//
// The colony is made of blocks (ColonyBlocks.h): two rest areas (four homes) and a job building
// whose work area holds the sites its doors' products are made at. Five kinds of block take turns:
// miners at three ore deposits; two corn growers and a vine grower at two corn fields and a
// vineyard, picking the corn and grapes that ripen; a roaster and a grits cook at two campfires; a
// minprod making bowls, water and corn oil at an anvil, a cactus and a minpress; a minprod making
// barrels, black oil and corn oil at an anvil, a pumpjack and a minpress. Every size so has busy
// sites of every kind. Three of a block's four workers are employed (two at a kitchen), the rest
// stay at home. The ledger holds stock enough that no job waits for its materials, and the storage
// never fills.
//
// The blocks' workers move in over the first 20 game seconds, so that the blocks' job cycles do not
// run in step, and the colony runs two and a half game minutes before a frame is measured: every
// site has gone through its cycle once, and a steady frame allocates nothing.
//
// Counters: objects (workers, buildings, doors, and sites: extensions, their corn and grape job
// places, ore deposits), per_object (frame time per object), allocs_per_frame, contacts and
// colliders, employed (workers with a job door) and working (those at work at a site as the
// measuring ends), ore_per_frame (AsdiumOre in the ledger, mined less what the anvils forge with).
//
// Built with VANTOR_BENCH_CALLGRIND (scripts/bench-cache.sh), each size measures a fixed number of
// frames, and only those frames are counted in callgrind's cache model: building and warming the
// colony run at the simulator's lightest pace, and two frames before the measured ones fill the
// simulated caches, which start empty.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "app/ColonyRunner.h"
#include "buildings/VantorJobDoor.h"
#include "core/VantorManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

#include "ColonyBlocks.h"
#include "CountingAllocator.h"
#include "KeptColonyMain.h"

#if defined(VANTOR_BENCH_CALLGRIND)
#include <valgrind/callgrind.h>
#endif

namespace vantor {
namespace {

// The cache simulation (VANTOR_BENCH_CALLGRIND): what callgrind simulates and counts. Without it
// these do nothing.
#if defined(VANTOR_BENCH_CALLGRIND)
constexpr bool kSimulated = true;
void StartSimulating() { CALLGRIND_START_INSTRUMENTATION; }
void ToggleCounting() { CALLGRIND_TOGGLE_COLLECT; }
#else
constexpr bool kSimulated = false;
void StartSimulating() {}
void ToggleCounting() {}
#endif
constexpr int kSimulatedFrames = 20;

// Two and a half game minutes: every worker has walked to work and every site has gone through
// its cycle at least once (a vineyard grows its grapes for 40 s, then they take three picks of
// 20 s), so that each has made its copy of the working effect and the work areas' site lists and
// the contact lists have their sizes; the last of these firsts comes at about 115 s.
constexpr int kWarmUpSteps = 7500;
// The workers move in over the first 1,000 of those steps.
constexpr int kMoveInSteps = 1000;

// What the chain takes from the ledger, and food for the tired, far beyond what a run uses.
constexpr TypeConsumable kStock[] = {TypeConsumable::AsdiumOre, TypeConsumable::Corn,   TypeConsumable::RoastedCorn,
                                     TypeConsumable::Bowl,      TypeConsumable::Barrel, TypeConsumable::Water,
                                     TypeConsumable::CornOil};
constexpr int32_t kStockEach = 10000000;

// The headless platform's audio device keeps a record of the latest sounds played and stopped, for
// the tests to read, and copies each clip's name into it. Nothing is heard here, as nothing is
// drawn: the sites' sources still start and stop their clips, into a device that keeps nothing.
class Silence : public AudioDevice {
 public:
  void Play(std::string_view, float, bool) override {}
  void Stop(std::string_view) override {}
};

// Routine frames come from a pool that keeps every finished frame for the next routine; it grows
// whenever more jobs than ever before run at once, which a staggered colony does now and then long
// after its first cycles. Each site runs one job routine at a time: the pool starts with a frame
// for every site in each of the small size classes its routines fall in.
void FillRoutinePool(int64_t sites) {
  std::vector<void*> frames(static_cast<size_t>(sites));
  for (std::size_t size = 64; size <= 256; size += 64) {
    for (void*& frame : frames) frame = RoutineFrames::Allocate(size);
    for (void* frame : frames) RoutineFrames::Free(frame, size);
  }
}

struct Colony {
  int workers = 0;
  Silence silence;  // outlives the runner, whose sources play into it
  std::unique_ptr<ColonyRunner> runner;
  int64_t objects = 0;  // workers, buildings, doors and sites
};

// A grits cook too tired for its next pot turns its door to roasted corn for good (a tired kitchen
// feeds itself), which over a long run would leave the colony without grits. The cooks here never
// tire; everyone else eats at home when a site finds them short of energy.
void GiveTheCooksStamina(const std::vector<bench::ColonyBlock>& blocks) {
  constexpr int32_t kStamina = 100000000;
  for (const bench::ColonyBlock& block : blocks)
    for (int32_t d = 0; d < block.job->DoorCount(); ++d)
      if (VantorJobDoor* door = block.job->DoorAt(d); door && door->GetActiveTargetResources() == TypeConsumable::Grits)
        if (VantorWorker* cook = door->GetTargetWorker()) {
          cook->maxEnergy = kStamina;
          cook->currentEnergy = kStamina;
        }
}

std::unique_ptr<Colony> MakeColony(int workers) {
  auto colony = std::make_unique<Colony>();
  colony->workers = workers;
  RunnerOptions options;
  options.saveDir = "/tmp/vantor-bench";
  colony->runner = std::make_unique<ColonyRunner>(options);
  if (!colony->runner->error().empty()) return nullptr;
  colony->runner->platform().audio = &colony->silence;
  Scene& scene = colony->runner->scene();
  scene.SetNavigation(std::make_unique<StraightLineNavigation>());
  VantorManager& manager = *VantorManager::current;
  // Storage counts every stocked unit: the bonus keeps it far from full (the stock is 7 x 10^7).
  manager.bonusMaxStorage = std::numeric_limits<int32_t>::max() / 2;
  for (TypeConsumable kind : kStock) manager.SetDataResource(kind, kStockEach);
  if (!manager.workerTemplate) return nullptr;

  std::vector<bench::ColonyBlock> made = bench::PlaceBlocks(scene, manager, workers, bench::kWholeChain);
  if (made.empty()) return nullptr;
  const int64_t sites = bench::PlaceSites(scene, manager, made);
  if (sites < 0) return nullptr;
  colony->objects = bench::BuildingsAndDoors(made) + sites;
  FillRoutinePool(sites);
  scene.Frame(ColonyRunner::kStep);  // buildings and sites take their numbers and names
  // The blocks' workers move in over the first 20 s, each kind's blocks spread over the whole
  // time: blocks that all began on one frame would keep their jobs in step, and one measured frame
  // would catch every miner of the colony finishing at once or none. Striding by 389 steps, which
  // shares no factor with 1,000, gives each kind's next 1,000 blocks 1,000 different steps.
  constexpr int kKinds = static_cast<int>(std::size(bench::kWholeChain));
  std::vector<std::vector<int>> movingIn(kMoveInSteps);  // the blocks moving in at each step
  for (int b = 0; b < static_cast<int>(made.size()); ++b)
    movingIn[static_cast<size_t>(b / kKinds * 389 % kMoveInSteps)].push_back(b);
  for (int step = 0; step < kWarmUpSteps; ++step) {
    if (step < kMoveInSteps)
      for (int b : movingIn[static_cast<size_t>(step)])
        bench::MoveWorkersInto(scene, manager, made[static_cast<size_t>(b)], b * 4, workers - b * 4);
    if (step == kMoveInSteps) GiveTheCooksStamina(made);
    colony->runner->Step();
  }
  colony->objects += workers;
  return colony;
}

// The benchmark library calls the function more than once per size while it settles the number
// of frames to measure; the colony of that size is built once and keeps running from run to run.
std::unique_ptr<Colony> kept;

Colony* ColonyOf(int workers) {
  if (kept && kept->workers == workers) return kept.get();
  kept.reset();  // one colony at a time: its scene singletons are the game's
  kept = MakeColony(workers);
  return kept.get();
}

void WorkerLoopFrame(benchmark::State& state) {
  Colony* colony = ColonyOf(static_cast<int>(state.range(0)));
  if (!colony) {
    state.SkipWithError("the colony could not be built");
    return;
  }
  if (kSimulated) {
    StartSimulating();
    for (int i = 0; i < 2; ++i) colony->runner->Step();  // fills the simulated caches
  }
  const VantorManager& manager = *VantorManager::current;
  const int32_t oreBefore = manager.GetDataResource(TypeConsumable::AsdiumOre);
  const uint64_t allocationsBefore = counting::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    ToggleCounting();
    colony->runner->Step();
    ToggleCounting();
    ++frames;
  }
  const uint64_t allocations = counting::allocations.load() - allocationsBefore;
  int64_t employed = 0, working = 0;
  for (const Ref<VantorWorker>& w : manager.workers)
    if (const VantorWorker* worker = w.get()) {
      employed += worker->targetJob ? 1 : 0;
      working += worker->job_Working ? 1 : 0;
    }
  const auto perFrame = [&](double n) { return n / static_cast<double>(std::max<int64_t>(frames, 1)); };
  const PhysicsWorld& physics = colony->runner->scene().physics();
  state.counters["objects"] = static_cast<double>(colony->objects);
  state.counters["contacts"] = static_cast<double>(physics.ContactCount());
  state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
  state.counters["per_object"] = benchmark::Counter(static_cast<double>(colony->objects) * static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = perFrame(static_cast<double>(allocations));
  state.counters["employed"] = static_cast<double>(employed);
  state.counters["working"] = static_cast<double>(working);
  state.counters["ore_per_frame"] = perFrame(manager.GetDataResource(TypeConsumable::AsdiumOre) - oreBefore);
}

// A simulated run counts a fixed number of frames; a timed one, as many as a second takes.
void FramesToMeasure(benchmark::internal::Benchmark* b) {
  if (kSimulated)
    b->Iterations(kSimulatedFrames);
  else
    b->MinTime(1.0);
}

BENCHMARK(WorkerLoopFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Apply(FramesToMeasure);

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) { return vantor::bench::RunKeepingColony(argc, argv, vantor::kept); }
