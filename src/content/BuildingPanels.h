#pragma once
// The building panels on the interface root: the job-building panel with its row templates, and
// the repair and demolition dialogs that it and the rest-area panel open.

#include "content/GameContent.h"
#include "platform/Scene.h"

namespace vantor {

void BuildBuildingPanels(Scene& scene, const GameContent& content, GameObject& interfaceRoot);

}  // namespace vantor
