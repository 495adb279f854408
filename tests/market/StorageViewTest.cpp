// The storage view on the real colony: which resources get a row, the discard, buy and barter at
// their thresholds, with the storage full and with solid ore still locked, several buys between
// two fixed steps, and the save that opening the view writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "core/VantorConsumables.h"
#include "core/VantorSaveSystem.h"
#include "market/VantorGlobalStorage.h"
#include "market/UIDigitalMarket.h"
#include "market/VantorStorageHistory.h"
#include "platform/FileSystem.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

using Kind = TypeConsumable;

class StorageViewTest : public ::testing::Test, public ColonyFixture {
 public:
  VantorGlobalStorage& View() const { return *VantorGlobalStorage::current; }

  // The button on the object at `path` (names separated by '/') below `root`.
  static Button* ButtonAt(const GameObject& root, const std::string& path) {
    GameObject* o = root.FindChild(path);
    return o ? o->GetComponent<Button>() : nullptr;
  }

  // Opens the view as the player does, from the HUD's button.
  void Open() {
    Button* open = ButtonAt(*colony.interface, "HUD/storage view");
    ASSERT_NE(open, nullptr);
    open->Click();
    Frames(1);
    ASSERT_TRUE(View().containerUI->activeInHierarchy());
  }

  std::vector<Kind> Rows() const {
    std::vector<Kind> kinds;
    for (GameObject* row : View().parentItem->children())
      if (auto* item = row->GetComponent<VantorItemGlobalStorage>(); item && !row->IsDestroyed() && item->data)
        kinds.push_back(item->data->typeConsumable);
    return kinds;
  }

  GameObject* RowOf(Kind kind) const {
    for (GameObject* row : View().parentItem->children())
      if (auto* item = row->GetComponent<VantorItemGlobalStorage>(); item && item->data && item->data->typeConsumable == kind)
        return row;
    return nullptr;
  }

  // Presses a row's button (its object's name, e.g. "storage.buy").
  void Press(Kind kind, const std::string& button) {
    GameObject* row = RowOf(kind);
    ASSERT_NE(row, nullptr) << "no row for " << NameOf(kind);
    Button* b = ButtonAt(*row, button);
    ASSERT_NE(b, nullptr);
    b->Click();
  }

  int32_t Amount(Kind kind) const { return Manager().GetDataResource(kind); }

  // Fills the storage with corn to `free` units short of its capacity, as the next fixed step sees it.
  void FillStorage(int32_t free) {
    Frames(1);
    const int32_t room = Manager().maxStorage - Manager().currentStorage;
    Manager().SetDataResource(Kind::Corn, Amount(Kind::Corn) + room - free);
    Frames(1);
    ASSERT_EQ(Manager().maxStorage - Manager().currentStorage, free);
  }

  std::map<Kind, int32_t> Ledger() const {
    std::map<Kind, int32_t> amounts;
    for (const VantorDataConsumable& r : VantorConsumables::current->consumables)
      amounts[r.typeConsumable] = r.total;
    return amounts;
  }
};

struct RowsCase {
  int32_t classPoints;
  std::vector<Kind> listed;
  std::vector<Kind> absent;
};

TEST_F(StorageViewTest, ListsTheUnlockedGoodsButNeverThePurseOrTheWaste) {
  const std::vector<Kind> never = {Kind::CloudCredit, Kind::TokenTransaction, Kind::UniqueBone, Kind::Trash};
  const RowsCase cases[] = {
      {0, {Kind::AsdiumOre, Kind::Corn, Kind::RoastedCorn, Kind::Bowl, Kind::Barrel}, {Kind::Water, Kind::SolidAsdium}},
      {5, {Kind::Water}, {Kind::Grits}},
      {10, {Kind::Grits}, {Kind::CornOil}},
      {79, {Kind::Grape, Kind::BlackOil}, {Kind::SolidAsdium}},
      {80, {Kind::SolidAsdium}, {}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE("class points " + std::to_string(c.classPoints));
    Manager().classPointExperiences = c.classPoints;
    Open();
    const std::vector<Kind> rows = Rows();
    for (Kind k : c.listed) EXPECT_NE(std::find(rows.begin(), rows.end(), k), rows.end()) << NameOf(k);
    for (Kind k : c.absent) EXPECT_EQ(std::find(rows.begin(), rows.end(), k), rows.end()) << NameOf(k);
    for (Kind k : never) EXPECT_EQ(std::find(rows.begin(), rows.end(), k), rows.end()) << NameOf(k);
    // In catalog order.
    std::vector<Kind> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(rows, sorted);
    View().HiddenUI(false);
  }
}

// One trade from a set-up ledger: the cue it plays and what it changes (every other amount stays).
struct TradeCase {
  const char* name;
  int32_t classPoints;
  std::map<Kind, int32_t> amounts;  // set before the trade
  int32_t free;                     // storage room left as the trade sees it; -1: as it is
  Kind row;                         // None: the barter
  const char* button;
  bool accepted;
  std::map<Kind, int32_t> changes;
};

TEST_F(StorageViewTest, TradesAtTheirThresholdsAndWithTheStorageFull) {
  const TradeCase cases[] = {
      {"discard the last corn", 0, {{Kind::Corn, 1}}, -1, Kind::Corn, "storage.discard", true,
       {{Kind::Corn, -1}, {Kind::Trash, 1}}},
      {"discard with no corn", 0, {{Kind::Corn, 0}}, -1, Kind::Corn, "storage.discard", false, {}},
      {"discard into a full storage", 0, {}, 0, Kind::Corn, "storage.discard", true, {{Kind::Corn, -1}, {Kind::Trash, 1}}},
      {"buy with the last credit", 0, {{Kind::CloudCredit, 1}}, -1, Kind::Corn, "storage.buy", true,
       {{Kind::CloudCredit, -1}, {Kind::Corn, 5}}},
      {"buy with no credit", 0, {{Kind::CloudCredit, 0}}, -1, Kind::Corn, "storage.buy", false, {}},
      {"buy with the storage full", 0, {}, 0, Kind::Corn, "storage.buy", false, {}},
      {"buy with one unit of room: the whole batch", 0, {}, 1, Kind::RoastedCorn, "storage.buy", true,
       {{Kind::CloudCredit, -1}, {Kind::RoastedCorn, 3}}},
      {"buy what is not sold", 10, {}, -1, Kind::Grits, "storage.buy", false, {}},
      {"barter 25 ore", 80, {{Kind::AsdiumOre, 25}}, -1, Kind::None, nullptr, true,
       {{Kind::AsdiumOre, -25}, {Kind::SolidAsdium, 1}}},
      {"barter 24 ore", 80, {{Kind::AsdiumOre, 24}}, -1, Kind::None, nullptr, false, {}},
      {"barter while solid ore is locked", 79, {{Kind::AsdiumOre, 25}}, -1, Kind::None, nullptr, false, {}},
      {"barter with the storage full: the solid ore still comes", 80, {{Kind::AsdiumOre, 30}}, 0, Kind::None, nullptr,
       true, {{Kind::AsdiumOre, -25}, {Kind::SolidAsdium, 1}}},
  };
  for (const TradeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Manager().classPointExperiences = c.classPoints;
    for (const auto& [kind, amount] : c.amounts) Manager().SetDataResource(kind, amount);
    if (c.free >= 0) FillStorage(c.free);
    Open();
    const std::map<Kind, int32_t> before = Ledger();
    const int pressed = Played("cue.press"), refused = Played("cue.refused");
    if (c.row == Kind::None)
      View().buttonBarter->Click();
    else
      Press(c.row, c.button);
    EXPECT_EQ(Played("cue.press") - pressed, c.accepted ? 1 : 0);
    EXPECT_EQ(Played("cue.refused") - refused, c.accepted ? 0 : 1);
    for (const auto& [kind, amount] : Ledger()) {
      const auto change = c.changes.find(kind);
      EXPECT_EQ(amount - before.at(kind), change == c.changes.end() ? 0 : change->second) << NameOf(kind);
    }
    View().HiddenUI(false);
    // The next case starts from the colony's own storage.
    Manager().SetDataResource(Kind::Corn, 10);
    Manager().SetDataResource(Kind::AsdiumOre, 10);
    Manager().SetDataResource(Kind::CloudCredit, 120);
    Frames(1);
  }
}

TEST_F(StorageViewTest, BuysBetweenTwoFixedStepsAllPassAndEachArrivesThatWasPaidFor) {
  FillStorage(1);
  Open();
  const int32_t credit = Amount(Kind::CloudCredit), corn = Amount(Kind::Corn);
  // The storage test compares with the last fixed step: all three pass, carrying it past its capacity.
  for (int i = 0; i < 3; ++i) Press(Kind::Corn, "storage.buy");
  EXPECT_EQ(Amount(Kind::CloudCredit), credit - 3);
  EXPECT_EQ(Amount(Kind::Corn), corn + 15);
  Frames(1);
  EXPECT_FALSE(Manager().AvailabelStorage());
  Press(Kind::Corn, "storage.buy");
  EXPECT_EQ(Amount(Kind::CloudCredit), credit - 3) << "a full storage refuses, and takes no credit";
  EXPECT_EQ(Amount(Kind::Corn), corn + 15);
}

TEST_F(StorageViewTest, ABuyTheLedgerCannotTakeIsNotPaidFor) {
  // Corn kept outside the storage and already at the largest amount: the batch would be lost.
  for (VantorDataConsumable& r : VantorConsumables::current->consumables)
    if (r.typeConsumable == Kind::Corn) r.inStorage = false;
  Manager().SetDataResource(Kind::Corn, std::numeric_limits<int32_t>::max());
  Frames(1);
  Open();
  const int32_t credit = Amount(Kind::CloudCredit);
  const int refused = Played("cue.refused");
  Press(Kind::Corn, "storage.buy");
  EXPECT_EQ(Amount(Kind::CloudCredit), credit);
  EXPECT_EQ(Played("cue.refused") - refused, 1);
}

TEST_F(StorageViewTest, OpeningSavesTheColonyAndItsHistory) {
  FileSystem& files = *platform.files;
  const std::string folder = platform.headlessDevice.dataPath;
  ASSERT_FALSE(files.Exists(folder + "/data.vantor"));
  Open();
  EXPECT_TRUE(files.Exists(folder + "/data.vantor"));
  EXPECT_TRUE(files.Exists(folder + "/" + VantorStorageHistory::kFileName));
  // The view says when the barter opens while solid ore is locked, and what it trades after.
  EXPECT_EQ(View().textBarter->termKey, "storage.barter.locked");
  Manager().classPointExperiences = 80;
  Frames(1);
  EXPECT_EQ(View().textBarter->termKey, "storage.barter");
  EXPECT_EQ(View().textBarter->args, (std::vector<std::string>{"25", "1"}));
}

TEST_F(StorageViewTest, TheMarketClosesTheViewAndTheViewClosesTheMarket) {
  Open();
  Button* market = ButtonAt(*colony.interface, "HUD/market");
  ASSERT_NE(market, nullptr);
  market->Click();
  Frames(1);
  EXPECT_FALSE(View().containerUI->activeInHierarchy());
  ASSERT_TRUE(UIDigitalMarket::current->containerDigitalMarket->activeInHierarchy());
  Open();
  EXPECT_FALSE(UIDigitalMarket::current->containerDigitalMarket->activeInHierarchy());
}

}  // namespace
}  // namespace vantor::test
