#pragma once
// The HUD's strip at any width: the counters at its left, its buttons from its right edge in the
// order they were placed (nearest the edge first), and the two sentences (storage, workers) after
// the counters. What does not fit on a row goes to a row below, so that no button lies over a
// sentence; the strip grows to its rows, and the panels keep below it (UiSystem::bars), also while
// the interface is hidden, where the button that brings it back stands.
//
// Every shown button that is a child of the HUD's object and keeps to the right edge (anchor.x 1)
// takes part, whoever made it.

#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class UIHudLayout : public ComponentOf<UIHudLayout> {
 public:
  static constexpr float kRowHeight = 56;  // dp, the first row; each further row adds kRowStep
  static constexpr float kRowStep = 52;
  static constexpr float kGap = 6;         // dp between buttons, and at the edges
  static constexpr float kBelowStrip = 8;  // dp kept free between the strip and the panels

  Ref<Panel> strip;
  float countersWidth = 416;  // dp from the left edge that the counters hold, on the first row
  // The sentences, each with its place relative to the first one's top-left corner.
  std::vector<Ref<Label>> sentences;
  float sentencesWidth = 268;  // dp

  void Layout();
  void Update() override { Layout(); }
  void OnEnable() override { Layout(); }

 private:
  std::vector<Button*> buttons_;  // scratch, kept so that a frame allocates nothing
  std::vector<Vec2> sentenceOffsets_;
  std::vector<std::pair<Ref<Button>, float>> designed_;  // each button's right-edge offset as made
};

}  // namespace vantor
