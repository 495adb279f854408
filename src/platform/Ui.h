#pragma once
// Retained interface widgets. The game writes their state; the front end draws the active ones
// and turns clicks into their bound operations; tests read them and call Click() themselves.
//
// A widget's rect is in pixels relative to the nearest ancestor widget (screen top-left for a top
// widget). Bound operations name a target component and what to call on it; a copy made from a
// template calls the copy of its target, so a binding never captures a pointer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace vantor {

class Widget : public Component {
 public:
  Rect rect;
  bool raycastTarget = true;  // counts for "is the pointer over the interface"
  Rect ScreenRect() const;

 protected:
  Widget() = default;
  Widget(const Widget&) = default;
  void EngineAttach() override;
  void EngineDetach() override;
};

class Panel : public ComponentOf<Panel, Widget> {
 public:
  Color background{0.1f, 0.12f, 0.16f, 0.92f};
  std::string title;  // shown by the front end as the panel's caption when set
};

class Label : public ComponentOf<Label, Widget> {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  float fontSize = 16;
  Color color;
  Align align = Align::Left;
  Label() { raycastTarget = false; }
};

class Image : public ComponentOf<Image, Widget> {
 public:
  const Sprite* sprite = nullptr;
  Color color;
  float fill = 1.0f;  // 0..1, for bars
};

// A list of operations to run, each on its own target.
template <class... Args>
class UiEvent {
 public:
  template <class T>
  void Bind(T& target, void (T::*method)(Args...)) {
    bindings_.push_back({Ref<Component>(&target), [method](Component& c, Args... a) {
                           (static_cast<T&>(c).*method)(a...);
                         }});
  }
  // `call` gets the target; capture values only, never pointers to scene objects.
  template <class T, class F>
  void BindCall(T& target, F call) {
    bindings_.push_back({Ref<Component>(&target), [call](Component& c, Args... a) { call(static_cast<T&>(c), a...); }});
  }
  void Invoke(Args... args) const {
    auto copy = bindings_;  // an operation may rebind the widget
    for (auto& b : copy)
      if (Component* c = b.target.get()) b.call(*c, args...);
  }
  void Clear() { bindings_.clear(); }
  size_t size() const { return bindings_.size(); }
  void RemapRefs(CloneMap& map) {
    for (auto& b : bindings_) map.Remap(b.target);
  }

 private:
  struct Binding {
    Ref<Component> target;
    std::function<void(Component&, Args...)> call;
  };
  std::vector<Binding> bindings_;
};

class Button : public ComponentOf<Button, Widget> {
 public:
  bool interactable = true;
  std::string text;  // a caption drawn on the button when it has no Label child
  UiEvent<> onClick;
  // As a click: runs the bound operations when the button is interactable and shown.
  void Click();
  void RemapRefs(CloneMap& map) override { onClick.RemapRefs(map); }
};

class Slider : public ComponentOf<Slider, Widget> {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  UiEvent<float> onValueChanged;
  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); tells the listeners when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
  void RemapRefs(CloneMap& map) override { onValueChanged.RemapRefs(map); }

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

// The widgets of one scene, for the pointer-over test.
class UiSystem {
 public:
  void Add(Widget& w) { widgets_.push_back(&w); }
  void Remove(Widget& w);
  // True when an active widget that is a raycast target lies under the point. A front end that
  // knows better (its own windows) can say so with overridePointerOver.
  bool IsPointerOverUi(Vec2 point) const;
  std::optional<bool> overridePointerOver;
  // Every live widget, in the order they joined (the front end picks out what it draws).
  const std::vector<Widget*>& widgets() const { return widgets_; }

 private:
  std::vector<Widget*> widgets_;
};

}  // namespace vantor
