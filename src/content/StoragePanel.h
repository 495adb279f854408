#pragma once
// The storage view: its trades and history from data/storage.json, its panel with the row
// template and the graphs, the history recorder, and the HUD's storage button.

#include <string>

#include "market/VantorGlobalStorage.h"
#include "platform/FileSystem.h"
#include "platform/Scene.h"

namespace vantor {

struct StorageViewData {
  StorageTrades trades;
  int32_t sampleSeconds = 60;  // game seconds per point of the graphs
  int32_t samples = 240;       // points each resource keeps
};

// Throws ContentError.
StorageViewData LoadStorageViewData(const FileSystem& files, const std::string& dataDir);

// Builds the view under the interface root, its button on the HUD and the history recorder (made
// after the game manager, so that it starts after the colony's restore).
GameObject& BuildStorageView(Scene& scene, const StorageViewData& data, GameObject& interfaceRoot, GameObject& hud);

}  // namespace vantor
