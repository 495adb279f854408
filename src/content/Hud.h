#pragma once
// The HUD: the strip along the top of the game screen with credit, solid ore, class grade, played
// time, the storage and worker sentences, and the buttons that bring the view back to the
// coordinate center and open the recipe and class panels.

#include "content/ColonyScene.h"
#include "platform/Scene.h"

namespace vantor {

class VantorClassHub;
class VantorRecipes;

// Builds the HUD under the scene's interface root; `recipes` is the book whose panel its button
// opens, `classHub` the class panel its tasks button opens (each button only when there is one).
GameObject& BuildHud(Scene& scene, GameObject& interfaceRoot, VantorRecipes* recipes, VantorClassHub* classHub = nullptr);

}  // namespace vantor
