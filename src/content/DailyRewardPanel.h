#pragma once
// The daily reward's dialog and what a claim pays, from data/engagement/dailyreward.json.

#include <string>

#include "core/VantorConstant.h"
#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace vantor {

struct DailyRewardData {
  TypeConsumable resource = TypeConsumable::CloudCredit;
  int32_t amount = 5;
  int32_t tiles = 1;
  Rect dialog{440, 150, 400, 260};
};

// Throws ContentError naming the place in the file.
DailyRewardData LoadDailyRewardData(const FileSystem& files, const std::string& dataDir);

GameObject& BuildDailyRewards(Scene& scene, const DailyRewardData& data, GameObject& interfaceRoot);

}  // namespace vantor
