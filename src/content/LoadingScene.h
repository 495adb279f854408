#pragma once
// Lays out the loading screen, the application's first scene: the loading text, the progress
// slider and the dialog, under the GameLoading script that loads the colony scene.

#include "content/GameContent.h"
#include "platform/Scene.h"

namespace vantor {

struct LoadingScene {
  GameObject* screen = nullptr;  // holds GameLoading
  GameObject* dialog = nullptr;  // shown only when the content asks for it
};

LoadingScene BuildLoadingScene(Scene& scene, const GameContent& content);

}  // namespace vantor
