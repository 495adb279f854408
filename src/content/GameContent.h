#pragma once
// Everything the game reads from data/ at start-up, checked as a whole. Loading fills the
// platform's sprite atlas and translation table and keeps the descriptions that every colony
// scene copies into its catalogs. A bad file stops the start with a ContentError naming the file,
// the place and what was expected.

#include <string>
#include <vector>

#include "content/ExtensionTemplateData.h"
#include "content/BuildingTemplates.h"
#include "content/CameraRigData.h"
#include "content/ClassTaskList.h"
#include "content/ColonyMap.h"
#include "content/DailyRewardPanel.h"
#include "content/GradeLadder.h"
#include "content/NameList.h"
#include "content/SettingsPanel.h"
#include "content/StoragePanel.h"
#include "content/TutorialPanel.h"
#include "content/WorkerTemplate.h"
#include "core/VantorDataBuilding.h"
#include "core/VantorDataConsumable.h"
#include "core/VantorDataExtension.h"
#include "platform/Platform.h"
#include "production/VantorRecipes.h"

namespace vantor {

struct GameContent {
  std::string dataDir;
  std::vector<VantorDataConsumable> resources;  // `total` holds the starting amount
  std::vector<VantorDataBuilding> buildings;    // templates are attached by the colony scene
  std::vector<VantorDataExtension> extensions;
  std::vector<VantorRecipeData> recipes;  // the recipe book, in book order
  WorkerTemplateData worker;              // the worker template's numbers
  std::vector<VantorClassData> grades;    // the class grade ladder, lowest first
  ClassTaskList classTasks;               // the class tasks, as authored
  std::vector<NameList> workerNames;      // the lists new workers draw their names from
  ExtensionTemplateData extensionNumbers;  // the production sites' template numbers
  int32_t bonusMaxStorage = 0;
  int32_t toastSeconds = 5;
  const Sprite* markerChosen = nullptr;
  const Sprite* markerInactive = nullptr;
  const Sprite* markerNotChosen = nullptr;
  std::vector<std::string> cueClips;  // one clip per sound cue, in cue order
  std::string musicClip;
  int32_t moveSpeedMax = 50;     // upper end of the settings' camera-speed slider
  float moveSpeedStart = 20;     // the slider's value in a fresh colony
  float loadingSeconds = 5;      // the loading screen waits this long before loading the colony
  bool loadingDialog = false;    // the loading screen asks the player first (without holding the load)
  CameraRigData camera;                     // the camera rig
  BuildingTemplateData buildingTemplates;  // templates/buildings.json
  ColonyMap map;                           // map.json
  SettingsData settings;                   // settings.json and links.json
  StorageViewData storage;                 // storage.json
  TutorialData tutorial;                   // engagement/tutorial.json
  DailyRewardData dailyReward;             // engagement/dailyreward.json
};

// Throws ContentError.
GameContent LoadGameContent(Platform& platform, const std::string& dataDir);
// The same, as a message instead of an exception: empty on success.
std::string TryLoadGameContent(Platform& platform, const std::string& dataDir, GameContent& out);

// The languages every term must have.
inline const std::vector<std::string> kLanguages = {"English (United States)", "Indonesian"};

}  // namespace vantor
