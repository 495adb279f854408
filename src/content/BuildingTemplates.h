#pragma once
// The building templates: rest area, kitchen, minprod, waremine and the coordinate center, each an
// inactive template tree built from data/templates/buildings.json. Every building has a body
// collider (taps, bullets), a navigation footprint that walkers go around, and door children with
// trigger volumes; the job buildings have a work area with its hidden ground marker; the
// coordinate center has its spawn point and its panel.

#include <cstdint>
#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "core/VantorDataBuilding.h"
#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "content/PartVisuals.h"

namespace vantor {

class Scene;
class GameObject;
struct GameContent;

// The numbers of one building kind (see the file's "_about" for what each means).
struct BuildingTemplateNumbers {
  int32_t health = 100;
  int32_t spaceWorker = 0;
  int32_t spaceStorage = 0;
  Vec3 footprint{8, 4, 8};
  int32_t doors = 0;
  float doorSpacing = 3;
  float doorOffset = 1;
  Vec3 doorSize{2, 2, 2};
  std::vector<TypeConsumable> products;  // job buildings only
  float workAreaSize = 0;                // job buildings only: side of the square area
  PartVisuals visuals;                   // how its parts look in the window
};

struct BuildingTemplateData {
  BuildingTemplateNumbers restArea, kitchen, minprod, waremine;
  int32_t workerPrice = 5;
  Vec3 centerFootprint{12, 8, 12};
  Vec2 spawnPoint{0, 10};  // x, z relative to the center
  PartVisuals centerVisuals;
};

// Reads templates/buildings.json; throws ContentError naming the place and what was expected.
BuildingTemplateData LoadBuildingTemplateData(const FileSystem& files, const std::string& dataDir);

struct BuildingTemplates {
  GameObject* restArea = nullptr;
  GameObject* kitchen = nullptr;
  GameObject* minprod = nullptr;
  GameObject* waremine = nullptr;
  // The center's template. The scene places one copy and sets its worker template (objectWorker),
  // its worker parent and its buildable zone.
  GameObject* coordinateCenter = nullptr;
  GameObject* homelessRow = nullptr;  // one row of the center's homeless list

  GameObject* For(TypeBuilding kind) const;
  // Points every catalog record at its kind's template.
  void AttachTo(std::vector<VantorDataBuilding>& records) const;
};

// Builds the templates (under `parent`, which may be empty) from content.buildingTemplates.
BuildingTemplates BuildBuildingTemplates(Scene& scene, const GameContent& content, GameObject* parent);

}  // namespace vantor
