#pragma once
// Small pieces the interface builders share: one widget at a rect in dp, on an object or on a
// child made for it (a template part when the parent is a template).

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

// A button captioned with a term that calls `operation` on `target` when clicked.
template <class T>
Button& PressTo(Scene& scene, GameObject& parent, const char* term, Rect rect, T& target, void (T::*operation)()) {
  Button& button = AddWidget<Button>(scene, parent, term, rect);
  button.termKey = term;
  button.onClick.Bind(target, operation);
  return button;
}

}  // namespace vantor
