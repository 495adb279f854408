#pragma once
// The HUD: the strip along the top of the game screen with credit, solid ore, class grade, played
// time, the storage and worker sentences, and the buttons that bring the view back to the
// coordinate center and open the recipe and class panels.

#include <string>

#include "content/ColonyScene.h"
#include "content/WidgetBuild.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "ui/UIHudLayout.h"

namespace vantor {

// The HUD's buttons stand in one row along the strip from the screen's right edge leftwards, in
// this order. Each builder that puts a button there asks for its slot here, so two buttons never
// take one place; where the screen is too narrow, UIHudLayout moves the row's far end to a row below.
enum class HudSlot { Recipes, Center, Settings, Market, Storage, ClassTasks };

// The rect of a HUD button in dp, for a widget anchored and pivoted at its right edge ({1, 0}).
constexpr Rect HudButtonRect(HudSlot slot) {
  constexpr float kWidth = 96, kGap = UIHudLayout::kGap;
  return {-(kGap + static_cast<float>(slot) * (kWidth + kGap)), 4, kWidth, 48};
}

// A HUD button in its slot, on a child `name` of `parent`, captioned with `term`, calling
// `operation` on `target` when clicked. It keeps to the screen's right edge at every window size
// and interface scale.
template <class T>
Button& AddHudButton(Scene& scene, GameObject& parent, const std::string& name, HudSlot slot, const char* term,
                     T& target, void (T::*operation)()) {
  Button& button = AddWidget<Button>(scene, parent, name, HudButtonRect(slot));
  button.anchor = button.pivot = {1, 0};
  button.termKey = term;
  button.onClick.Bind(target, operation);
  return button;
}

class VantorClassHub;
class VantorRecipes;

// Builds the HUD under the scene's interface root; `recipes` is the book whose panel its button
// opens, `classHub` the class panel its tasks button opens (each button only when there is one).
GameObject& BuildHud(Scene& scene, GameObject& interfaceRoot, VantorRecipes* recipes, VantorClassHub* classHub = nullptr);

}  // namespace vantor
