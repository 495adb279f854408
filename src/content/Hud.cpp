#include "content/Hud.h"

#include "content/WidgetBuild.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "production/VantorRecipes.h"
#include "progression/VantorClassHub.h"
#include "ui/UIGame.h"
#include "ui/UIHudLayout.h"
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
  GameObject& hud = scene.CreateObject("HUD", &interfaceRoot);
  Panel& strip = hud.AddComponent<Panel>();
  strip.background = {0.06f, 0.08f, 0.11f, 0.86f};
  // Across the top of the screen, however wide; the panels keep below it.
  FitIn(strip, {}, {0, UIHudLayout::kRowHeight}).insideBars = false;
  scene.ui().bars.top = kBelowHud;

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
  Label& storage = Value(scene, hud, "storage", {420, 6, 180, 22});
  Label& workers = Value(scene, hud, "workers", {420, 30, 180, 22});
  counters.textStorageInfo.push_back(&storage);
  counters.textWorkerInfo.push_back(&workers);
  // On a narrow screen the sentences and the buttons take further rows rather than overlap.
  auto& layout = hud.AddComponent<UIHudLayout>();
  layout.strip = Ref<Panel>(&strip);
  layout.sentences = {Ref<Label>(&storage), Ref<Label>(&workers)};
  layout.sentencesWidth = 188;

  AddHudButton(scene, hud, "to center", HudSlot::Center, "hud.to-center", game, &UIGame::ToCoordinateCenter);
  if (recipes) AddHudButton(scene, hud, "recipes", HudSlot::Recipes, "hud.recipes", *recipes, &VantorRecipes::ShowUI);
  if (classHub)
    AddHudButton(scene, hud, "class tasks", HudSlot::ClassTasks, "hud.class-tasks", *classHub, &VantorClassHub::ShowUI);
  return hud;
}

}  // namespace vantor
