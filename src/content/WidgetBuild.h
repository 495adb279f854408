#pragma once
// Small pieces the interface builders share: one widget at a rect in dp, on an object or on a
// child made for it (a template part when the parent is a template).

#include <algorithm>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {

// The HUD strip covers the top 56 dp of the screen; panels start below it.
inline constexpr float kBelowHud = 64;
// The face of one row of a panel's list (a market offer, a worker, a resident).
inline constexpr Color kRowBackground{0.16f, 0.19f, 0.24f, 1};

inline GameObject& ChildOf(Scene& scene, GameObject& parent, const std::string& name) {
  return parent.IsTemplate() ? scene.CreateTemplate(name, &parent) : scene.CreateObject(name, &parent);
}

// A widget on `object` itself.
template <class W>
W& Attach(GameObject& object, Rect rect) {
  W& w = object.template AddComponent<W>();
  w.rect = rect;
  return w;
}

// Keeps `widget` sized from its parent, or from the screen below the HUD for a panel, as the window
// and the interface scale change (FitToParent): within `margin`, at most `maxSize` (0: all there
// is), standing at `align` in what is left.
inline FitToParent& FitIn(Widget& widget, Insets margin, Vec2 maxSize = {}, Vec2 align = {}) {
  auto& fit = widget.gameObject().AddComponent<FitToParent>();
  fit.margin = margin;
  fit.maxSize = maxSize;
  fit.align = align;
  fit.Fit();
  return fit;
}

// Keeps `widget`, laid out at `designed` (dp on the 1280 × 720 dp screen), at the same place in
// proportion on other screens (between the edges, and between the HUD and the bottom), smaller
// where the screen is, and never under the HUD.
inline FitToParent& FitAsLaidOut(Widget& widget, Rect designed) {
  const auto at = [](float offset, float room) { return room > 0 ? std::clamp(offset / room, 0.0f, 1.0f) : 0.0f; };
  const float alignX = at(designed.x - 8, UiSystem::kReferenceWidth - 16 - designed.width);
  const float alignY = at(designed.y - kBelowHud, UiSystem::kReferenceHeight - kBelowHud - 8 - designed.height);
  return FitIn(widget, {8, 0, 8, 8}, {designed.width, designed.height}, {alignX, alignY});
}

// A dialog of `size` dp in the middle of the screen's width, `drop` dp below the HUD on the
// 1280 × 720 dp screen and as far down in proportion on others; smaller where the screen is.
inline FitToParent& FitDialog(Widget& dialog, Vec2 size, float drop) {
  return FitAsLaidOut(dialog, {(UiSystem::kReferenceWidth - size.x) * 0.5f, kBelowHud + drop, size.x, size.y});
}

template <class W>
W& AddWidget(Scene& scene, GameObject& parent, const std::string& name, Rect rect) {
  return Attach<W>(ChildOf(scene, parent, name), rect);
}

// A picture that lets taps through to what lies under it (a row's button, say).
inline Image& Picture(Scene& scene, GameObject& parent, const std::string& name, Rect rect) {
  Image& image = AddWidget<Image>(scene, parent, name, rect);
  image.raycastTarget = false;
  return image;
}

// A scrolling list whose rows a panel makes and destroys; `rect` is its viewport.
inline GameObject& List(Scene& scene, GameObject& parent, const std::string& name, Rect rect, ListContainer::Axis axis,
                        float spacing) {
  GameObject& o = ChildOf(scene, parent, name);
  Panel& view = o.AddComponent<Panel>();
  view.rect = rect;
  view.background.a = 0;
  auto& list = o.AddComponent<ListContainer>();
  list.axis = axis;
  list.spacing = spacing;
  return o;
}

// The part of `panel` from `top` dp down that scrolls as one when the screen is too short for it:
// its children stand one under the other, `spacing` dp apart, `left` dp from its edge.
inline GameObject& ScrollingBody(Scene& scene, GameObject& panel, float top, float left, float spacing) {
  Panel& view = AddWidget<Panel>(scene, panel, "body", {});
  view.background.a = 0;  // takes the pointer, so that a drag or the wheel anywhere on it scrolls
  FitIn(view, {0, top, 0, 8});
  auto& list = view.gameObject().AddComponent<ListContainer>();
  list.spacing = spacing;
  list.padding.left = left;
  return view.gameObject();
}

// A list of rows inside a scrolling body: as tall as its rows, `width` dp wide.
inline GameObject& GrowingList(Scene& scene, GameObject& body, const char* name, float width, float spacing) {
  Panel& view = AddWidget<Panel>(scene, body, name, {0, 0, width, 0});
  view.background.a = 0;
  view.raycastTarget = false;
  auto& list = view.gameObject().AddComponent<ListContainer>();
  list.spacing = spacing;
  list.fitContent = true;
  return view.gameObject();
}

// A clear block of a scrolling body that holds widgets at places of their own.
inline GameObject& Block(Scene& scene, GameObject& body, const char* name, Vec2 size) {
  Panel& block = AddWidget<Panel>(scene, body, name, {0, 0, size.x, size.y});
  block.background.a = 0;
  block.raycastTarget = false;
  return block.gameObject();
}

// A button captioned with a term that calls `operation` on `target` when clicked.
template <class T>
Button& PressTo(Scene& scene, GameObject& parent, const char* term, Rect rect, T& target, void (T::*operation)()) {
  Button& button = AddWidget<Button>(scene, parent, term, rect);
  button.termKey = term;
  button.onClick.Bind(target, operation);
  return button;
}

}  // namespace vantor
