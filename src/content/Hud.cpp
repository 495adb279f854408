#include "content/Hud.h"

#include "content/WidgetBuild.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "production/VantorRecipes.h"
#include "progression/VantorClassHub.h"
#include "ui/UIGame.h"
#include "ui/VantorLocalizationCallback.h"

namespace vantor {
namespace {

Label& Value(Scene& scene, GameObject& parent, const char* name, Rect rect) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.fontSize = 18;
  return label;
}

// A caption in the player's language: the key is translated when the label is drawn.
Label& Caption(Scene& scene, GameObject& parent, const char* name, Rect rect, const char* term) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.SetTerm(term);
  label.fontSize = 13;
  label.color = {0.7f, 0.78f, 0.86f, 1};
  return label;
}

}  // namespace

GameObject& BuildHud(Scene& scene, GameObject& interfaceRoot, VantorRecipes* recipes, VantorClassHub* classHub) {
  const float width = scene.ui().ScreenSize(scene.platform().screen).x;
  GameObject& hud = scene.CreateObject("HUD", &interfaceRoot);
  Panel& strip = hud.AddComponent<Panel>();
  strip.rect = {0, 0, width, 56};
  strip.background = {0.06f, 0.08f, 0.11f, 0.86f};

  auto& game = hud.AddComponent<UIGame>();
  auto& counters = hud.AddComponent<VantorLocalizationCallback>();
  counters.termStorageInfo = "hud.storage";
  counters.termWorkerInfo = "hud.workers";

  // Left to right: credit, solid ore, grade, played time, then the two sentences.
  Caption(scene, hud, "credit caption", {12, 4, 110, 18}, "resource.cloudcredit.name");
  game.textCloudCredit = &Value(scene, hud, "credit", {12, 24, 110, 26});
  Caption(scene, hud, "solid caption", {128, 4, 110, 18}, "resource.solidasdium.name");
  game.textSolidAsdium = &Value(scene, hud, "solid", {128, 24, 110, 26});
  Caption(scene, hud, "grade caption", {244, 4, 70, 18}, "hud.grade");
  counters.textLevel = &Value(scene, hud, "grade", {244, 24, 70, 26});
  Caption(scene, hud, "time caption", {320, 4, 90, 18}, "hud.time");
  game.textGameTime = &Value(scene, hud, "time", {320, 24, 90, 26});
  counters.textTime = game.textGameTime;
  counters.textStorageInfo.push_back(&Value(scene, hud, "storage", {420, 6, 180, 22}));
  counters.textWorkerInfo.push_back(&Value(scene, hud, "workers", {420, 30, 180, 22}));

  AddHudButton(scene, hud, "to center", HudSlot::Center, "hud.to-center", game, &UIGame::ToCoordinateCenter);
  if (recipes) AddHudButton(scene, hud, "recipes", HudSlot::Recipes, "hud.recipes", *recipes, &VantorRecipes::ShowUI);
  if (classHub)
    AddHudButton(scene, hud, "class tasks", HudSlot::ClassTasks, "hud.class-tasks", *classHub, &VantorClassHub::ShowUI);
  return hud;
}

}  // namespace vantor
