#pragma once
// The whole colony as one save file holds it: settings, play time, class progress, the fifteen
// resource amounts, and every extension, building and worker. Lives for one write or one restore.

#include <cstdint>
#include <memory>

#include "core/VantorBuildingSaveData.h"
#include "core/VantorExtensionSaveData.h"
#include "core/VantorSaveArray.h"
#include "core/VantorSaveList.h"
#include "core/VantorWorkerData.h"

namespace vantor {

struct VantorSaveDataCollection {
  VantorSaveDataCollection() = default;
  // The copy the game writes: `tag` as its device tag, the other values copied, a new camera array
  // of exactly three values (missing ones read as 0), and new lists holding the same task ids and
  // the same (shared, not duplicated) element records, without spare slots and with counter 0.
  VantorSaveDataCollection(const VantorSaveDataCollection& other, int32_t tag);
  VantorSaveDataCollection(const VantorSaveDataCollection&) = default;
  VantorSaveDataCollection& operator=(const VantorSaveDataCollection&) = default;
  VantorSaveDataCollection(VantorSaveDataCollection&&) = default;
  VantorSaveDataCollection& operator=(VantorSaveDataCollection&&) = default;

  int32_t systemID = 0;  // device tag of the writer
  bool setting_theFirst = false;  // false in every file the game writes
  int64_t setting_gameTime = 0;   // seconds of play
  float setting_moveSpeed = 0;
  bool setting_canZoomView = false;
  bool setting_music = false;
  bool setting_audio = false;
  float setting_lightRotation = 0;  // degrees about x; written, never restored
  int32_t setting_targetQuality = 0;  // 0, 1 or 2
  VantorSaveArray<float> setting_cameraPosition = VantorSaveArray<float>(3);  // local x, y, z
  int32_t game_classPoint = 0;
  int64_t game_dailyReward = 0;
  VantorSaveList<int32_t> game_tasksFinished;
  // The resource amounts, in the order the file keeps them.
  int32_t resource_tokenTransaction = 0;
  int32_t resource_cloudCredit = 0;
  int32_t resource_uniqueBone = 0;
  int32_t resource_trash = 0;
  int32_t resource_solidAsdium = 0;
  int32_t resource_grits = 0;
  int32_t resource_asdiumOre = 0;
  int32_t resource_corn = 0;
  int32_t resource_roastedCorn = 0;
  int32_t resource_barrel = 0;
  int32_t resource_water = 0;
  int32_t resource_cornOil = 0;
  int32_t resource_bowl = 0;
  int32_t resource_blackOil = 0;
  int32_t resource_grape = 0;
  // Elements may be empty (a file can hold null entries); the restore skips those.
  VantorSaveList<std::shared_ptr<VantorExtensionSaveData>> extensions;
  VantorSaveList<std::shared_ptr<VantorBuildingSaveData>> buildings;
  VantorSaveList<std::shared_ptr<VantorWorkerData>> workers;
};

// Every value equal (floats bit for bit, element records by content, list shapes and missing
// arrays included).
bool SameContent(const VantorSaveDataCollection& a, const VantorSaveDataCollection& b);

}  // namespace vantor
