#pragma once
// The template numbers of the production sites and ore deposits, from data/templates/extensions.json:
// energy costs, work times, hit points and the size of what each site covers on the ground.

#include <cstdint>
#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/FileSystem.h"
#include "platform/Math.h"
#include "content/PartVisuals.h"

namespace vantor {

struct SiteTemplateNumbers {
  TypeExtension kind = TypeExtension::None;  // None for the ore deposit
  int32_t energyConsume = 0;
  float timeWorking = 0;       // seconds; whole for the kinds that count in whole seconds
  float timePlantWorking = 0;  // cactus
  float startScale = 1;        // cactus
  int32_t fieldTimeWorking = 0;  // corn and grape picking, whole seconds
  int32_t health = 100;
  Vec2 footprint{1, 1};  // metres along x and z
  bool blocksWalking = true;
  float reach = 1.5f;  // metres
  std::string sound;   // clip; empty = silent
  PartVisuals visuals;  // how its parts look in the window
};

struct ExtensionTemplateData {
  std::vector<SiteTemplateNumbers> extensions;  // one per extension kind, in kind order
  SiteTemplateNumbers oreDeposit;
  // The numbers of the kind; a kind the file lacks cannot be loaded, so this always finds one.
  const SiteTemplateNumbers& For(TypeExtension kind) const;
};

// Throws ContentError naming the file, the place and what was expected.
ExtensionTemplateData LoadExtensionTemplateData(const FileSystem& files, const std::string& dataDir);

}  // namespace vantor
