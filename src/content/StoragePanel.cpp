#include "content/StoragePanel.h"

#include <algorithm>
#include <string>

#include "content/DataFile.h"
#include "content/Hud.h"
#include "content/WidgetBuild.h"
#include "market/VantorStorageHistory.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vantor {

StorageViewData LoadStorageViewData(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "storage.json");
  root.AllowOnly({"discard", "buy", "barter", "history"});
  StorageViewData out;
  DataNode discard = root["discard"];
  discard.AllowOnly({"take", "trash"});
  out.trades.discardTake = discard["take"].Int(1, 1000);
  out.trades.discardTrash = discard["trash"].Int(0, 1000);
  DataNode buy = root["buy"];
  buy.AllowOnly({"credit"});
  out.trades.buyCredit = buy["credit"].Int(1, 1000);
  DataNode barter = root["barter"];
  barter.AllowOnly({"ore", "solid"});
  out.trades.barterOre = barter["ore"].Int(1, 100000);
  out.trades.barterSolid = barter["solid"].Int(1, 100000);
  DataNode history = root["history"];
  history.AllowOnly({"sampleSeconds", "samples"});
  out.sampleSeconds = history["sampleSeconds"].Int(1, 3600);
  out.samples = history["samples"].Int(2, 10080);  // a week of minutes
  return out;
}

namespace {

constexpr Color kDim{0.7f, 0.78f, 0.86f, 1};
constexpr float kRowWidth = 500, kRowHeight = 56;
constexpr float kCardWidth = 340, kCardHeight = 384;  // the graphs' card

Label& Text(Scene& scene, GameObject& parent, const char* name, Rect rect, float size, Color color = {}) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.fontSize = size;
  label.color = color;
  return label;
}

// One resource: icon, name and amount, then discard, buy (the batch it gives, with the resource's
// icon) and the button that shows its graphs.
GameObject& RowTemplate(Scene& scene) {
  GameObject& row = scene.CreateTemplate("storage row");
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, kRowWidth, kRowHeight};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<VantorItemGlobalStorage>();
  Image& icon = AddWidget<Image>(scene, row, "icon", {8, 6, 44, 44});
  icon.raycastTarget = false;
  item.iconResource = Ref<Image>(&icon);
  item.textNameResource = Ref<Label>(&Text(scene, row, "name", {60, 4, 148, 24}, 15));
  item.textValueResource = Ref<Label>(&Text(scene, row, "amount", {60, 28, 148, 24}, 18));
  PressTo(scene, row, "storage.discard", {214, 6, 84, 44}, item, &VantorItemGlobalStorage::WasteResource);
  Button& buy = AddWidget<Button>(scene, row, "storage.buy", {304, 6, 104, 44});
  buy.onClick.Bind(item, &VantorItemGlobalStorage::BuyResource);
  Image& batchIcon = AddWidget<Image>(scene, buy.gameObject(), "icon", {4, 8, 28, 28});
  batchIcon.raycastTarget = false;
  item.iconResourceInBuy = Ref<Image>(&batchIcon);
  Label& batch = Text(scene, buy.gameObject(), "batch", {34, 0, 68, 44}, 14);
  batch.align = Label::Align::Center;
  item.textValueResourceInBuy = Ref<Label>(&batch);
  PressTo(scene, row, "storage.graph", {414, 6, 80, 44}, item, &VantorItemGlobalStorage::ShowGraph);
  return row;
}

// One graph at `top` in a card of `width` dp: the value its top edge stands for, right-aligned
// above it (its captions go to the left of that), and the plot.
void Graph(Scene& scene, GameObject& card, const char* name, float top, float width, Ref<Label>& topValue,
           Ref<Plot>& plot) {
  Label& value = Text(scene, card, (std::string(name) + " top").c_str(), {width - 130, top, 120, 20}, 13, kDim);
  value.align = Label::Align::Right;
  topValue = Ref<Label>(&value);
  plot = Ref<Plot>(&AddWidget<Plot>(scene, card, std::string(name) + " plot", {10, top + 22, width - 20, 130}));
}

// The graphs of the chosen resource: its amount, and what was made and used, in a card of `width` dp.
void BuildGraphs(Scene& scene, GameObject& card, VantorGlobalStorage& view, float width) {
  view.textGraphName = Ref<Label>(&Text(scene, card, "graph name", {10, 6, width - 20, 24}, 17));
  view.textGraphSpan = Ref<Label>(&Text(scene, card, "graph span", {10, 30, width - 20, 20}, 12, kDim));
  Text(scene, card, "amount caption", {10, 56, 200, 20}, 13, view.amountColor).SetTerm("storage.graph.amount");
  Graph(scene, card, "amount", 56, width, view.textAmountTop, view.plotAmount);
  Text(scene, card, "made caption", {10, 220, 100, 20}, 13, view.madeColor).SetTerm("storage.graph.made");
  Text(scene, card, "used caption", {110, 220, 100, 20}, 13, view.usedColor).SetTerm("storage.graph.used");
  Graph(scene, card, "flow", 220, width, view.textFlowTop, view.plotFlow);
}

}  // namespace

GameObject& BuildStorageView(Scene& scene, const StorageViewData& data, GameObject& interfaceRoot, GameObject& hud) {
  GameObject& recorder = scene.CreateObject("Storage history");
  auto& history = recorder.AddComponent<VantorStorageHistory>();
  history.sampleSeconds = data.sampleSeconds;
  history.samplesKept = data.samples;

  GameObject& holder = scene.CreateObject("Storage", &interfaceRoot);
  auto& view = holder.AddComponent<VantorGlobalStorage>();
  view.trades = data.trades;

  GameObject& panel = scene.CreateObject("panel", &holder);
  Panel& frame = panel.AddComponent<Panel>();
  // In the middle, as wide and tall as the screen leaves below the HUD, up to 880 × 640 dp.
  FitIn(frame, {8, 0, 8, 8}, {880, 640}, {0.5f, 0});
  frame.titleKey = "storage.title";
  panel.SetActive(false);
  view.containerUI = Ref<GameObject>(&panel);

  // Below the title everything scrolls as one, side by side where the panel is wide enough and one
  // under the other where it is not: the purse and the waste, the barter, the rows, the graphs.
  GameObject& body = ScrollingBody(scene, panel, 40, 14, 8);
  body.GetComponent<FitToParent>()->margin.bottom = 64;
  body.GetComponent<ListContainer>()->wrap = true;
  GameObject& purse = Block(scene, body, "purse", {kRowWidth, 50});
  Text(scene, purse, "credit caption", {0, 0, 110, 18}, 13, kDim).SetTerm("resource.cloudcredit.name");
  view.textCloudCredit = Ref<Label>(&Text(scene, purse, "credit", {0, 18, 110, 26}, 18));
  Text(scene, purse, "trash caption", {120, 0, 110, 18}, 13, kDim).SetTerm("resource.trash.name");
  view.textTrash = Ref<Label>(&Text(scene, purse, "trash", {120, 18, 110, 26}, 18));
  GameObject& barterBlock = Block(scene, body, "barter", {kCardWidth, 50});
  Button& barter = AddWidget<Button>(scene, barterBlock, "storage.barter", {0, 0, kCardWidth, 44});
  barter.onClick.Bind(view, &VantorGlobalStorage::BarterAsdiumOreWithSolidAsdium);
  Label& barterText = Text(scene, barter.gameObject(), "caption", {8, 0, kCardWidth - 16, 44}, 14);
  barterText.align = Label::Align::Center;
  view.buttonBarter = Ref<Button>(&barter);
  view.textBarter = Ref<Label>(&barterText);

  GameObject& list = GrowingList(scene, body, "resources", kRowWidth, 6);
  view.parentItem = Ref<GameObject>(&list);
  view.dataItem = Ref<GameObject>(&RowTemplate(scene));

  GameObject& card = Block(scene, body, "graphs", {kCardWidth, kCardHeight});
  card.GetComponent<Panel>()->background = kRowBackground;
  BuildGraphs(scene, card, view, kCardWidth);

  Button& close = AddWidget<Button>(scene, panel, "storage.close", {});
  FitIn(close, {14, 0, 14, 12}, {0, 44}, {0, 1});
  close.termKey = "storage.close";
  close.onClick.BindCall(view, [](VantorGlobalStorage& v) { v.HiddenUI(true); });

  AddHudButton(scene, hud, "storage view", HudSlot::Storage, "hud.storage-view", view, &VantorGlobalStorage::ShowUI);
  return holder;
}

}  // namespace vantor
