#pragma once
// Puts the map's fixed objects into the colony scene: the coordinate center with its buildable
// area and the parents of buildings and workers, and the ore deposits.

#include "content/ColonyScene.h"
#include "content/GameContent.h"

namespace vantor {

void LayOutColonyMap(Scene& scene, const GameContent& content, ColonyScene& colony);

}  // namespace vantor
