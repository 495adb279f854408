#include "market/VantorGlobalStorage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/VantorConsumables.h"
#include "core/VantorDataConsumable.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "market/VantorStorageHistory.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

void Cue(int32_t cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

const VantorDataConsumable* Record(TypeConsumable kind) {
  if (const VantorConsumables* catalog = VantorConsumables::current.get())
    for (const VantorDataConsumable& r : catalog->consumables)
      if (r.typeConsumable == kind) return &r;
  return nullptr;
}

// Credit, tokens, bones and trash are the colony's purse and waste, not goods on the shelves.
bool Listed(TypeConsumable kind) {
  const auto n = static_cast<int32_t>(kind);
  return kind != TypeConsumable::None && (n < 1 || n > 4);
}

// The top edge of a graph: a little above the largest value, and never 0.
float Top(float largest) { return largest > 0 ? largest * 1.1f : 1.0f; }

}  // namespace

// --- A row.

void VantorItemGlobalStorage::RemapRefs(CloneMap& map) {
  map.Remap(iconResource);
  map.Remap(textNameResource);
  map.Remap(textValueResource);
  map.Remap(iconResourceInBuy);
  map.Remap(textValueResourceInBuy);
}

void VantorItemGlobalStorage::Start() {
  if (!data) return;
  if (Image* icon = iconResource.get()) icon->sprite = data->sprite;
  if (Image* icon = iconResourceInBuy.get()) icon->sprite = data->sprite;
  if (Label* name = textNameResource.get()) name->SetTerm(data->name);
  if (Label* batch = textValueResourceInBuy.get()) {
    const VantorGlobalStorage* view = VantorGlobalStorage::current.get();
    if (data->canBuy)
      batch->SetTerm("storage.buy", {std::to_string(data->quantityBuy), std::to_string(view ? view->trades.buyCredit : 1)});
    else
      batch->SetTerm("storage.buy.closed");
  }
  Update();
}

void VantorItemGlobalStorage::Update() {
  const VantorManager* manager = VantorManager::current.get();
  if (!data || !manager) return;
  if (Label* value = textValueResource.get()) value->text = std::to_string(manager->GetDataResource(data->typeConsumable));
}

void VantorItemGlobalStorage::WasteResource() {
  VantorManager* manager = VantorManager::current.get();
  const VantorGlobalStorage* view = VantorGlobalStorage::current.get();
  if (!data || !manager || !view) return;
  const TypeConsumable kind = data->typeConsumable;
  if (manager->GetDataResource(kind) < std::max(view->trades.discardTake, 1)) {  // none left to discard
    Cue(1);
    return;
  }
  Cue(0);
  manager->SubResource(kind, view->trades.discardTake);
  manager->AddResource(TypeConsumable::Trash, view->trades.discardTrash);
}

void VantorItemGlobalStorage::BuyResource() {
  VantorManager* manager = VantorManager::current.get();
  const VantorGlobalStorage* view = VantorGlobalStorage::current.get();
  if (!data || !manager || !view) return;
  // Refused only when the storage is full as of the last fixed step (or the resource is not sold):
  // several buys in one step all pass, as several additions do.
  if (!manager->AvailabelStorage() || !data->canBuy || data->quantityBuy <= 0) {
    Cue(1);
    return;
  }
  const int32_t price = view->trades.buyCredit;
  const int32_t credit = manager->GetDataResource(TypeConsumable::CloudCredit);
  if (credit <= 0 || credit < price) {
    Cue(1);
    return;
  }
  // The goods first, and the credit only once they are in: whatever the ledger would drop (an
  // amount already at its limit) is never paid for.
  const TypeConsumable kind = data->typeConsumable;
  const int32_t before = manager->GetDataResource(kind);
  manager->AddResource(kind, data->quantityBuy);
  if (manager->GetDataResource(kind) == before) {
    Cue(1);
    return;
  }
  Cue(0);
  manager->SubResource(TypeConsumable::CloudCredit, price);
}

void VantorItemGlobalStorage::ShowGraph() {
  if (VantorGlobalStorage* view = VantorGlobalStorage::current.get(); view && data) {
    Cue(0);
    view->ShowGraphOf(data->typeConsumable);
  }
}

// --- The view.

void VantorGlobalStorage::RemapRefs(CloneMap& map) {
  map.Remap(parentItem);
  map.Remap(dataItem);
  map.Remap(textCloudCredit);
  map.Remap(textTrash);
  map.Remap(containerUI);
  map.Remap(_newItem);
  map.Remap(buttonBarter);
  map.Remap(textBarter);
  map.Remap(textGraphName);
  map.Remap(textGraphSpan);
  map.Remap(plotAmount);
  map.Remap(textAmountTop);
  map.Remap(plotFlow);
  map.Remap(textFlowTop);
}

void VantorGlobalStorage::Start() {
  UIBuilding::EnlistPanel(containerUI);  // the market and the building panels close it when they open
  // The graphs hold as many points as the history keeps, made once here.
  const VantorStorageHistory* history = VantorStorageHistory::current.get();
  const auto kept = static_cast<size_t>(history ? std::max(history->samplesKept, 1) : 1);
  Plot* amount = plotAmount.get();
  if (amount && amount->series.empty()) amount->series = {{amountColor, {}}};
  Plot* flow = plotFlow.get();
  if (flow && flow->series.empty()) flow->series = {{madeColor, {}}, {usedColor, {}}};
  for (Plot* plot : {amount, flow}) {
    if (!plot) continue;
    plot->slots = static_cast<int32_t>(std::max<size_t>(kept, 2));
    for (Plot::Series& s : plot->series) s.values.reserve(kept);
  }
  graphsStale_ = true;
}

void VantorGlobalStorage::ShowUI() {
  Start();  // listed before the first close-all, whichever frame the view opens on
  if (UIBuilding* panels = UIBuilding::current.get()) panels->HiddenAllUIContainers();
  Cue(0);
  if (VantorManager* manager = VantorManager::current.get()) manager->SaveGameData();
  if (const VantorStorageHistory* history = VantorStorageHistory::current.get()) history->Save();
  UpdateUIItem();
  if (GameObject* panel = containerUI.get()) panel->SetActive(true);
  RefreshCounters();
}

void VantorGlobalStorage::HiddenUI(bool activeAudio) {
  if (activeAudio) Cue(0);
  if (VantorManager* manager = VantorManager::current.get()) manager->HideUITools();
  if (GameObject* panel = containerUI.get()) panel->SetActive(false);
}

void VantorGlobalStorage::UpdateUIItem() {
  GameObject* list = parentItem.get();
  if (!list) return;
  for (GameObject* row : std::vector<GameObject*>(list->children())) scene().Destroy(*row);
  const VantorManager* manager = VantorManager::current.get();
  const VantorConsumables* catalog = VantorConsumables::current.get();
  if (!manager || !catalog || !dataItem) return;
  bool graphedListed = false;
  TypeConsumable first = TypeConsumable::None;
  for (const VantorDataConsumable& record : catalog->consumables) {
    if (!Listed(record.typeConsumable) || !manager->CheckTargetResource(record.typeConsumable)) continue;
    GameObject& row = scene().Instantiate(*dataItem, list);
    _newItem = Ref<GameObject>(&row);
    auto* item = row.GetComponent<VantorItemGlobalStorage>();
    if (!item) {
      scene().Destroy(row);
      continue;
    }
    item->data = &record;
    if (first == TypeConsumable::None) first = record.typeConsumable;
    graphedListed = graphedListed || record.typeConsumable == graphed_;
  }
  if (!graphedListed) ShowGraphOf(first);
}

void VantorGlobalStorage::BarterAsdiumOreWithSolidAsdium() {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  const int32_t ore = trades.barterOre, solid = trades.barterSolid;
  const VantorDataConsumable* oreRecord = Record(TypeConsumable::AsdiumOre);
  const VantorDataConsumable* solidRecord = Record(TypeConsumable::SolidAsdium);
  // Refused up front, with nothing taken: too little ore; solid ore still locked by class points;
  // no solid ore to give (none in the catalog, or an amount already at its limit).
  if (manager->GetDataResource(TypeConsumable::AsdiumOre) < ore ||
      !manager->CheckTargetResource(TypeConsumable::SolidAsdium) || !oreRecord || !solidRecord ||
      manager->GetDataResource(TypeConsumable::SolidAsdium) > std::numeric_limits<int32_t>::max() - solid) {
    Cue(1);
    return;
  }
  // A full storage would drop the solid ore after the ore was taken. The barter frees room (the
  // ore leaves the storage, fewer units of solid ore come in), so the solid ore goes in even then;
  // where it would not free room, a full storage refuses the barter instead.
  const bool freesRoom = !solidRecord->inStorage || (oreRecord->inStorage && ore >= solid);
  if (!freesRoom && !manager->AvailabelStorage()) {
    Cue(1);
    return;
  }
  Cue(0);
  const int32_t before = manager->GetDataResource(TypeConsumable::SolidAsdium);
  manager->SubResource(TypeConsumable::AsdiumOre, ore);
  manager->AddResource(TypeConsumable::SolidAsdium, solid);
  if (manager->GetDataResource(TypeConsumable::SolidAsdium) == before)
    manager->SetDataResource(TypeConsumable::SolidAsdium, before + solid);  // past the full storage's cap
}

void VantorGlobalStorage::ShowGraphOf(TypeConsumable kind) {
  graphed_ = kind;
  graphsStale_ = true;
  RefreshGraphs();
}

void VantorGlobalStorage::Update() {
  const GameObject* panel = containerUI.get();
  if (!panel || !panel->activeInHierarchy()) return;
  RefreshCounters();
  RefreshGraphs();
}

void VantorGlobalStorage::RefreshCounters() {
  const VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  if (Label* l = textCloudCredit.get()) l->text = std::to_string(manager->GetDataResource(TypeConsumable::CloudCredit));
  if (Label* l = textTrash.get()) l->text = std::to_string(manager->GetDataResource(TypeConsumable::Trash));
  if (Label* l = textBarter.get()) {
    const bool open = manager->CheckTargetResource(TypeConsumable::SolidAsdium);
    const char* term = open ? "storage.barter" : "storage.barter.locked";
    if (l->termKey != term) {
      if (open)
        l->SetTerm(term, {std::to_string(trades.barterOre), std::to_string(trades.barterSolid)});
      else
        l->SetTerm(term, {std::to_string(manager->GetNeedClassPoint(TypeConsumable::SolidAsdium))});
    }
  }
}

void VantorGlobalStorage::RefreshGraphs() {
  const VantorStorageHistory* history = VantorStorageHistory::current.get();
  if (!history || (!graphsStale_ && history->revision() == graphedRevision_)) return;
  graphedRevision_ = history->revision();
  if (graphsStale_) {
    graphsStale_ = false;
    if (Label* l = textGraphName.get()) {
      if (const VantorDataConsumable* r = Record(graphed_))
        l->SetTerm(r->name);
      else
        l->SetTerm("storage.graph.none");
    }
    if (Label* l = textGraphSpan.get()) {
      // In hours to a tenth (240 points a minute apart read "4", 90 read "1.5"), or in whole
      // minutes for less than an hour.
      const int64_t seconds = int64_t{history->samplesKept} * history->sampleSeconds;
      const int64_t tenths = (seconds + 180) / 360;
      std::string span = std::to_string(tenths / 10);
      if (tenths % 10 != 0) span += "." + std::to_string(tenths % 10);
      if (seconds < 3600) span = std::to_string(std::max<int64_t>(seconds / 60, 1));
      l->SetTerm(seconds < 3600 ? "storage.graph.span.minutes" : "storage.graph.span",
                 {span, std::to_string(history->sampleSeconds), std::string()});
    }
  }
  // The number of points so far, written into the caption's own text: a new sample allocates nothing.
  if (Label* l = textGraphSpan.get(); l && l->args.size() == 3) l->args[2] = std::to_string(history->count());
  // Rewritten in place: the series keep the capacity Start gave them.
  const size_t n = history->count();
  // The time axis spans at least a game hour, and grows with the history to all it keeps, so that
  // the first minutes of a colony are not squeezed against the right edge of four hours.
  const auto kept = static_cast<size_t>(std::max(history->samplesKept, 2));
  const auto hour = static_cast<size_t>(std::max(3600 / std::max(history->sampleSeconds, 1), 2));
  const auto slots = static_cast<int32_t>(std::clamp(n, std::min(hour, kept), kept));
  float most = 0, least = 0, mostFlow = 0;
  Plot* amount = plotAmount.get();
  Plot* flow = plotFlow.get();
  if (amount && !amount->series.empty()) amount->series[0].values.resize(n);
  if (flow && flow->series.size() >= 2) {
    flow->series[0].values.resize(n);
    flow->series[1].values.resize(n);
  }
  for (size_t i = 0; i < n; ++i) {
    const StorageSample s = history->At(graphed_, i);
    most = std::max(most, static_cast<float>(s.amount));
    least = std::min(least, static_cast<float>(s.amount));  // the ledger lets an amount go below zero
    mostFlow = std::max({mostFlow, static_cast<float>(s.made), static_cast<float>(s.used)});
    if (amount && !amount->series.empty()) amount->series[0].values[i] = static_cast<float>(s.amount);
    if (flow && flow->series.size() >= 2) {
      flow->series[0].values[i] = static_cast<float>(s.made);
      flow->series[1].values[i] = static_cast<float>(s.used);
    }
  }
  if (amount) amount->slots = slots;
  if (flow) flow->slots = slots;
  if (amount) {
    amount->lowest = least;
    amount->highest = Top(most);
  }
  if (flow) flow->highest = Top(mostFlow);
  if (Label* l = textAmountTop.get()) l->text = std::to_string(static_cast<int64_t>(most));
  if (Label* l = textFlowTop.get()) l->text = std::to_string(static_cast<int64_t>(mostFlow));
}

}  // namespace vantor
