#include "content/MarketPanel.h"

#include <algorithm>

#include "content/Hud.h"
#include "content/WidgetBuild.h"
#include "market/UIDigitalMarket.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

// One offer: icon, name, price, and the buy button.
GameObject& RowTemplate(Scene& scene) {
  GameObject& row = scene.CreateTemplate("market row");
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, 392, 60};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<UIItemDigitalMarketBuilding>();
  Image& icon = AddWidget<Image>(scene, row, "icon", {8, 6, 48, 48});
  icon.raycastTarget = false;
  item.icon = Ref<Image>(&icon);
  Label& name = AddWidget<Label>(scene, row, "name", {64, 6, 200, 24});
  name.fontSize = 16;
  item.textName = Ref<Label>(&name);
  Label& price = AddWidget<Label>(scene, row, "price", {64, 32, 90, 22});
  price.fontSize = 14;
  price.color = {0.7f, 0.78f, 0.86f, 1};
  item.textPrice = Ref<Label>(&price);
  Label& currency = AddWidget<Label>(scene, row, "currency", {156, 32, 120, 22});
  currency.fontSize = 14;
  currency.color = price.color;
  item.textCurrency = Ref<Label>(&currency);
  PressTo(scene, row, "market.buy", {282, 8, 102, 44}, item, &UIItemDigitalMarketBuilding::BuildBuilding);
  return row;
}

}  // namespace

GameObject& BuildMarket(Scene& scene, GameObject& interfaceRoot, GameObject& hud) {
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
  frame.titleKey = "market.title";
  panel.SetActive(false);
  market.containerDigitalMarket = Ref<GameObject>(&panel);

  GameObject& list = ChildOf(scene, panel, "offers");
  Panel& view = list.AddComponent<Panel>();
  view.background.a = 0;
  FitIn(view, {14, 44, 14, 64});
  auto& rows = list.AddComponent<ListContainer>();
  rows.spacing = 6;
  market.parentItems = Ref<GameObject>(&list);
  market.itemBuildings = Ref<GameObject>(&RowTemplate(scene));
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
