#pragma once
// Builds the inactive template objects of the seven extensions and of the ore deposit, each with
// the parts its job shows and hides, the spots where workers stand and look, the trigger volume
// workers and work areas touch, and the footprint it blocks walking with. Numbers come from
// data/templates/extensions.json (GameContent::extensionNumbers).
//
// Ground plan of every site: its origin is where it was placed, +z its front. Spots lie outside
// the footprint so that a walker can stand on them.

#include "content/GameContent.h"
#include "core/VantorConstant.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

struct ExtensionTemplates {
  GameObject* cornField = nullptr;
  GameObject* campfire = nullptr;
  GameObject* anvil = nullptr;
  GameObject* cactus = nullptr;
  GameObject* minpress = nullptr;
  GameObject* pumpjack = nullptr;
  GameObject* vineyard = nullptr;
  GameObject* oreDeposit = nullptr;     // copied onto the map at each deposit
  GameObject* effectWorking = nullptr;  // the manager's working effect

  GameObject* ForKind(TypeExtension kind) const;
};

ExtensionTemplates BuildExtensionTemplates(Scene& scene, const GameContent& content, GameObject* parent);

}  // namespace vantor
