#include "content/MarketPanel.h"

#include <algorithm>
#include <utility>

#include "content/Hud.h"
#include "content/WidgetBuild.h"
#include "core/VantorConstant.h"
#include "market/UIDigitalMarket.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

constexpr float kRowHeight = 96;

// One offer: icon, name, description, price with the paying resource's icon, and the build button.
template <class Row>
GameObject& RowTemplate(Scene& scene, const char* name, Ref<Label> Row::*title, Ref<Label> Row::*cost) {
  GameObject& row = scene.CreateTemplate(name);
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, 392, kRowHeight};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<Row>();
  // A tap on the icon shows the description at full size on a card over the row; a tap on the card hides it.
  PressTo(scene, row, "market.details", {8, 8, 48, 48}, item, &Row::ShowDescription).termKey.clear();
  Image& icon = AddWidget<Image>(scene, row, "icon", {8, 8, 48, 48});
  icon.raycastTarget = false;
  item.iconBuilding = Ref<Image>(&icon);
  Label& label = AddWidget<Label>(scene, row, "name", {64, 4, 210, 24});
  label.fontSize = 16;
  item.*title = Ref<Label>(&label);
  Label& description = AddWidget<Label>(scene, row, "description", {64, 28, 212, 40});
  description.fontSize = 12;
  description.color = {0.78f, 0.82f, 0.88f, 1};
  item.buildingDescription = Ref<Label>(&description);
  Label& price = AddWidget<Label>(scene, row, "price", {64, 70, 100, 22});
  price.fontSize = 14;
  price.color = {0.7f, 0.78f, 0.86f, 1};
  item.*cost = Ref<Label>(&price);
  Image& paidIn = AddWidget<Image>(scene, row, "resource", {166, 71, 20, 20});
  paidIn.raycastTarget = false;
  item.iconResource = Ref<Image>(&paidIn);
  PressTo(scene, row, "market.buy", {282, 26, 102, 44}, item, &Row::BuildBuilding);
  GameObject& card = ChildOf(scene, row, "details");
  Attach<Panel>(card, {0, 0, 392, kRowHeight}).background = {0.16f, 0.2f, 0.27f, 1};
  PressTo(scene, card, "market.details.close", {0, 0, 392, kRowHeight}, item, &Row::HiddenDescription).termKey.clear();
  Label& full = AddWidget<Label>(scene, card, "description", {12, 6, 368, kRowHeight - 12});
  full.fontSize = 15;
  card.SetActive(false);
  item.cardDetailItem = Ref<GameObject>(&card);
  return row;
}

// One stock of the header: the resource's icon and its amount.
Label& Counter(Scene& scene, GameObject& panel, const std::vector<VantorDataConsumable>& resources, const char* name,
               TypeConsumable kind, float x) {
  Image& icon = AddWidget<Image>(scene, panel, std::string(name) + " icon", {x, 44, 24, 24});
  icon.raycastTarget = false;
  for (const VantorDataConsumable& r : resources)
    if (r.typeConsumable == kind) {
      icon.sprite = r.sprite;
      break;
    }
  Label& amount = AddWidget<Label>(scene, panel, name, {x + 30, 42, 96, 28});
  amount.fontSize = 16;
  return amount;
}

}  // namespace

GameObject& BuildMarket(Scene& scene, const std::vector<VantorDataConsumable>& resources, GameObject& interfaceRoot,
                        GameObject& hud) {
  GameObject& holder = scene.CreateObject("Market", &interfaceRoot);
  auto& market = holder.AddComponent<UIDigitalMarket>();

  // The touch handle over the ghost, under the panel and the controls (so they stay on top of it).
  GameObject& handleObject = scene.CreateObject("ghost handle", &holder);
  Panel& handle = handleObject.AddComponent<Panel>();
  handle.background.a = 0;
  handleObject.SetActive(false);
  market.ghostHandle = Ref<Panel>(&handle);

  GameObject& panel = scene.CreateObject("panel", &holder);
  Panel& frame = panel.AddComponent<Panel>();
  // In the middle, as tall as the screen leaves below the HUD, up to 520 dp.
  FitIn(frame, {0, 0, 0, 8}, {420, 520}, {0.5f, 0});
  panel.SetActive(false);
  market.containerDigitalMarket = Ref<GameObject>(&panel);

  // The open menu's title, the stocks that pay, and the menu tabs.
  Label& title = AddWidget<Label>(scene, panel, "menu title", {14, 8, 392, 30});
  title.fontSize = 20;
  title.align = Label::Align::Center;
  market.textMenuResource = Ref<Label>(&title);
  market.textResourceCloudCredit = Ref<Label>(&Counter(scene, panel, resources, "cloud credit", TypeConsumable::CloudCredit, 14));
  market.textResourceSolidAsdium = Ref<Label>(&Counter(scene, panel, resources, "solid asdium", TypeConsumable::SolidAsdium, 146));
  market.textResourceAsdiumOre = Ref<Label>(&Counter(scene, panel, resources, "asdium ore", TypeConsumable::AsdiumOre, 278));
  Button& buildings = AddWidget<Button>(scene, panel, "digital-market.menu.buildings", {14, 76, 194, 40});
  buildings.termKey = "digital-market.menu.buildings";
  buildings.onClick.BindCall(market, [](UIDigitalMarket& m) { m.ChangeMenu(1); });
  Button& extensions = AddWidget<Button>(scene, panel, "digital-market.menu.extensions", {212, 76, 194, 40});
  extensions.termKey = "digital-market.menu.extensions";
  extensions.onClick.BindCall(market, [](UIDigitalMarket& m) { m.ChangeMenu(2); });
  // A bright bar along the foot of the open menu's tab.
  for (auto [tab, marker] : {std::pair{&buildings, &market.tabMarkerBuildings}, std::pair{&extensions, &market.tabMarkerExtensions}}) {
    Panel& bar = AddWidget<Panel>(scene, tab->gameObject(), "open tab", {6, 35, 182, 4});
    bar.background = {0.98f, 0.78f, 0.3f, 1};
    bar.raycastTarget = false;
    *marker = Ref<GameObject>(&bar.gameObject());
  }

  GameObject& list = ChildOf(scene, panel, "offers");
  Panel& view = list.AddComponent<Panel>();
  view.background.a = 0;
  FitIn(view, {14, 124, 14, 64});
  auto& rows = list.AddComponent<ListContainer>();
  rows.spacing = 6;
  market.parentItems = Ref<GameObject>(&list);
  market.itemBuildings = Ref<GameObject>(&RowTemplate(scene, "market building row", &UIItemDigitalMarketBuilding::buildingName,
                                                      &UIItemDigitalMarketBuilding::buildingPrice));
  market.itemExtensions = Ref<GameObject>(&RowTemplate(scene, "market extension row",
                                                       &UIItemDigitalMarketExtension::extensionName,
                                                       &UIItemDigitalMarketExtension::extensionPrice));
  Button& close = PressTo(scene, panel, "market.close", {14, -12, 392, 44}, market, &UIDigitalMarket::HiddenDigitalMarketing);
  close.anchor = close.pivot = {0, 1};

  // The placement controls, along the bottom of the screen.
  GameObject& tools = scene.CreateObject("placement tools", &holder);
  Panel& bar = tools.AddComponent<Panel>();
  bar.rect = {0, -8, 372, 64};
  bar.anchor = bar.pivot = {0.5f, 1};
  // Rotate turns on the press and repeats while held, so it listens to press and release, not click.
  Button& rotate = AddWidget<Button>(scene, tools, "placement.rotate", {8, 8, 112, 48});
  rotate.termKey = "placement.rotate";
  rotate.onPress.Bind(market, &UIDigitalMarket::RotatePress);
  rotate.onRelease.Bind(market, &UIDigitalMarket::RotateRelease);
  rotate.onPointerLeave.Bind(market, &UIDigitalMarket::RotateRelease);
  PressTo(scene, tools, "placement.confirm", {130, 8, 112, 48}, market, &UIDigitalMarket::Confirm);
  PressTo(scene, tools, "placement.cancel", {252, 8, 112, 48}, market, &UIDigitalMarket::Cancel);
  tools.SetActive(false);
  market.toolsPrototype = Ref<GameObject>(&tools);

  // The ghost of a placement stands in the world, not among the widgets.
  if (UIBuilding* panels = interfaceRoot.GetComponent<UIBuilding>()) {
    if (!panels->containerPrototype) panels->containerPrototype = Ref<GameObject>(&scene.CreateObject("placement ghost"));
    panels->containersUI.emplace_back(&panel);
    panels->placementTools.emplace_back(&tools);
  }

  AddHudButton(scene, hud, "market", HudSlot::Market, "hud.market", market, &UIDigitalMarket::ShowDigitalMarketing);
  return holder;
}

}  // namespace vantor
