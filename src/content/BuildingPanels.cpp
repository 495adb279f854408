#include "content/BuildingPanels.h"

#include "buildings/VantorBuildingDestroy.h"
#include "buildings/VantorBuildingRepair.h"
#include "content/WidgetBuild.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/OrvUIItemBuildingInJob.h"
#include "ui/OrvUIItemBuildingJob.h"
#include "ui/OrvUIItemTargetResourceJob.h"

namespace vantor {
namespace {

// A caption in the player's language.
Label& Caption(Scene& scene, GameObject& parent, const char* name, Rect rect, const char* term, float size = 15) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.SetTerm(term);
  label.fontSize = size;
  label.color = {0.7f, 0.78f, 0.86f, 1};
  return label;
}

// A value the game writes (names and numbers).
Label& Value(Scene& scene, GameObject& parent, const char* name, Rect rect, float size = 16) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.fontSize = size;
  return label;
}

// A dialog of `size` dp in the middle of the screen, `drop` dp below the HUD where there is room.
GameObject& Dialog(Scene& scene, GameObject& holder, const char* title, Vec2 size, float drop) {
  GameObject& o = scene.CreateObject("panel", &holder);
  Panel& panel = o.AddComponent<Panel>();
  panel.titleKey = title;
  FitDialog(panel, size, drop);
  o.SetActive(false);
  return o;
}

// --- The job-building panel.

// The strip of one row of a worker list, with the row component `Item` and its two first lines:
// the worker's name and, smaller, what it does.
template <class Item>
Item& RowTemplate(Scene& scene, const char* name, float height, Ref<Label> Item::*second) {
  GameObject& row = scene.CreateTemplate(name);
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, 392, height};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<Item>();
  item.textWorkerName = Ref<Label>(&Value(scene, row, "name", {10, 6, 186, 22}));
  item.*second = Ref<Label>(&Value(scene, row, "second line", {10, 30, 186, 20}, 14));
  return item;
}

// One product option: its frame and icon; pressing it sets the door.
GameObject& OptionTemplate(Scene& scene) {
  GameObject& option = scene.CreateTemplate("product option");
  auto& item = option.AddComponent<OrvUIItemTargetResourceJob>();
  Button& button = option.AddComponent<Button>();
  button.rect = {0, 0, 48, 48};
  button.onClick.Bind(item, &OrvUIItemTargetResourceJob::ChangeTargetResource);
  item.imagePlace = Ref<Image>(&Picture(scene, option, "frame", {0, 0, 48, 48}));
  item.iconResource = Ref<Image>(&Picture(scene, option, "icon", {6, 6, 36, 36}));
  return option;
}

// A worker employed here: name and product above, dismiss and follow at the side, the options below.
GameObject& InJobTemplate(Scene& scene) {
  auto& item = RowTemplate(scene, "employed row", 104, &OrvUIItemBuildingInJob::textTargetResource);
  GameObject& row = item.gameObject();
  PressTo(scene, row, "buildingjob.dismiss", {200, 6, 92, 40}, item, &OrvUIItemBuildingInJob::RemoveWorker);
  PressTo(scene, row, "buildingjob.follow", {296, 6, 90, 40}, item, &OrvUIItemBuildingInJob::FollowWorker);
  GameObject& options = List(scene, row, "options", {8, 52, 376, 48}, ListContainer::Axis::Horizontal, 8);
  item.transform_ParentTargetResource = Ref<GameObject>(&options);
  item.template_TargetResource = Ref<GameObject>(&OptionTemplate(scene));
  return row;
}

// A worker without a job: name, what it does, health and energy; employ and follow at the side.
GameObject& ReadyTemplate(Scene& scene) {
  auto& item = RowTemplate(scene, "jobless row", 76, &OrvUIItemBuildingJob::textLieIdle);
  GameObject& row = item.gameObject();
  // The captions wide enough for the longest language's words ("Kesehatan").
  Caption(scene, row, "health caption", {10, 52, 70, 20}, "buildingjob.health", 13);
  item.textHealthInfo = Ref<Label>(&Value(scene, row, "health", {80, 52, 48, 20}, 14));
  Caption(scene, row, "energy caption", {130, 52, 52, 20}, "buildingjob.energy", 13);
  item.textEnergyInfo = Ref<Label>(&Value(scene, row, "energy", {182, 52, 56, 20}, 14));
  // Wide enough for the longest language's words ("Pekerjakan").
  PressTo(scene, row, "buildingjob.employ", {200, 10, 106, 44}, item, &OrvUIItemBuildingJob::AddWorker);
  PressTo(scene, row, "buildingjob.follow", {310, 10, 76, 44}, item, &OrvUIItemBuildingJob::FollowWorker);
  return row;
}

void BuildJobPanel(Scene& scene, const GameContent& content, GameObject& root) {
  GameObject& holder = scene.CreateObject("BuildingJob", &root);
  auto& panel = holder.AddComponent<OrvUIBuildingJob>();
  panel.sprite_ShowArea = content.markerChosen;
  panel.sprite_HideArea = content.markerNotChosen;

  GameObject& container = scene.CreateObject("panel", &holder);
  Panel& window = container.AddComponent<Panel>();
  // On the right, below the HUD, as tall as the screen leaves.
  FitIn(window, {8, 0, 8, 8}, {424, 0}, {1, 0});
  container.SetActive(false);
  panel.containerUI = Ref<GameObject>(&container);

  panel.icon_Building = Ref<Image>(&Picture(scene, container, "icon", {12, 10, 36, 36}));
  panel.text_BuildingName = Ref<Label>(&Value(scene, container, "name", {56, 14, 200, 28}, 20));
  PressTo(scene, container, "buildingjob.close", {328, 8, 84, 40}, panel, &OrvUIBuildingJob::HideUI);

  // Below the title row everything scrolls as one: the counts and buttons, then the employed
  // workers, then those without a job, each list as long as its rows.
  GameObject& body = ScrollingBody(scene, container, 48, 8, 8);
  GameObject& header = Block(scene, body, "header", {408, 112});
  Caption(scene, header, "employed caption", {4, 8, 200, 22}, "buildingjob.employed");
  panel.textInfoSpaceWorker = Ref<Label>(&Value(scene, header, "employed", {208, 8, 80, 22}));
  PressTo(scene, header, "buildingjob.repair", {4, 38, 124, 44}, panel, &OrvUIBuildingJob::ShowDialogBuildingRepair);
  PressTo(scene, header, "buildingjob.demolish", {136, 38, 124, 44}, panel,
        &OrvUIBuildingJob::ShowDialogBuildingDestroy);
  PressTo(scene, header, "buildingjob.area", {268, 38, 100, 44}, panel, &OrvUIBuildingJob::ToggleArea);
  Image& area = Picture(scene, header, "area icon", {374, 48, 24, 24});
  area.sprite = content.markerNotChosen;
  panel.icon_ShowHideArea = Ref<Image>(&area);
  Caption(scene, header, "employed list caption", {4, 90, 400, 22}, "buildingjob.in-job");
  GameObject& employed = GrowingList(scene, body, "employed list", 408, 6);
  Caption(scene, Block(scene, body, "jobless list caption", {408, 22}), "caption", {4, 0, 400, 22}, "buildingjob.ready");
  GameObject& ready = GrowingList(scene, body, "jobless list", 408, 6);
  panel.parentItemWorkerInJob = Ref<GameObject>(&employed);
  panel.template_ItemWorkerInJob = Ref<GameObject>(&InJobTemplate(scene));
  panel.parentItemWorkerReady = Ref<GameObject>(&ready);
  panel.template_ItemWorkerReady = Ref<GameObject>(&ReadyTemplate(scene));
}

// --- Repair and demolition.

void BuildRepairPanel(Scene& scene, GameObject& root) {
  GameObject& holder = scene.CreateObject("BuildingRepair", &root);
  auto& repair = holder.AddComponent<VantorBuildingRepair>();
  GameObject& panel = Dialog(scene, holder, "repair.title", {380, 248}, 60);
  repair.containerUI = Ref<GameObject>(&panel);
  Caption(scene, panel, "health caption", {16, 44, 170, 24}, "repair.health");
  repair.textHealth = Ref<Label>(&Value(scene, panel, "health", {190, 44, 170, 24}));
  Caption(scene, panel, "ore caption", {16, 80, 170, 24}, "resource.asdiumore.name");
  repair.textResourceAsdiumOre = Ref<Label>(&Value(scene, panel, "ore", {190, 80, 80, 24}));
  repair.textBenefitAsdiumOre = Ref<Label>(&Value(scene, panel, "ore benefit", {276, 80, 88, 24}));
  PressTo(scene, panel, "repair.with-ore", {16, 108, 348, 44}, repair, &VantorBuildingRepair::RepairWithAsdiumOre);
  Caption(scene, panel, "solid caption", {16, 164, 170, 24}, "resource.solidasdium.name");
  repair.textResourceSolidAsdium = Ref<Label>(&Value(scene, panel, "solid", {190, 164, 80, 24}));
  repair.textBenefitSolidAsdium = Ref<Label>(&Value(scene, panel, "solid benefit", {276, 164, 88, 24}));
  PressTo(scene, panel, "repair.with-solid", {16, 192, 348, 44}, repair, &VantorBuildingRepair::RepairWithSolidAsdium);
  // Closed from the title row, so the dialog keeps to a short screen.
  Button& close = PressTo(scene, panel, "repair.close", {-12, 4, 84, 36}, repair, &VantorBuildingRepair::HiddenUI);
  close.anchor = close.pivot = {1, 0};
}

void BuildDestroyPanel(Scene& scene, GameObject& root) {
  GameObject& holder = scene.CreateObject("BuildingDestroy", &root);
  auto& destroy = holder.AddComponent<VantorBuildingDestroy>();
  GameObject& panel = Dialog(scene, holder, "demolish.title", {380, 200}, 100);
  destroy.containerUI = Ref<GameObject>(&panel);
  Caption(scene, panel, "warning", {16, 44, 348, 72}, "demolish.warning", 16);
  PressTo(scene, panel, "demolish.confirm", {16, 140, 170, 44}, destroy, &VantorBuildingDestroy::BuildingDestroy);
  PressTo(scene, panel, "demolish.cancel", {194, 140, 170, 44}, destroy, &VantorBuildingDestroy::HiddenUI);
}

}  // namespace

void BuildBuildingPanels(Scene& scene, const GameContent& content, GameObject& interfaceRoot) {
  BuildJobPanel(scene, content, interfaceRoot);
  BuildRepairPanel(scene, interfaceRoot);
  BuildDestroyPanel(scene, interfaceRoot);
}

}  // namespace vantor
