#include "content/ColonyMapLayout.h"

#include <memory>
#include <string>

#include "buildings/VantorBuildingCoordinateCenter.h"
#include "content/DataFile.h"
#include "content/PartVisuals.h"
#include "core/VantorManager.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/NavGeometry.h"
#include "platform/Scene.h"
#include "platform/navmesh/NavMeshNavigation.h"

namespace vantor {
namespace {

Vec3 OnGround(Vec2 p) { return {p.x, 0, p.y}; }

// The buildable area: one trigger volume tagged "AreaConnected" over the whole zone, tall enough
// for anything the player builds. Placement shows it while a building is being placed.
GameObject& BuildableArea(Scene& scene, const ColonyMap& map) {
  GameObject& area = scene.CreateObject("area connected");
  area.SetTag("AreaConnected");
  area.SetLocalPosition(OnGround(map.buildableCenter));
  auto& box = area.AddComponent<BoxCollider>();
  box.SetTrigger(true);
  box.SetSize({map.buildableSize.x, 10, map.buildableSize.y});
  box.SetCenter({0, 5, 0});
  if (map.buildableVisual) {
    VisualSpec look = *map.buildableVisual;
    look.size = look.size.Scale({map.buildableSize.x, 1, map.buildableSize.y});
    AddVisual(area, look);
  }
  area.SetActive(false);
  return area;
}

}  // namespace

void LayOutColonyMap(Scene& scene, const GameContent& content, ColonyScene& colony) {
  const ColonyMap& map = content.map;
  VantorManager* manager = colony.manager ? colony.manager->GetComponent<VantorManager>() : nullptr;

  // The ground spans the map; walkers walk on all of it, on a navigation mesh that buildings and
  // sites cut their footprints out of.
  if (GameObject* ground = colony.ground) {
    ground->SetLocalPosition({map.groundSize.x / 2, 0, map.groundSize.y / 2});
    if (auto* box = ground->GetComponent<BoxCollider>()) box->SetSize({map.groundSize.x, 1, map.groundSize.y});
    auto& surface = ground->AddComponent<NavSurface>();
    surface.size = {map.groundSize.x, 0, map.groundSize.y};
    if (map.groundVisual) {
      VisualSpec look = *map.groundVisual;
      look.size = look.size.Scale({map.groundSize.x, 1, map.groundSize.y});
      AddVisual(*ground, look);
    }
  }

  GameObject& buildings = scene.CreateObject("Buildings");
  GameObject& workers = scene.CreateObject("Workers");
  if (manager) {
    manager->parentBuilding = Ref<GameObject>(&buildings);
    manager->parentWorker = Ref<GameObject>(&workers);
  }
  colony.buildings = &buildings;
  colony.workers = &workers;

  GameObject& area = BuildableArea(scene, map);
  colony.buildableArea = &area;
  if (const GameObject* centerTemplate = colony.buildingTemplates.coordinateCenter) {
    GameObject& center = scene.Instantiate(*centerTemplate, OnGround(map.centerPosition), Quat::Yaw(map.centerRotation));
    center.SetName("coordinatecenter");
    if (auto* c = center.GetComponent<VantorBuildingCoordinateCenter>()) {
      c->objectWorker = Ref<GameObject>(colony.workerTemplate);
      c->parentObjectWorker = Ref<GameObject>(&workers);
      c->areaConnected = Ref<GameObject>(&area);
    }
    colony.coordinateCenter = &center;
  }

  if (const GameObject* ore = colony.oreDeposit) {
    GameObject& deposits = scene.CreateObject("Ore deposits");
    for (const Vec2& p : map.oreDeposits) scene.Instantiate(*ore, OnGround(p), Quat{}, &deposits);
  }
  try {
    scene.SetNavigation(MakeNavMeshNavigation(scene));
  } catch (const std::exception& e) {
    // The ground's size is the one number of the map that the mesh depends on.
    throw ContentError(std::string("map.json: at /ground/size: expected a ground the navigation mesh can hold (") +
                       e.what() + ")");
  }
}

}  // namespace vantor
