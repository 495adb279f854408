// What busy production sites cost a frame as the colony grows: every kind of extension and field
// job place with its worker attached and its job under way (pinning and turning the worker, the
// minpress's wheel, the pumpjack's machine check, growth steps resuming), plus the engine's fixed
// steps. The workers' own loop is the worker-loop benchmark's; here they only stand at their sites.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/ExtensionTemplates.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "extensions/OrvAsdiumOre.h"
#include "extensions/OrvCorn.h"
#include "extensions/OrvGrape.h"
#include "extensions/VantorExtensionAnvil.h"
#include "extensions/VantorExtensionCactus.h"
#include "extensions/VantorExtensionCampfire.h"
#include "extensions/VantorExtensionCornField.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"
#include "extensions/VantorExtensionVineyard.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

#include "CountingAllocator.h"

namespace vantor {
namespace {

// Fifty frames make one game second, so the 100 warm-up frames cover two seconds.
constexpr float kStep = 1.0f / 50;
constexpr float kLong = 1.0e6f;  // no job ends while the frames are counted
// Must agree with the cases of Add: 0 to 6 are the extensions, 7 the ore deposit, 8 the corn, and
// 9 falls to the default. A larger value without a new case would only make more grape sites.
constexpr int kKinds = 10;       // the seven extensions, the ore deposit, a ripe corn, a ripe grape

// Owns a headless scene filled with sites spread over a square grid. The constructor does all the
// building and warming, so a caller has only to run frames and then read busy().
class SiteColony {
 public:
  explicit SiteColony(int sites) {
    GameContent content;
    PosixFileSystem disk;
    content.extensionNumbers = LoadExtensionTemplateData(disk, VANTOR_DATA_DIR);
    // This has to run before the sites are placed: it fills templates_, which Add copies from for
    // every site.
    scene_.Build([&] {
      GameObject& m = scene_.CreateObject("GameManager");
      auto& catalog = m.AddComponent<VantorConsumables>();
      // Consumable numbers start at 1, so the loop includes kConsumableCount itself.
      for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) {
        VantorDataConsumable r;
        r.typeConsumable = static_cast<TypeConsumable>(k);
        r.total = 1000000;
        catalog.consumables.push_back(r);
      }
      manager_ = &m.AddComponent<VantorManager>();
      templates_ = BuildExtensionTemplates(scene_, content, nullptr);
      manager_->effectWorking = Ref<GameObject>(templates_.effectWorking);
    });
    // The side is rounded up so that every site has a cell of its own, 12 units from the next.
    // With 100 sites the side is 10, and site 57 is kind 7 (ore) in column 7, row 5, at x 84, z
    // 60. With 1,000 the side is 32 and the last row stays partly empty.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(sites))));
    for (int i = 0; i < sites; ++i) Add(i % kKinds, {static_cast<float>(i % side) * 12, 0, static_cast<float>(i / side) * 12});
    Frames(100);  // every job has begun; buffers have their size
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene_.Frame(kStep);
  }
  // Stays below the number of sites even when all are busy, because the pumpjacks get no worker:
  // at most 90 for 100 sites.
  int busy() const {
    int n = 0;
    for (const auto& o : scene_.objects())
      if (const VantorWorker* w = o->GetComponent<VantorWorker>()) n += w->job_Working ? 1 : 0;
    return n;
  }

 private:
  // The template must carry a T that GetComponent finds on the copy, since the result is
  // dereferenced unchecked.
  template <class T>
  T& Place(GameObject* original, Vec3 at) {
    return *scene_.Instantiate(*original, at, Quat{}).GetComponent<T>();
  }
  // The worker component is disabled, so its own loop adds nothing to the frame. Its target,
  // readiness and energy are set before SetWorker, so the place is handed a worker already
  // prepared for the job.
  void Attach(OrvIJobPlace& place, TypeExtension kind, TypeConsumable plan) {
    GameObject& o = scene_.CreateObject("worker " + std::to_string(++workers_));
    auto& w = o.AddComponent<VantorWorker>();
    w.SetEnabled(false);
    w.job_TargetExtension = kind;
    w.job_TargetPlanResource = plan;
    w.job_Ready = true;
    w.currentEnergy = 1000000;
    w.maxEnergy = 1000000;
    place.SetWorker(w);
  }
  // Each case sets the site's times and starting state first and attaches the worker last, so that
  // no job can begin with the template's shorter or unready values.
  void Add(int kind, Vec3 at) {
    const int32_t wait = static_cast<int32_t>(kLong);
    switch (kind) {
      case 0: {
        auto& s = Place<VantorExtensionAnvil>(templates_.anvil, at);
        s.timeWorking = wait;
        Attach(s, TypeExtension::Anvil, TypeConsumable::Bowl);
        break;
      }
      case 1: {
        auto& s = Place<VantorExtensionCampfire>(templates_.campfire, at);
        s.timeWorking = wait;
        Attach(s, TypeExtension::Campfire, TypeConsumable::RoastedCorn);
        break;
      }
      case 2: {
        auto& s = Place<VantorExtensionCactus>(templates_.cactus, at);
        s.targetCactus->SetLocalScale({0, 0, 0});
        // Half a second is 25 frames at kStep.
        s.timePlantWorking = 0.5f;  // growth steps keep resuming
        s.timeWorking = kLong;
        Attach(s, TypeExtension::Cactus, TypeConsumable::Water);
        break;
      }
      case 3: {
        auto& s = Place<VantorExtensionCornField>(templates_.cornField, at);
        s.timeWorking = wait;
        Attach(s, TypeExtension::CornField, TypeConsumable::Corn);
        break;
      }
      case 4: {
        auto& s = Place<VantorExtensionMinpress>(templates_.minpress, at);
        // The press starts with its barrel shown and its counter at a full load, as no one
        // delivers to it here.
        s.objectBarrel->SetActive(true);
        s.counterResource = VantorExtensionMinpress::kLoad;
        s.timeWorking = kLong;
        Attach(s, TypeExtension::Minpress, TypeConsumable::CornOil);
        break;
      }
      // The one kind without a worker: its barrels are switched on instead.
      case 5: {
        auto& s = Place<VantorExtensionPumpjack>(templates_.pumpjack, at);
        s.timeWorking = kLong;
        s.objectEmptyBarrel1->SetActive(true);
        s.objectCornOilBarrel1->SetActive(true);
        break;
      }
      case 6: {
        auto& s = Place<VantorExtensionVineyard>(templates_.vineyard, at);
        s.timeWorking = wait;
        Attach(s, TypeExtension::Vineyard, TypeConsumable::Grape);
        break;
      }
      case 7: {
        auto& s = Place<OrvAsdiumOre>(templates_.oreDeposit, at);
        s.timeWorking = wait;
        Attach(s, TypeExtension::None, TypeConsumable::AsdiumOre);
        break;
      }
      case 8: {
        // The worker goes to the first fruit's own job place and not to the field, which is left
        // without one.
        auto& field = Place<VantorExtensionCornField>(templates_.cornField, at);
        field.canHarvest = true;
        field.ShowAllFruit();
        auto* corn = field.fruit1->GetComponent<OrvCorn>();
        corn->timeWorking = wait;
        Attach(*corn, TypeExtension::CornField, TypeConsumable::Corn);
        break;
      }
      default: {
        auto& vines = Place<VantorExtensionVineyard>(templates_.vineyard, at);
        vines.canHarvest = true;
        vines.fruit1->SetLocalScale({0.8f, 0.8f, 0.8f});
        auto* grape = vines.fruit1->GetComponent<OrvGrape>();
        grape->timeWorking = wait;
        Attach(*grape, TypeExtension::Vineyard, TypeConsumable::Grape);
        break;
      }
    }
  }

  // The scene holds on to the platform, so the platform is declared first: it is built before the
  // scene and destroyed after it.
  HeadlessPlatform platform_;
  Scene scene_{platform_};
  VantorManager* manager_ = nullptr;
  ExtensionTemplates templates_;
  int workers_ = 0;
};

void BusySitesFrame(benchmark::State& state) {
  const auto sites = static_cast<int>(state.range(0));
  SiteColony colony(sites);
  // Taken after the colony is built and warmed, so only the measured frames' allocations count.
  const uint64_t before = counting::allocations.load();
  int64_t frames = 0;
  for (auto _ : state) {
    colony.Frames(1);
    ++frames;
  }
  // Read before the counters below are written: each is a new entry in the library's map.
  const uint64_t allocations = counting::allocations.load() - before;
  state.counters["sites"] = sites;
  state.counters["busy_workers"] = colony.busy();
  // The rate divides sites times frames by the elapsed time, and the inversion turns that into
  // time per site and frame: 100 sites over 1,000 frames in 0.5 s give 5 microseconds.
  state.counters["per_site"] = benchmark::Counter(static_cast<double>(sites) * static_cast<double>(frames),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(frames, 1));
}

// Each size is a multiple of kKinds, so the ten kinds have equal shares at every size and the
// per-site times can be compared.
BENCHMARK(BusySitesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace vantor

BENCHMARK_MAIN();
