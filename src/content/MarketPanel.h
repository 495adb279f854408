#pragma once
// The market panel, its row template, the placement controls, the ghost holder and the HUD's
// market button.

#include <vector>

#include "core/VantorDataConsumable.h"
#include "platform/Scene.h"

namespace vantor {

// Builds the market under the interface root and its button on the HUD.
GameObject& BuildMarket(Scene& scene, const std::vector<VantorDataConsumable>& resources, GameObject& interfaceRoot,
                        GameObject& hud);

}  // namespace vantor
