// The game a player has: the largest colony the buildable area holds, made as the player and the
// scenario runner make one, walking on the navigation mesh, with its storage filling and in use.
//
// The colony is laid out by the placement rule itself. Blocks like the stress test's (ColonyBlocks.h:
// two rest areas behind a job building, and the sites of its plan in front) are tried on a grid of
// spots over the buildable area, row by row; a block stands where it lies wholly inside the area and
// the rule allows every part of it, and is then placed part by part through TryPlace, paying each
// price. Miners' blocks come first, one beside every ore deposit that no waremine reaches yet; the
// other four plans (corn and grapes, a kitchen, two workshops) take turns over the rest of the area
// until no spot is left. The coordinate center then recruits as a player fills the homes, four at a
// time, each four finding their homes before the next come, until every home is taken (the worker
// capacity, three for a rest area of two homes, would let more come only to stand homeless); and
// every job door of a plan is given a worker with a home as the building panel does. The colony
// starts from the catalog's amounts of everything it stores; the CloudCredit and the ore that the
// buildings cost are given for the building alone.
//
// Four game minutes after the employment (every door's worker at work for more than a cycle) a step
// is measured: the whole fixed step and frame, as vantor-sim runs them, with the mesh's walkers and
// the trigger contacts. The colony runs on from one measured run to the next. Counters:
//   workers, homes, employed, buildings, sites   the colony's size (sites: extensions and deposits)
//   home_s           game seconds the recruitment took, until the last recruit found its home
//   game_s_per_s     game seconds run per second of wall time
//   allocs_per_step  heap allocations per step
//   storage_start, storage_end, storage_max      the storage in use when measuring began and ended
//   used_per_s       units taken from the storage per game second (eaten, or used as materials)
//   made_per_s       units added to it per game second
//
// Run on one core: taskset -c 0 build/bench/vantor_bench_colony

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ColonyRunner.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorBuildingWaremine.h"
#include "buildings/VantorJobBuilding.h"
#include "buildings/VantorJobDoor.h"
#include "construction/VantorPlacement.h"
#include "construction/VantorPlacementRule.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "extensions/OrvAsdiumOre.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

#include "ColonyBlocks.h"
#include "CountingAllocator.h"
#include "KeptColonyMain.h"

namespace vantor {
namespace {

constexpr float kGridStep = 2;          // metres between the spots tried for a block
constexpr double kHomesSeconds = 3600;    // the longest the recruits may take to find their homes
constexpr double kNoNewHomeSeconds = 120;  // without a home claimed, the rest are taken to find none
constexpr int64_t kRecruitRound = 4;       // recruits at a time: a block's homes
constexpr double kWarmUpSeconds = 240;  // from the first employment to the first measured step
constexpr int32_t kBuildingCredit = 1000000000;
constexpr int32_t kAllUnlocked = 50000;  // class points: the ladder's last grade

// Nothing is heard, as nothing is drawn (see worker_loop.cpp).
class Silence : public AudioDevice {
 public:
  void Play(std::string_view, float, bool) override {}
  void Stop(std::string_view) override {}
};

struct Part {
  std::optional<PlacementOffer> offer;
  Vec3 at;  // from the block's centre
};

// A block's parts, in the order they are placed: the job building, its sites, the two rest areas
// (where ColonyBlocks.h puts them). Empty when the catalog lacks one of them.
std::vector<Part> PartsOf(const bench::BlockPlan& plan) {
  std::vector<Part> parts{{OfferOf(plan.building), {}}};
  for (int32_t s = 0; s < plan.siteCount; ++s) {
    const bench::SiteSpot& spot = plan.sites[static_cast<size_t>(s)];
    if (spot.kind != TypeExtension::None) parts.push_back({OfferOf(spot.kind), spot.at});
  }
  parts.push_back({OfferOf(TypeBuilding::RestArea), {-12, 0, -12}});
  parts.push_back({OfferOf(TypeBuilding::RestArea), {12, 0, -12}});
  for (const Part& p : parts)
    if (!p.offer || !p.offer->templateObject) return {};
  return parts;
}

struct Area {
  float minX, minZ, maxX, maxZ;
};

// Whether the rule allows every part of the block at `centre`, judged before any is made: each
// part's whole footprint inside the buildable area and touching nothing it may not.
bool BlockFits(const std::vector<Part>& parts, Vec3 centre) {
  for (const Part& p : parts) {
    const GameObject& model = *p.offer->templateObject;
    if (!IsSpotAllowed(TouchedWithAreaShown(model, centre + p.at, 0), FootprintAtSpot(model, centre + p.at, 0)))
      return false;
  }
  return true;
}

struct Block {
  const bench::BlockPlan* plan = nullptr;
  VantorJobBuilding* job = nullptr;
};

// Places the block part by part as the runner's `place` does; the job building, or nullptr when a
// part was refused after all.
VantorJobBuilding* PlaceBlock(Scene& scene, const std::vector<Part>& parts, Vec3 centre) {
  VantorJobBuilding* job = nullptr;
  for (const Part& p : parts) {
    const PlaceAttempt made = TryPlace(scene, *p.offer, centre + p.at, 0);
    if (made.outcome != PlaceAttempt::Outcome::Placed) return nullptr;
    if (!job) job = made.made->GetComponent<VantorJobBuilding>();
  }
  return job;
}

std::optional<Area> BuildableArea() {
  VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  GameObject* area = center ? center->areaConnected.get() : nullptr;
  const BoxCollider* box = area ? area->GetComponent<BoxCollider>() : nullptr;
  if (!box) return std::nullopt;
  const Vec3 at = area->Position(), scale = area->LossyScale();
  const float hx = box->size().x * scale.x * 0.5f, hz = box->size().z * scale.z * 0.5f;
  return Area{at.x - hx, at.z - hz, at.x + hx, at.z + hz};
}

// The deposits a waremine at `centre` would reach (its work area is 24 m wide).
int32_t DepositsNear(const std::vector<Vec3>& deposits, Vec3 centre) {
  int32_t n = 0;
  for (Vec3 d : deposits) n += std::fabs(d.x - centre.x) < 11 && std::fabs(d.z - centre.z) < 11;
  return n;
}

// One miners' block beside every deposit no waremine reaches yet: the nearest spot to just behind
// the deposit (the doors face it) where the block fits and its work area reaches the deposit.
void PlaceMines(Scene& scene, std::vector<Block>& blocks) {
  const std::vector<Part> parts = PartsOf(bench::kMineBlock);
  if (parts.empty()) return;
  std::vector<Vec3> deposits;
  for (const auto& o : scene.objects())
    if (!o->IsTemplate() && o->GetComponent<OrvAsdiumOre>()) deposits.push_back(o->Position());
  std::vector<Vec3> mines;
  for (Vec3 deposit : deposits) {
    if (std::any_of(mines.begin(), mines.end(), [&](Vec3 m) { return DepositsNear({deposit}, m) > 0; })) continue;
    std::vector<Vec3> spots;
    for (float dz = -10; dz <= 10; dz += kGridStep)
      for (float dx = -10; dx <= 10; dx += kGridStep) spots.push_back(deposit + Vec3{dx, 0, dz});
    const Vec3 behind = deposit + Vec3{0, 0, -9};
    std::stable_sort(spots.begin(), spots.end(), [&](Vec3 a, Vec3 b) {
      return (a - behind).Length() < (b - behind).Length();
    });
    for (Vec3 spot : spots)
      if (BlockFits(parts, spot))
        if (VantorJobBuilding* job = PlaceBlock(scene, parts, spot)) {
          mines.push_back(spot);
          blocks.push_back({&bench::kMineBlock, job});
          break;
        }
  }
}

// The other plans in turn, on every spot of the grid where a whole block fits.
void PlaceWorkshops(Scene& scene, const Area& area, std::vector<Block>& blocks) {
  static constexpr const bench::BlockPlan* kPlans[] = {&bench::kFieldBlock, &bench::kKitchenBlock,
                                                      &bench::kWorkshopBlock, &bench::kOilBlock};
  std::vector<std::vector<Part>> parts;
  for (const bench::BlockPlan* plan : kPlans) parts.push_back(PartsOf(*plan));
  for (const auto& p : parts)
    if (p.empty()) return;
  size_t next = 0;
  for (float z = area.minZ; z <= area.maxZ; z += kGridStep)
    for (float x = area.minX; x <= area.maxX; x += kGridStep) {
      const Vec3 spot{x, 0, z};
      if (!BlockFits(parts[next], spot)) continue;
      if (VantorJobBuilding* job = PlaceBlock(scene, parts[next], spot)) {
        blocks.push_back({kPlans[next], job});
        next = (next + 1) % std::size(kPlans);
      }
    }
}

struct Colony {
  Silence silence;  // outlives the runner, whose sources play into it
  std::unique_ptr<ColonyRunner> runner;
  int64_t workers = 0, homes = 0, employed = 0, buildings = 0, sites = 0;
  double homeSeconds = 0;  // game seconds until the last recruit found its home
};

// Every homed worker without a job at a door of its plan, as the building panel employs.
int64_t Employ(VantorManager& manager, const std::vector<Block>& blocks) {
  std::vector<VantorWorker*> free;
  for (const Ref<VantorWorker>& w : manager.workers)
    if (VantorWorker* worker = w.get(); worker && worker->targetDoorRestArea && !worker->targetJob) free.push_back(worker);
  int64_t employed = 0;
  for (const Block& block : blocks) {
    int32_t miners = 0;
    for (int32_t d = 0; d < block.job->DoorCount(); ++d) {
      const TypeConsumable product = block.plan->products[static_cast<size_t>(d)];
      if (product == TypeConsumable::None || free.empty() || !block.job->CheckSpaceWorkIsAvailable()) continue;
      // A miner needs a deposit of its own in the work area.
      if (product == TypeConsumable::AsdiumOre) {
        const auto* mine = dynamic_cast<const VantorBuildingWaremine*>(block.job);
        if (!mine || ++miners > static_cast<int32_t>(mine->allAsdiumOre.size())) continue;
      }
      VantorIJobDoor* door = block.job->GetAvailableDoor();
      if (!door) continue;
      VantorWorker* worker = free.back();
      free.pop_back();
      door->SetActiveTargetResources(product);
      door->SetTargetWorker(worker);
      worker->targetJob = RefToInterface(door);
      ++employed;
    }
  }
  return employed;
}

int64_t WorkersWithHome(const VantorManager& manager) {
  int64_t n = 0;
  for (const Ref<VantorWorker>& w : manager.workers)
    if (const VantorWorker* worker = w.get()) n += worker->targetDoorRestArea ? 1 : 0;
  return n;
}

void RunSeconds(ColonyRunner& runner, double seconds) {
  for (int64_t s = ColonyRunner::StepsFor(seconds); s > 0; --s) runner.Step();
}

// As a player fills the homes: a block's worth of recruits at a time, each round waiting until its
// recruits have found their homes (or none has for a while). Done when every home is taken, the
// coordinate center refuses, or a round houses nobody; the game seconds it took.
double RecruitIntoHomes(ColonyRunner& runner, VantorManager& manager, VantorBuildingCoordinateCenter& center,
                        int64_t homes) {
  const int64_t patience = ColonyRunner::StepsFor(kNoNewHomeSeconds), limit = ColonyRunner::StepsFor(kHomesSeconds);
  int64_t steps = 0, housed = WorkersWithHome(manager);
  while (housed < homes && steps < limit) {
    const int64_t wanted = std::min<int64_t>(kRecruitRound, homes - static_cast<int64_t>(manager.workers.size()));
    int64_t came = 0;
    while (came < wanted && center.TryRecruitWorker() == VantorBuildingCoordinateCenter::Recruit::Recruited) ++came;
    if (came == 0) break;
    const int64_t before = housed, goal = std::min(homes, static_cast<int64_t>(manager.workers.size()));
    for (int64_t lastNewHome = steps; housed < goal && steps - lastNewHome < patience && steps < limit;) {
      runner.Step();
      ++steps;
      if (const int64_t now = WorkersWithHome(manager); now != housed) {
        housed = now;
        lastNewHome = steps;
      }
    }
    if (housed == before) break;
  }
  return static_cast<double>(steps) * ColonyRunner::kStep;
}

std::unique_ptr<Colony> MakeColony() {
  auto colony = std::make_unique<Colony>();
  RunnerOptions options;
  options.memoryFiles = true;
  colony->runner = std::make_unique<ColonyRunner>(options);
  ColonyRunner& runner = *colony->runner;
  if (!runner.error().empty()) return nullptr;
  runner.platform().audio = &colony->silence;
  runner.Step();  // the colony's first frame
  Scene& scene = runner.scene();
  VantorManager* manager = VantorManager::current.get();
  VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  const std::optional<Area> area = BuildableArea();
  if (!manager || !center || !area) return nullptr;

  // A player far up the class ladder: every kind and product the catalogs hold is unlocked.
  manager->classPointExperiences = kAllUnlocked;
  const int32_t startOre = manager->GetDataResource(TypeConsumable::AsdiumOre);
  manager->SetDataResource(TypeConsumable::CloudCredit, kBuildingCredit);
  manager->SetDataResource(TypeConsumable::AsdiumOre, kBuildingCredit);  // anvils are paid in ore
  std::vector<Block> blocks;
  PlaceMines(scene, blocks);
  PlaceWorkshops(scene, *area, blocks);
  manager->SetDataResource(TypeConsumable::AsdiumOre, startOre);
  if (blocks.empty()) return nullptr;
  // The buildings register on their first frame, and the capacities follow at the next fixed step.
  for (int s = 0; s < 3; ++s) runner.Step();

  colony->homeSeconds = RecruitIntoHomes(runner, *manager, *center, static_cast<int64_t>(blocks.size()) * 4);
  runner.Step();  // the work areas have listed their sites
  colony->employed = Employ(*manager, blocks);
  RunSeconds(runner, kWarmUpSeconds);

  colony->workers = static_cast<int64_t>(manager->workers.size());
  colony->homes = WorkersWithHome(*manager);
  colony->buildings = static_cast<int64_t>(manager->buildings.size());
  colony->sites = static_cast<int64_t>(manager->extensions.size());
  for (const auto& o : scene.objects())
    if (!o->IsTemplate() && o->GetComponent<OrvAsdiumOre>()) ++colony->sites;
  return colony;
}

std::unique_ptr<Colony> kept;  // built once, and run on from one run of the benchmark to the next

// What the storage holds of each kind it keeps.
std::array<int32_t, VantorConstant::kConsumableCount + 1> Stored() {
  std::array<int32_t, VantorConstant::kConsumableCount + 1> held{};
  if (const VantorConsumables* catalog = VantorConsumables::current.get())
    for (const auto& r : catalog->consumables)
      if (r.inStorage) held[static_cast<size_t>(r.typeConsumable)] = r.total;
  return held;
}

void ColonyStep(benchmark::State& state) {
  if (!kept) kept = MakeColony();
  Colony* colony = kept.get();
  if (!colony) {
    state.SkipWithError("the colony could not be built");
    return;
  }
  const VantorManager& manager = *VantorManager::current;
  const int32_t storageStart = manager.currentStorage;
  int64_t used = 0, made = 0, steps = 0;
  auto before = Stored();
  const uint64_t allocationsBefore = counting::allocations.load();
  for (auto _ : state) {
    colony->runner->Step();
    ++steps;
    // The ledger read after each step: what the step took from the storage and what it added.
    const auto after = Stored();
    for (size_t k = 0; k < after.size(); ++k) {
      const int64_t change = int64_t{after[k]} - before[k];
      (change < 0 ? used : made) += change < 0 ? -change : change;
    }
    before = after;
  }
  const uint64_t allocations = counting::allocations.load() - allocationsBefore;
  const double gameSeconds = static_cast<double>(steps) * ColonyRunner::kStep;
  state.counters["workers"] = static_cast<double>(colony->workers);
  state.counters["homes"] = static_cast<double>(colony->homes);
  state.counters["home_s"] = colony->homeSeconds;
  state.counters["employed"] = static_cast<double>(colony->employed);
  state.counters["buildings"] = static_cast<double>(colony->buildings);
  state.counters["sites"] = static_cast<double>(colony->sites);
  state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(steps, 1));
  state.counters["storage_start"] = storageStart;
  state.counters["storage_end"] = manager.currentStorage;
  state.counters["storage_max"] = manager.maxStorage;
  state.counters["used_per_s"] = static_cast<double>(used) / std::max(gameSeconds, 1e-9);
  state.counters["made_per_s"] = static_cast<double>(made) / std::max(gameSeconds, 1e-9);
}

BENCHMARK(ColonyStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace vantor

int main(int argc, char** argv) { return vantor::bench::RunKeepingColony(argc, argv, vantor::kept); }
