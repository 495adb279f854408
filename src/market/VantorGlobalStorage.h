#pragma once
// The storage view: one row per unlocked resource with its amount, and three small trades on the
// colony's own stock: discard (a unit becomes Trash), buy (a resource's batch for CloudCredit,
// while the storage has room) and the barter of ore for solid ore. Beside the rows, the graphs of
// the chosen resource's history (VantorStorageHistory). A scene singleton; opening it saves the
// colony. Every refused trade plays cue 1 and changes nothing.
//
// The trades keep two promises the plain ledger would not: a buy is paid only when its goods are
// in the storage (several buys between two fixed steps all pass the storage test, as additions
// do, and every one paid for arrives), and the barter never takes ore without giving solid ore
// (see BarterAsdiumOreWithSolidAsdium).

#include <cstdint>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

class Button;
class Image;
class Label;
class Plot;
struct VantorDataConsumable;

// The amounts of the trades (scene data).
struct StorageTrades {
  int32_t discardTake = 1;   // units of the resource a discard takes [Limit: > 0]
  int32_t discardTrash = 1;  // Trash it gives
  int32_t buyCredit = 1;     // CloudCredit a buy costs [Limit: > 0]
  int32_t barterOre = 25;    // AsdiumOre the barter takes [Limit: > 0]
  int32_t barterSolid = 1;   // SolidAsdium it gives [Limit: > 0]
};

// One row of the view.
class VantorItemGlobalStorage : public ComponentOf<VantorItemGlobalStorage> {
 public:
  Ref<Image> iconResource;
  Ref<Label> textNameResource;
  Ref<Label> textValueResource;
  Ref<Image> iconResourceInBuy;
  Ref<Label> textValueResourceInBuy;
  const VantorDataConsumable* data = nullptr;  // the resource's catalog record

  void Start() override;   // icons, name and the buy button's batch
  void Update() override;  // the amount
  void RemapRefs(CloneMap& map) override;

  void WasteResource();
  void BuyResource();
  // Shows this resource's history in the view's graphs.
  void ShowGraph();
};

class VantorGlobalStorage : public ComponentOf<VantorGlobalStorage> {
 public:
  static inline Ref<VantorGlobalStorage> current;

  Ref<GameObject> parentItem;  // the list the rows go in
  Ref<GameObject> dataItem;    // a row, with a VantorItemGlobalStorage
  Ref<Label> textCloudCredit;
  Ref<Label> textTrash;
  Ref<GameObject> containerUI;  // the panel
  Ref<GameObject> _newItem;     // the row made last
  StorageTrades trades;
  // The barter button and its caption, which says when solid ore is still locked.
  Ref<Button> buttonBarter;
  Ref<Label> textBarter;
  // The graphs of the chosen resource: its name, the amount, and what was made and used a minute,
  // each with the value its top edge stands for.
  Ref<Label> textGraphName;
  Ref<Label> textGraphSpan;
  Ref<Plot> plotAmount;
  Ref<Label> textAmountTop;
  Ref<Plot> plotFlow;
  Ref<Label> textFlowTop;
  Color madeColor{0.35f, 0.85f, 0.4f, 1};
  Color usedColor{0.95f, 0.45f, 0.35f, 1};
  Color amountColor{0.45f, 0.7f, 1, 1};

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Closes the other panels (so the view never lies over one), cue 0, saves the colony and the
  // storage history, lists the rows, shows the panel.
  void ShowUI();
  void HiddenUI(bool activeAudio);
  void UpdateUIItem();
  void BarterAsdiumOreWithSolidAsdium();

  // The resource the graphs show; None before the view first opens.
  TypeConsumable graphed() const { return graphed_; }
  void ShowGraphOf(TypeConsumable kind);

 private:
  void RefreshCounters();
  void RefreshGraphs();
  TypeConsumable graphed_ = TypeConsumable::None;
  uint64_t graphedRevision_ = 0;
  bool graphsStale_ = true;
};

}  // namespace vantor
