#pragma once
// Lays out the colony scene from the loaded content: the game-state singleton and the catalogs,
// the sound cues, the toast service, the markers, the camera and the ground.

#include "content/BuildingTemplates.h"
#include "content/GameContent.h"
#include "platform/Scene.h"

namespace vantor {

struct ColonyScene {
  GameObject* manager = nullptr;  // holds VantorManager and the catalogs
  GameObject* audio = nullptr;
  GameObject* interface = nullptr;  // root of the on-screen widgets
  GameObject* camera = nullptr;  // the camera rig (CameraController), whose position is saved
  GameObject* settings = nullptr;  // the player's settings (VantorSettings)
  GameObject* ground = nullptr;
  GameObject* workerTemplate = nullptr;  // what recruitment and the restore copy workers from
  GameObject* recipes = nullptr;         // the recipe book, dispatcher and recipe panel
  BuildingTemplates buildingTemplates;  // the kinds' templates; the catalog records point at them
  GameObject* oreDeposit = nullptr;  // template of an ore deposit, to copy onto the map
  // The map's fixed objects and the parents of what the player makes.
  GameObject* coordinateCenter = nullptr;
  GameObject* buildableArea = nullptr;  // the "AreaConnected" zone, shown while placing
  GameObject* buildings = nullptr;      // parent of placed and restored buildings and sites
  GameObject* workers = nullptr;        // parent of recruited and restored workers
};

ColonyScene BuildColonyScene(Scene& scene, const GameContent& content);

}  // namespace vantor
