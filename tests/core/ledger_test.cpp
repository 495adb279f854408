// The resource ledger, storage and worker capacity, and the catalog lookups.

#include <gtest/gtest.h>

#include <limits>

#include "buildings/VantorIBuilding.h"
#include "core/VantorBuildings.h"
#include "core/VantorConsumables.h"
#include "core/VantorExtensions.h"
#include "core/VantorManager.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

using K = TypeConsumable;

// A building that only brings capacity, registered like every real building on its first frame.
class CapacityBuilding : public ComponentOf<CapacityBuilding>, public VantorIBuilding {
 public:
  // What the building reports as its capacity. The tests set both right after AddComponent, before
  // the frame that runs Start, so the manager never sums the zeros.
  int32_t storage = 0, worker = 0;
  void Start() override { VantorManager::current->RegisterBuilding(*this); }
  // Without this the manager's list would keep a destroyed building, and its capacity would have
  // no reason to leave the sums.
  void OnDestroy() override { VantorManager::current->UnregisterBuilding(*this); }
  std::string GetName() const override { return gameObject().name(); }
  void SubstractHealth(int32_t) override {}
  bool AddHealth(int32_t) override { return false; }
  int32_t GetMaxHealth() const override { return 100; }
  int32_t GetCurrentHealth() const override { return 100; }
  int32_t GetSpaceWorker() const override { return worker; }
  int32_t GetSpaceStorage() const override { return storage; }
  TypeBuilding GetBuildingType() const override { return TypeBuilding::RestArea; }
  int32_t GetSaveInstanceID() const override { return gameObject().GetInstanceID(); }
  GameObject& GetTransform() const override { return gameObject(); }
  VantorIBuildingExtend* GetExtend() override { return nullptr; }
};

VantorDataConsumable Resource(K kind, bool inStorage, int32_t total = 0, int32_t needClassPoint = 0) {
  VantorDataConsumable r;
  r.typeConsumable = kind;
  r.inStorage = inStorage;
  r.total = total;
  r.needClassPoint = needClassPoint;
  // The name is a localization key such as "term.Corn". No test defines these terms, so GetName
  // hands the key back unchanged.
  r.name = "term." + std::string(NameOf(kind));
  return r;
}

// A manager and a catalog on one object, with amounts set straight in the catalog's records. A
// frame of 0.02 s is one fixed step, in which the manager sums the storage in use and the
// capacities again and exchanges trash. Values written to the manager's own storage fields
// therefore last only until the next step.
class LedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& o = scene.CreateObject("GameManager");
    catalog = &o.AddComponent<VantorConsumables>();
    // The order matters to one test, which reaches the corn record as index 2. Cloud credit is the
    // one resource outside storage, and grits the one with a class point threshold, 10.
    catalog->consumables = {Resource(K::CloudCredit, false), Resource(K::Trash, true), Resource(K::Corn, true),
                            Resource(K::Water, true), Resource(K::Grits, true, 0, 10)};
    manager = &o.AddComponent<VantorManager>();
    scene.Frame(0.0f);  // the first frame starts the manager; its fixed steps follow from then on
  }
  // Sets up a storage state without records or buildings to back it. Call it right before the
  // addition under test, with no FixedStep between, or the step replaces both numbers.
  void Storage(int32_t current, int32_t max) {
    manager->currentStorage = current;
    manager->maxStorage = max;
  }
  void FixedStep() { scene.Frame(0.02f); }
  VantorDataConsumable& Record(K kind) {
    // Returns the first record of the kind, by reference into the vector: a later push_back on the
    // catalog may leave that reference dangling.
    for (auto& r : catalog->consumables)
      if (r.typeConsumable == kind) return r;
    throw std::logic_error("no record");
  }

  HeadlessPlatform platform;
  Scene scene{platform};
  VantorConsumables* catalog = nullptr;
  VantorManager* manager = nullptr;
};

TEST_F(LedgerTest, NewManagerIsCurrentAndAFreshColony) {
  EXPECT_EQ(VantorManager::current.get(), manager);
  EXPECT_TRUE(manager->theFirst);
  EXPECT_FALSE(manager->AvailabelStorage());  // capacities are 0 until the first fixed step
}

// One addition against a given storage state. The trashInStorage flag changes the trash record
// alone, and expectedGain is the signed change of the amount.
struct AddCase {
  const char* name;
  int32_t current, max;
  K kind;
  bool trashInStorage;
  int32_t amount, expectedGain;
};

TEST_F(LedgerTest, AdditionFollowsTheStorageRule) {
  // The rule looks at whether there is room now, not at whether the amount fits: at 99 of 100 an
  // addition of 50 goes in whole. Trash and resources outside storage skip the check.
  const AddCase cases[] = {
      {"room for part of it: all goes in", 99, 100, K::Corn, true, 50, 50},
      {"full: dropped", 100, 100, K::Corn, true, 5, 0},
      {"over full: dropped", 120, 100, K::Corn, true, 5, 0},
      {"full: trash still taken", 100, 100, K::Trash, true, 5, 5},
      {"full: trash outside storage taken", 100, 100, K::Trash, false, 5, 5},
      {"full: uncapped resource taken", 100, 100, K::CloudCredit, true, 7, 7},
      {"empty storage, no capacity: dropped", 0, 0, K::Water, true, 1, 0},
      {"negative amount passes while there is room", 10, 100, K::Corn, true, -4, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Record(K::Trash).inStorage = c.trashInStorage;
    Storage(c.current, c.max);
    // The cases share one catalog and amounts pile up from row to row, so the difference is
    // compared and not the total.
    int32_t before = manager->GetDataResource(c.kind);
    manager->AddResource(c.kind, c.amount);
    EXPECT_EQ(manager->GetDataResource(c.kind) - before, c.expectedGain);
  }
}

TEST_F(LedgerTest, AdditionsBetweenStepsCompareWithTheLastStep) {
  // With no buildings in the scene, the bonus is the whole capacity.
  manager->bonusMaxStorage = 100;
  Record(K::Corn).total = 99;
  FixedStep();
  ASSERT_EQ(manager->currentStorage, 99);
  manager->AddResource(K::Corn, 50);
  manager->AddResource(K::Water, 50);  // the storage still reads 99 of 100
  FixedStep();
  // 99 + 50 + 50: both additions were compared with the 99 summed in the earlier step, so together
  // they overshoot the 100.
  EXPECT_EQ(manager->currentStorage, 199);
  EXPECT_EQ(platform.localization.GetGlobalParameter("current_storage"), "199");
}

TEST_F(LedgerTest, UncappedResourcesDoNotCountInStorage) {
  Record(K::CloudCredit).total = 500;
  Record(K::Corn).total = 3;
  FixedStep();
  EXPECT_EQ(manager->currentStorage, 3);
}

TEST_F(LedgerTest, SubtractionHasNoFloorAndUnknownKindsAreIgnored) {
  Record(K::Water).total = 1;
  manager->SubResource(K::Water, 3);
  EXPECT_EQ(manager->GetDataResource(K::Water), -2);

  // Makes room first, so that the addition below is ignored for want of a record and not because
  // the storage is full.
  Storage(0, 100);
  manager->AddResource(K::BlackOil, 5);  // no record of that kind
  manager->SubResource(K::BlackOil, 5);
  EXPECT_EQ(manager->GetDataResource(K::BlackOil), 0);
}

TEST_F(LedgerTest, AmountsStopAtTheInt32LimitsInsteadOfWrapping) {
  // Cloud credit is outside storage, so the capacity of 0 does not drop the addition before it
  // reaches the limit.
  Record(K::CloudCredit).total = std::numeric_limits<int32_t>::max() - 1;
  manager->AddResource(K::CloudCredit, 5);
  EXPECT_EQ(manager->GetDataResource(K::CloudCredit), std::numeric_limits<int32_t>::max());
  Record(K::Water).total = std::numeric_limits<int32_t>::min() + 1;
  manager->SubResource(K::Water, 5);
  EXPECT_EQ(manager->GetDataResource(K::Water), std::numeric_limits<int32_t>::min());
  // The lowest int32 has no positive counterpart in 32 bits, so negating the amount and adding it
  // would overflow. The right answer is min - min = 0.
  manager->SubResource(K::Water, std::numeric_limits<int32_t>::min());  // taking a debt away
  EXPECT_EQ(manager->GetDataResource(K::Water), 0);
}

TEST_F(LedgerTest, SetDataResourceWritesEveryRecordOfTheKindAndIgnoresTheCap) {
  catalog->consumables.push_back(Resource(K::Corn, true, 4));
  // A full storage would make AddResource drop corn, so the 250 below shows that setting an amount
  // does not ask for room.
  Storage(100, 100);
  manager->SetDataResource(K::Corn, 250);
  EXPECT_EQ(catalog->consumables[2].total, 250);
  EXPECT_EQ(catalog->consumables.back().total, 250);
}

TEST_F(LedgerTest, TrashIsExchangedAThousandAtATimeOncePerStep) {
  manager->bonusMaxStorage = 100000;
  // 2500 goes to 1500 and then 500, with one credit for each thousand. The third step finds less
  // than a thousand left and changes nothing.
  Record(K::Trash).total = 2500;
  FixedStep();
  EXPECT_EQ(manager->GetDataResource(K::Trash), 1500);
  EXPECT_EQ(manager->GetDataResource(K::CloudCredit), 1);
  FixedStep();
  EXPECT_EQ(manager->GetDataResource(K::Trash), 500);
  EXPECT_EQ(manager->GetDataResource(K::CloudCredit), 2);
  FixedStep();
  EXPECT_EQ(manager->GetDataResource(K::Trash), 500);
  EXPECT_EQ(manager->GetDataResource(K::CloudCredit), 2);
}

TEST_F(LedgerTest, TrashIsTakenEvenWhenAFullStorageDropsTheCredit) {
  // Once credit counts in storage, the full storage refuses it like any other resource. The
  // thousand of trash is gone all the same: 1200 - 1000 = 200 and no credit.
  Record(K::CloudCredit).inStorage = true;
  Record(K::Trash).total = 1200;  // more than the capacity of 0: the storage is full
  FixedStep();
  EXPECT_EQ(manager->GetDataResource(K::Trash), 200);
  EXPECT_EQ(manager->GetDataResource(K::CloudCredit), 0);
}

TEST_F(LedgerTest, CapacityIsTheSumOfTheBuildingsPlusTheBonus) {
  manager->bonusMaxStorage = 40;
  FixedStep();
  EXPECT_EQ(manager->maxStorage, 40);
  EXPECT_EQ(manager->maxWorker, 0);

  GameObject& a = scene.CreateObject("a");
  auto& first = a.AddComponent<CapacityBuilding>();
  first.storage = 100;
  first.worker = 4;
  GameObject& b = scene.CreateObject("b");
  auto& second = b.AddComponent<CapacityBuilding>();
  second.storage = 25;
  second.worker = 2;
  FixedStep();  // the buildings register on this frame
  // A second step is needed because the sums were not sure to include buildings that registered
  // during the first. After it the storage is 100 + 25 + 40 = 165 and the worker capacity 4 + 2 =
  // 6.
  FixedStep();
  EXPECT_EQ(manager->maxStorage, 165);
  EXPECT_EQ(manager->maxWorker, 6);
  EXPECT_EQ(platform.localization.GetGlobalParameter("max_storage"), "165");
  EXPECT_EQ(platform.localization.GetGlobalParameter("max_worker"), "6");
  EXPECT_EQ(platform.localization.GetGlobalParameter("current_worker"), "0");

  scene.Destroy(a);
  // Again two steps, one for the building to leave the list and one to sum without it: 25 + 40 =
  // 65.
  FixedStep();
  FixedStep();
  EXPECT_EQ(manager->maxStorage, 65);
  EXPECT_EQ(manager->maxWorker, 2);
}

// Capacities and the storage in use are summed wide and stop at the int32 limit, as amounts do: a
// colony of huge buildings or a fortune in storage never reads as a negative capacity or an empty
// storage.
TEST_F(LedgerTest, CapacitiesAndStorageInUseStopAtTheInt32Limit) {
  constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
  // Three times the limit plus this bonus is 2^33 - 9, which would read as -9 if it were summed in
  // 32 bits.
  manager->bonusMaxStorage = kMost - 5;
  for (const char* name : {"a", "b", "c"}) {
    auto& building = scene.CreateObject(name).AddComponent<CapacityBuilding>();
    building.storage = kMost;
    building.worker = kMost - 1;
  }
  Record(K::Corn).total = kMost;
  // Corn and water together make 2^32 - 2, which is -2 in 32 bits: a storage that seems to have
  // room for everything.
  Record(K::Water).total = kMost;
  FixedStep();  // the buildings register on this frame
  FixedStep();
  EXPECT_EQ(manager->maxStorage, kMost);
  EXPECT_EQ(manager->maxWorker, kMost);
  EXPECT_EQ(manager->currentStorage, kMost);
  EXPECT_EQ(platform.localization.GetGlobalParameter("max_storage"), "2147483647");
  // Storage in use and capacity both stand at the limit, and equal counts as full.
  EXPECT_FALSE(manager->AvailabelStorage());
  int32_t corn = manager->GetDataResource(K::Corn);
  manager->AddResource(K::Corn, 1);  // full: dropped
  EXPECT_EQ(manager->GetDataResource(K::Corn), corn);

  // Ordinary values still add as they did, with a debt counting against what is stored.
  Record(K::Water).total = -10;
  Record(K::Corn).total = 30;
  FixedStep();
  EXPECT_EQ(manager->currentStorage, 20);
}

TEST_F(LedgerTest, ClassPointThresholdsAreReachedAtEquality) {
  // A fresh colony has 0 class points, below the threshold of 10 in the grits record.
  EXPECT_FALSE(manager->CheckTargetResource(K::Grits));
  manager->classPointExperiences = 10;
  EXPECT_TRUE(manager->CheckTargetResource(K::Grits));
  EXPECT_TRUE(manager->CheckTargetResource(K::BlackOil));  // no record: threshold 0
}

TEST(FormatTime, HoursMinutesSecondsWithoutWrappingIntoDays) {
  // Hours simply grow past 24 and past two digits: 360005 s is 100 hours and 5 seconds, shown as
  // "100:00:05".
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00:00:00"},        {59, "00:00:59"},        {3723, "01:02:03"},       {3725, "01:02:05"},
      {86399, "23:59:59"},    {86400, "24:00:00"},     {360005, "100:00:05"},    {3600000, "1000:00:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(VantorManager::FormatTime(seconds), text) << seconds;
}

// Adds building and extension catalogs and a small translation table to the ledger's scene, for
// the lookups by kind.
class LookupTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    // The order of the languages is the order of the texts in SetTerm below, so "Dapur" is the
    // Indonesian one.
    platform.localization.SetLanguages({"English (United States)", "Indonesian"});
    platform.localization.SetTerm("kitchen.first", {"Kitchen", "Dapur"});
    platform.localization.SetTerm("kitchen.second", {"Other kitchen", "Dapur lain"});
    auto& buildings = manager->gameObject().AddComponent<VantorBuildings>();
    VantorDataBuilding first, second;
    first.typeBuilding = second.typeBuilding = TypeBuilding::Kitchen;
    first.name = "kitchen.first";
    second.name = "kitchen.second";
    // Only the first record gets a template. A lookup that took the second record would give a
    // null object as well as the wrong name.
    first.building = Ref<GameObject>(&scene.CreateTemplate("kitchen template"));
    buildings.buildings = {first, second};
    // Left without records, so the extension lookups run against an empty catalog.
    manager->gameObject().AddComponent<VantorExtensions>();
  }
};

TEST_F(LookupTest, TheFirstRecordOfAKindWinsAndMissingKindsGiveDefaults) {
  EXPECT_EQ(manager->GetName(TypeBuilding::Kitchen), "Kitchen");
  EXPECT_NE(manager->GetObject(TypeBuilding::Kitchen), nullptr);
  EXPECT_EQ(manager->GetName(TypeBuilding::Minprod), "");
  EXPECT_EQ(manager->GetDescription(TypeBuilding::Minprod), "");
  EXPECT_EQ(manager->GetIcon(TypeBuilding::Minprod), nullptr);
  EXPECT_EQ(manager->GetObject(TypeBuilding::Minprod), nullptr);
  EXPECT_EQ(manager->GetName(TypeExtension::Anvil), "");
  EXPECT_EQ(manager->GetObject(TypeExtension::Anvil), nullptr);
  EXPECT_EQ(manager->GetNeedClassPoint(K::BlackOil), 0);
}

TEST_F(LookupTest, NamesAreTranslatedAtEachCallAndUnknownTermsPassThrough) {
  // The language changes after the catalog was filled. A name translated once and stored would
  // still come out in English.
  EXPECT_TRUE(platform.localization.SetCurrentLanguage("Indonesian"));
  EXPECT_EQ(manager->GetName(TypeBuilding::Kitchen), "Dapur");
  EXPECT_EQ(manager->GetName(K::Corn), "term.Corn");  // the table has no such term
}

}  // namespace
}  // namespace vantor
