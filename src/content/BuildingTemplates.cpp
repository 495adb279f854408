/*
 * Turns the building numbers of a JSON file into the object trees that buildings are made from.
 * LoadBuildingTemplateData reads and checks the numbers; BuildBuildingTemplates later takes them
 * from the game content and builds a tree per kind, and AttachTo hands the trees to the catalog
 * records. Body and DoorObject give the kinds their shared parts, so a change there reaches
 * several of them. Buildings, doors and work areas are tied together by references set during
 * building, and the visuals go on last, when the parts exist.
 */
#include "content/BuildingTemplates.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>

#include "buildings/OrvKitchenArea.h"
#include "buildings/OrvMinprodArea.h"
#include "buildings/OrvWaremineArea.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "buildings/VantorBuildingRestArea.h"
#include "content/DataFile.h"
#include "content/GroundLayers.h"
#include "content/GameContent.h"
#include "content/WidgetBuild.h"
#include "platform/NavGeometry.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/OrvUIRestAreaItems.h"

namespace vantor {
namespace {

// --- Reading the numbers.

// [width, height, depth] of a body or a door volume, each from 0.1 to 100 metres.
Vec3 Size3(const DataNode& n) {
  // The count is checked before three items are indexed, which relies on Fail not returning.
  auto items = n.Items();
  if (items.size() != 3) n.Fail("[width, height, depth], each from 0.1 to 100 metres");
  return {items[0].Number(0.1f, 100), items[1].Number(0.1f, 100), items[2].Number(0.1f, 100)};
}

// The products each job building's sites can make: a door set to anything else would never work.
constexpr std::array kKitchenProducts{TypeConsumable::RoastedCorn, TypeConsumable::Grits};
constexpr std::array kMinprodProducts{TypeConsumable::Barrel, TypeConsumable::Bowl, TypeConsumable::Water,
                                      TypeConsumable::CornOil, TypeConsumable::BlackOil};
constexpr std::array kWaremineProducts{TypeConsumable::AsdiumOre, TypeConsumable::Corn, TypeConsumable::Grape};

// An empty `served` marks a building without jobs: the keys `products` and `workAreaSize` are then
// not among the allowed ones, and reading stops before them. `exactDoors` of 0 leaves the door
// count to its range.
BuildingTemplateNumbers LoadKind(const DataNode& n, std::span<const TypeConsumable> served, int32_t exactDoors) {
  bool job = !served.empty();
  if (job)
    n.AllowOnly({"health", "spaceWorker", "spaceStorage", "footprint", "doors", "doorSpacing", "doorOffset", "doorSize",
                 "products", "workAreaSize", "visuals"});
  else
    n.AllowOnly({"health", "spaceWorker", "spaceStorage", "footprint", "doors", "doorSpacing", "doorOffset", "doorSize",
                 "visuals"});
  BuildingTemplateNumbers k;
  k.health = n["health"].Int(1, 100000);
  k.spaceWorker = n["spaceWorker"].Int(0, 1000);
  k.spaceStorage = n["spaceStorage"].Int(0, 1000000);
  k.footprint = Size3(n["footprint"]);
  // A job building needs at least one door. The rest area's lower bound of 0 has no effect in
  // practice, because it is loaded with exactDoors 2 and the next check demands that number.
  k.doors = n["doors"].Int(job ? 1 : 0, 64);
  if (exactDoors > 0 && k.doors != exactDoors) n["doors"].Fail("exactly " + std::to_string(exactDoors));
  k.doorSpacing = n["doorSpacing"].Number(0, 50);
  k.doorOffset = n["doorOffset"].Number(0, 50);
  k.doorSize = Size3(n["doorSize"]);
  k.visuals = ParseOptionalPartVisuals(n);
  if (!job) return k;
  DataNode products = n["products"];
  for (const DataNode& p : products.Items()) {
    auto kind = ParseConsumable(p.String());
    // An unknown name and a known product that this building cannot make fail alike, with a
    // message that lists the ones it can.
    if (!kind || std::find(served.begin(), served.end(), *kind) == served.end()) {
      std::string names;
      for (TypeConsumable s : served) names += (names.empty() ? "" : ", ") + std::string(NameOf(s));
      p.Fail("one of " + names);
    }
    if (std::find(k.products.begin(), k.products.end(), *kind) != k.products.end())
      p.Fail("a product not listed before");
    // The order of the file is kept, and it becomes the order of the building's allTargetResource.
    k.products.push_back(*kind);
  }
  if (k.products.empty()) products.Fail("at least one product");
  k.workAreaSize = n["workAreaSize"].Number(1, 100);
  return k;
}

// --- Building the trees (the heights of their volumes: GroundLayers.h).

// The body of a building: what is tapped and shot at, and what walkers go around.
GameObject& Body(Scene& scene, const char* name, Vec3 footprint, GameObject* parent) {
  GameObject& root = scene.CreateTemplate(name, parent);
  // This tag is not among those the placement rule allows, so a standing building refuses any spot
  // where a new one would touch its body.
  root.SetTag("Building");
  auto& body = root.AddComponent<BoxCollider>();
  // The collider starts kClearOfAreas above the ground and ends at the footprint's height. For a
  // body lower than twice that clearance the difference would get too thin or even negative, so
  // the height is held at kClearOfAreas and the top then lies above the footprint's.
  float height = std::max(footprint.y - kClearOfAreas, kClearOfAreas);
  body.SetSize({footprint.x, height, footprint.z});
  body.SetCenter({0, kClearOfAreas + height * 0.5f, 0});
  auto& obstacle = root.AddComponent<NavObstacle>();
  // Unlike the collider, the obstacle stands on the ground itself: its centre is at half its full
  // height, so it reaches from 0 up.
  obstacle.size = footprint;
  obstacle.center = {0, footprint.y * 0.5f, 0};
  // The roof: a place on top of the body for its own look (buildings.json, "visuals").
  scene.CreateTemplate("roof", &root).SetLocalPosition({0, footprint.y, 0});
  return root;
}

// Door i of n, in front of the front wall: a trigger volume that the workers' bodies touch.
GameObject& DoorObject(Scene& scene, GameObject& root, int32_t i, const BuildingTemplateNumbers& n) {
  GameObject& door = scene.CreateTemplate("door" + std::to_string(i + 1), &root);
  // Centres the row of doors on the building: three doors 2 metres apart stand at -2, 0 and 2, two
  // doors at -1 and 1.
  float across = (static_cast<float>(i) - static_cast<float>(n.doors - 1) * 0.5f) * n.doorSpacing;
  // The front is the +z side. With a depth of 6 and an offset of 1 the door's centre lies at z =
  // 4, one metre before the wall.
  door.SetLocalPosition({across, 0, n.footprint.z * 0.5f + n.doorOffset});
  auto& volume = door.AddComponent<BoxCollider>();
  // As a trigger the door is left out of the solid shapes that TouchedAtSpot tests, but
  // FootprintAtSpot still counts it, so the door too must lie within the buildable area.
  volume.SetTrigger(true);
  volume.SetSize(n.doorSize);
  volume.SetCenter({0, kClearOfAreas + n.doorSize.y * 0.5f, 0});
  return door;
}

// Works on any building type with these four fields. Current and maximum health get the same
// number, so what is made from the template starts unhurt.
template <class Building>
void ApplyNumbers(Building& b, const BuildingTemplateNumbers& n) {
  b.currentHealth = n.health;
  b.maxHealth = n.health;
  b.spaceWorker = n.spaceWorker;
  b.spaceStorage = n.spaceStorage;
}

// Building, Door and Area must belong together: the door and the area each take a reference to
// this building, and the building takes references to both in return.
template <class Building, class Door, class Area>
GameObject* JobBuilding(Scene& scene, const char* name, const BuildingTemplateNumbers& n, GameObject* parent) {
  GameObject& root = Body(scene, name, n.footprint, parent);
  auto& building = root.AddComponent<Building>();
  ApplyNumbers(building, n);
  building.allTargetResource = n.products;
  for (int32_t i = 0; i < n.doors; ++i) {
    auto& door = DoorObject(scene, root, i, n).template AddComponent<Door>();
    door.targetBuilding = Ref<Building>(&building);
    building.allDoor.push_back(Ref<Door>(&door));
  }
  // The work area: a flat volume at ground level (taps on what stands inside pass over it), with a
  // kinematic body so that it hears the sites it touches.
  GameObject& areaObject = scene.CreateTemplate("work area", &root);
  // The tag also makes the footprint test skip this object and everything below it; without it the
  // whole work area would have to fit into the buildable area.
  areaObject.SetTag("Player");  // sites are placed inside a building's work area
  auto& volume = areaObject.AddComponent<BoxCollider>();
  volume.SetTrigger(true);
  volume.SetSize({n.workAreaSize, kWorkAreaTop - kWorkAreaBottom, n.workAreaSize});
  // The midpoint of bottom and top, so that with the height set above the volume spans exactly
  // from kWorkAreaBottom to kWorkAreaTop.
  volume.SetCenter({0, (kWorkAreaTop + kWorkAreaBottom) * 0.5f, 0});
  volume.SetLayer(kWorkAreaLayer);  // touches the sites, not other areas nor the workers
  // These settings belong to the scene's physics, not to this building. Each job building makes
  // the same calls again, which leaves the same result.
  scene.physics().SetLayersTouch(kWorkAreaLayer, kWorkAreaLayer, false);
  scene.physics().SetLayersTouch(kWorkAreaLayer, kWorkerLayer, false);
  areaObject.AddComponent<Rigidbody>().isKinematic = true;
  auto& area = areaObject.AddComponent<Area>();
  area.targetBuilding = Ref<Building>(&building);
  GameObject& marker = scene.CreateTemplate("marker", &areaObject);
  // Scaled by the same number as the trigger volume, so the two change together when workAreaSize
  // does.
  marker.SetLocalScale({n.workAreaSize, 0.05f, n.workAreaSize});
  marker.SetActive(false);  // shown from the building panel
  area.marker = Ref<GameObject>(&marker);
  building.areaWorking = Ref<Area>(&area);
  ApplyPartVisuals(root, n.visuals);
  return &root;
}

// Has neither products nor a work area, so it does not go through JobBuilding. Its doors differ
// from job doors in starting with the open tag.
GameObject* RestArea(Scene& scene, const BuildingTemplateNumbers& n, GameObject* parent) {
  GameObject& root = Body(scene, "restarea", n.footprint, parent);
  auto& building = root.AddComponent<VantorBuildingRestArea>();
  ApplyNumbers(building, n);
  for (int32_t i = 0; i < n.doors; ++i) {
    GameObject& object = DoorObject(scene, root, i, n);
    object.SetTag(VantorDoorRestArea::kOpenTag);
    building.allDoors.push_back(Ref<VantorDoorRestArea>(&object.AddComponent<VantorDoorRestArea>()));
  }
  ApplyPartVisuals(root, n.visuals);
  return &root;
}

// --- The coordinate center and its panel.

Label& AddLabel(Scene& scene, GameObject& parent, const char* name, Rect rect, const std::string& text = {}) {
  // `text` is a term key, not the words themselves. Labels made without one are those whose
  // references are stored in the center or the row item, to be filled with values later.
  GameObject& o = scene.CreateTemplate(name, &parent);
  auto& label = o.AddComponent<Label>();
  label.rect = rect;
  label.termKey = text;
  return label;
}

// The caption's term key doubles as the object's name, which is how the close button is found
// again below.
void AddButton(Scene& scene, GameObject& parent, const char* caption, Rect rect, VantorBuildingCoordinateCenter& center,
               void (VantorBuildingCoordinateCenter::*operation)()) {
  GameObject& o = scene.CreateTemplate(caption, &parent);
  auto& button = o.AddComponent<Button>();
  button.rect = rect;
  button.termKey = caption;
  button.onClick.Bind(center, operation);
}

// Windows start inactive. The callers here pass an empty rect and fit the panel to the screen
// right after.
GameObject& Window(Scene& scene, GameObject& parent, const char* name, const char* title, Rect rect) {
  GameObject& o = scene.CreateTemplate(name, &parent);
  auto& panel = o.AddComponent<Panel>();
  panel.rect = rect;
  panel.titleKey = title;
  o.SetActive(false);
  return o;
}

// Returns the building and hands out the homeless row through `row`. The row is a template of its
// own beneath `parent`, not a part of the building's tree.
GameObject* CoordinateCenter(Scene& scene, const BuildingTemplateData& data, GameObject* parent, GameObject*& row) {
  GameObject& root = Body(scene, "coordinatecenter", data.centerFootprint, parent);
  // Replaces the tag set by Body, so it must come after it. The placement rule does not allow this
  // tag either, so the center still keeps its ground from being built on.
  root.SetTag("Untagged");  // never damaged: bullets do not look for it
  auto& center = root.AddComponent<VantorBuildingCoordinateCenter>();
  center.workerPrice = data.workerPrice;
  GameObject& spawn = scene.CreateTemplate("spawn point", &root);
  // The spawn point is a pair on the ground: its second number, held in `y`, is the z coordinate
  // here.
  spawn.SetLocalPosition({data.spawnPoint.x, 0, data.spawnPoint.y});
  center.positionSpawn = Ref<GameObject>(&spawn);

  // In the middle below the HUD, smaller where the screen is: the numbers, the buttons and the
  // homeless rows scroll together in its body, and the close button keeps to its bottom.
  GameObject& panel = Window(scene, root, "panel", "coordinatecenter.title", {});
  FitIn(*panel.GetComponent<Panel>(), {8, 16, 8, 8}, {440, 460}, {0.5f, 0});
  center.containerUI = Ref<GameObject>(&panel);
  GameObject& body = scene.CreateTemplate("body", &panel);
  auto& view = body.AddComponent<Panel>();
  view.background.a = 0;
  // The 52 kept free at the bottom is the close button's height of 36 plus its distance of 16 from
  // the edge, so the scrolling rows do not run beneath it.
  FitIn(view, {0, 36, 0, 52});
  auto& scroll = body.AddComponent<ListContainer>();
  scroll.spacing = 4;
  // With 16 on the left, the rows of 408 leave 16 on the right of a panel 440 wide.
  scroll.padding.left = 16;
  GameObject& header = scene.CreateTemplate("header", &body);
  auto& top = header.AddComponent<Panel>();
  top.rect = {0, 0, 408, 172};
  top.background.a = 0;
  top.raycastTarget = false;
  AddLabel(scene, header, "workers caption", {0, 4, 200, 24}, "coordinatecenter.workers");
  center.textWorkerInfo = Ref<Label>(&AddLabel(scene, header, "workers", {204, 4, 200, 24}));
  AddLabel(scene, header, "price caption", {0, 34, 200, 24}, "coordinatecenter.price");
  center.textWorkerPrice = Ref<Label>(&AddLabel(scene, header, "price", {204, 34, 200, 24}));
  AddLabel(scene, header, "credit caption", {0, 64, 200, 24}, "coordinatecenter.credit");
  center.textResourceCloudCredit = Ref<Label>(&AddLabel(scene, header, "credit", {204, 64, 200, 24}));
  AddButton(scene, header, "coordinatecenter.recruit", {0, 100, 200, 36}, center,
            &VantorBuildingCoordinateCenter::RecruitWorker);
  AddButton(scene, header, "coordinatecenter.emergency", {208, 100, 200, 36}, center,
            &VantorBuildingCoordinateCenter::ShowDialogEmergency);
  AddLabel(scene, header, "homeless caption", {0, 148, 408, 24}, "coordinatecenter.homeless");
  GameObject& rows = scene.CreateTemplate("homeless", &body);
  auto& list = rows.AddComponent<Panel>();
  // The height of 0 is only a start; fitContent below lets it grow with the rows.
  list.rect = {0, 0, 408, 0};
  list.background.a = 0;
  auto& stack = rows.AddComponent<ListContainer>();  // one under the other, as tall as they are
  stack.spacing = 4;
  stack.fitContent = true;
  center.parentItemContent = Ref<GameObject>(&rows);
  AddButton(scene, panel, "coordinatecenter.close", {16, -16, 408, 36}, center, &VantorBuildingCoordinateCenter::HiddenUI);
  // AddButton returns nothing, so the button is looked up by name. Anchor and pivot move to the
  // bottom left corner, which turns the y of -16 into 16 above the panel's lower edge.
  if (GameObject* close = panel.FindChild("coordinatecenter.close"))
    close->GetComponent<Button>()->anchor = close->GetComponent<Button>()->pivot = {0, 1};

  GameObject& dialog = Window(scene, root, "emergency", "coordinatecenter.emergency.title", {});
  FitDialog(*dialog.GetComponent<Panel>(), {440, 180}, 136);
  center.dialogEmergency = Ref<GameObject>(&dialog);
  AddLabel(scene, dialog, "warning", {16, 40, 408, 48}, "coordinatecenter.emergency.warning");
  AddButton(scene, dialog, "coordinatecenter.emergency.confirm", {16, 124, 200, 40}, center,
            &VantorBuildingCoordinateCenter::ResetGame);
  AddButton(scene, dialog, "coordinatecenter.emergency.cancel", {224, 124, 200, 40}, center,
            &VantorBuildingCoordinateCenter::HiddenDialogEmergency);

  // One homeless worker: a strip with the worker's name, and buttons to follow it and to put it
  // at an open rest-area door.
  row = &scene.CreateTemplate("homeless row", parent);
  auto& strip = row->AddComponent<Panel>();
  strip.rect = {0, 0, 408, 52};
  auto& item = row->AddComponent<OrvUIItemCoordinateCenter>();
  item.texts.textWorkerName = Ref<Label>(&AddLabel(scene, *row, "name", {8, 16, 172, 20}));
  // The two buttons differ only in caption, place and operation. Follow spans 184 to 284 and find
  // 288 to 404, which leaves a gap of 4 between them and 4 to the end of the strip at 408.
  for (auto [caption, x, width, operation] :
       {std::tuple{"coordinatecenter.follow", 184.0f, 100.0f, &OrvUIItemCoordinateCenter::FollowWorker},
        std::tuple{"coordinatecenter.find", 288.0f, 116.0f, &OrvUIItemCoordinateCenter::FindRestArea}}) {
    GameObject& o = scene.CreateTemplate(caption, row);
    auto& button = o.AddComponent<Button>();
    button.rect = {x, 2, width, 48};
    button.termKey = caption;
    button.onClick.Bind(item, operation);
  }
  center.itemContent = Ref<GameObject>(row);
  ApplyPartVisuals(root, data.centerVisuals);
  return &root;
}

}  // namespace

BuildingTemplateData LoadBuildingTemplateData(const FileSystem& files, const std::string& dataDir) {
  DataNode root = LoadJsonFile(files, dataDir, "templates/buildings.json");
  root.AllowOnly({"restArea", "kitchen", "minprod", "waremine", "coordinateCenter"});
  BuildingTemplateData data;
  // The empty list makes this the one kind loaded without jobs, with exactly two doors. The three
  // below pass 0 and may have from 1 to 64.
  data.restArea = LoadKind(root["restArea"], {}, 2);
  data.kitchen = LoadKind(root["kitchen"], kKitchenProducts, 0);
  data.minprod = LoadKind(root["minprod"], kMinprodProducts, 0);
  data.waremine = LoadKind(root["waremine"], kWaremineProducts, 0);
  DataNode center = root["coordinateCenter"];
  center.AllowOnly({"workerPrice", "footprint", "spawnPoint", "visuals"});
  data.workerPrice = center["workerPrice"].Int(0, 1000000);
  data.centerFootprint = Size3(center["footprint"]);
  auto spawn = center["spawnPoint"].Items();
  if (spawn.size() != 2) center["spawnPoint"].Fail("[x, z], each from -100 to 100 metres");
  data.spawnPoint = {spawn[0].Number(-100, 100), spawn[1].Number(-100, 100)};
  data.centerVisuals = ParseOptionalPartVisuals(center);
  return data;
}

// Gives null for None and for a member that has not been filled. With no default case, compilers
// that check switches can point out a kind added to the enum later.
GameObject* BuildingTemplates::For(TypeBuilding kind) const {
  switch (kind) {
    case TypeBuilding::CoordinateCenter: return coordinateCenter;
    case TypeBuilding::RestArea: return restArea;
    case TypeBuilding::Waremine: return waremine;
    case TypeBuilding::Kitchen: return kitchen;
    case TypeBuilding::Minprod: return minprod;
    case TypeBuilding::None: break;
  }
  return nullptr;
}

// Needs the templates to be built already. A record whose kind has no template keeps the reference
// it had.
void BuildingTemplates::AttachTo(std::vector<VantorDataBuilding>& records) const {
  for (VantorDataBuilding& record : records)
    if (GameObject* t = For(record.typeBuilding)) record.building = Ref<GameObject>(t);
}

// The numbers must be in `content` before this call. All trees and the homeless row are made under
// the same `parent`.
BuildingTemplates BuildBuildingTemplates(Scene& scene, const GameContent& content, GameObject* parent) {
  const BuildingTemplateData& data = content.buildingTemplates;
  BuildingTemplates out;
  out.restArea = RestArea(scene, data.restArea, parent);
  out.kitchen = JobBuilding<VantorBuildingKitchen, VantorDoorKitchen, OrvKitchenArea>(scene, "kitchen", data.kitchen, parent);
  out.minprod = JobBuilding<VantorBuildingMinprod, VantorDoorMinprod, OrvMinprodArea>(scene, "minprod", data.minprod, parent);
  out.waremine =
      JobBuilding<VantorBuildingWaremine, VantorDoorWaremine, OrvWaremineArea>(scene, "waremine", data.waremine, parent);
  out.coordinateCenter = CoordinateCenter(scene, data, parent, out.homelessRow);
  return out;
}

}  // namespace vantor
