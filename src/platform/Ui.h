#pragma once
// Retained interface widgets. The game writes their state; the front end draws the active ones
// and turns the pointer into their events; tests read them and press them themselves (Click(),
// Press(), Release(), PointerLeave()).
//
// Units: rects, spacing, padding and font sizes are density-independent units (dp). The scene's
// UiSystem turns them into pixels at draw time: px = dp × dpiScale × playerScale. The pointer
// arrives in pixels (Input::pointerPosition) and is turned back into dp for the pointer test.
//
// Placement: a widget's rect is relative to the nearest ancestor widget (the screen for a top
// widget): its top-left corner lies at the parent's point `anchor` (fractions of the parent's
// size) moved by (rect.x, rect.y), less `pivot` (fractions of its own size). The defaults (0, 0)
// count from the parent's top-left corner. A list container places its children itself.
// A widget with an empty rect draws nothing itself (looks and labels of 3D objects, which the
// renderer draws in the world); its children are still drawn.
//
// Texts: `text` fields are literal. A `termKey` (or a panel's `titleKey`) names a translation
// instead, looked up at draw time in the current language, so a language switch shows at once.
//
// Bound operations name a target component and what to call on it; a copy made from a template
// calls the copy of its target, so a binding never captures a pointer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sprite.h"

namespace vantor {

class Localization;
struct Screen;

struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Widget : public Component {
 public:
  Rect rect;  // dp; see "Placement" above
  Vec2 anchor;
  Vec2 pivot;
  bool raycastTarget = true;  // counts for "is the pointer over the interface"
  // dp from the screen's top-left corner.
  Rect ScreenRect() const;
  // ScreenRect cut to the viewports of the scrolling lists it lies in; empty when scrolled out.
  Rect VisibleRect() const;
  // The part that takes the pointer: the visible rect, grown for buttons (see Button).
  virtual Rect TouchRect() const { return VisibleRect(); }

 protected:
  Widget() = default;
  Widget(const Widget&) = default;
  void EngineAttach() override;
  void EngineDetach() override;
};

class Panel : public ComponentOf<Panel, Widget> {
 public:
  Color background{0.1f, 0.12f, 0.16f, 0.92f};
  std::string title;     // literal caption, shown by the front end when set
  std::string titleKey;  // when set, the caption is this term's translation instead
  std::string ShownTitle(const Localization& localization) const;
};

class Label : public ComponentOf<Label, Widget> {
 public:
  enum class Align { Left, Center, Right };
  std::string text;  // literal, shown as it stands when termKey is empty
  // When set, the label shows this term's translation in the current language, with the global
  // parameters ("{[current_storage]}", ...) and then `args` ("{0}", "{1}", ...) put in.
  std::string termKey;
  std::vector<std::string> args;
  float fontSize = 16;  // dp
  Color color;
  Align align = Align::Left;
  Label() { raycastTarget = false; }
  void SetTerm(std::string key, std::vector<std::string> arguments = {});
  std::string ShownText(const Localization& localization) const;
};

class Image : public ComponentOf<Image, Widget> {
 public:
  const Sprite* sprite = nullptr;
  Color color;
  float fill = 1.0f;  // 0..1, for bars
};

// Lines over a box, for history graphs: each series is one line through its values, evenly spaced
// across the width with `slots` places in all and the last value at the right edge (a series with
// fewer values than slots starts part-way across). Values map linearly from `lowest` (bottom edge)
// to `highest` (top edge) and are cut to the box. The game rewrites the values in place, so a
// series keeps the capacity it was given.
class Plot : public ComponentOf<Plot, Widget> {
 public:
  struct Series {
    Color color;
    std::vector<float> values;  // oldest first
  };
  std::vector<Series> series;  // drawn in order, the last on top
  int32_t slots = 2;           // places across the width (at least 2)
  float lowest = 0, highest = 1;
  Color background{0.06f, 0.08f, 0.11f, 1};
  Color gridColor{0.3f, 0.34f, 0.4f, 1};  // the frame and the middle line
  Plot() { raycastTarget = false; }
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

// Pointer events, as the front end reports them: Press when the pointer goes down on the button,
// PointerLeave when it moves off (or the touch ends elsewhere), Release when it comes up after a
// press; a release while the pointer is still on the pressed button is also a click (onClick
// runs after onRelease). A button that is hidden while held is released without a click, so a
// held action always hears its end.
class Button : public ComponentOf<Button, Widget> {
 public:
  static constexpr float kMinTouchSize = 48;  // dp, each way

  bool interactable = true;
  std::string text;     // a literal caption drawn on the button when it has no Label child
  std::string termKey;  // when set, the caption is this term's translation instead
  UiEvent<> onClick;
  UiEvent<> onPress;
  UiEvent<> onRelease;
  UiEvent<> onPointerLeave;

  // As a click: runs the bound operations when the button is interactable and shown.
  void Click();
  // The pointer went down on the button (ignored when not interactable or hidden).
  void Press();
  // The pointer came up after a press: onRelease, then onClick when it is still on the button.
  void Release();
  // The pointer moved off the button (or came back onto it while held).
  void PointerLeave();
  void PointerEnter();
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  std::string Caption(const Localization& localization) const;
  // The visible rect grown about its centre to at least kMinTouchSize each way: small buttons
  // are drawn and hit at that size.
  Rect TouchRect() const override;

  void OnDisable() override;
  void RemapRefs(CloneMap& map) override;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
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
  // The value at a fraction (0..1) of the track, for a drag.
  float ValueAt(float fraction) const;
  // Where the value lies on the track, 0..1.
  float Fraction() const;
  void RemapRefs(CloneMap& map) override { onValueChanged.RemapRefs(map); }

 private:
  float Clamp(float v) const;
  float value_ = 0;
};

// Lays out the active child widgets of its object, in child order, along one axis: rows never
// overlap. It sits beside a widget (a Panel, often with a clear background) whose rect is the
// viewport; without one it does nothing. Children are placed from the viewport's top-left
// corner (their anchor and pivot are reset to 0); their sizes along the axis are their own.
// Content longer than the viewport scrolls: the offset is clamped to [0, content - viewport],
// and the parts of rows outside the viewport are neither drawn nor hit.
class ListContainer : public ComponentOf<ListContainer> {
 public:
  enum class Axis { Vertical, Horizontal };
  // Where a child sits across the axis; Stretch gives it the viewport's width (or height) less
  // the padding.
  enum class Align { Start, Center, End, Stretch };

  Axis axis = Axis::Vertical;
  float spacing = 0;  // dp between neighbours
  Insets padding;     // dp
  Align childAlign = Align::Start;
  // When set, the viewport's own rect grows or shrinks along the axis to the content (a toast
  // stack, a row inside another list); it never scrolls then.
  bool fitContent = false;
  // Vertical lists only: children stand side by side, left to right, while they fit across the
  // viewport, and the next one that does not starts a new line (as tall as its tallest child).
  // Two columns of a panel stand beside each other on a wide screen and one above the other on a
  // narrow one. `childAlign` is not used then.
  bool wrap = false;

  // Places the children and clamps the scroll. Runs every frame, and the front end runs every
  // list again (innermost first) just before it draws.
  void Layout();
  void Update() override { Layout(); }

  float scrollOffset() const { return scroll_; }
  void SetScrollOffset(float offset);  // dp, clamped
  void ScrollBy(float delta) { SetScrollOffset(scroll_ + delta); }
  // dp along the axis, padding included; as of the last Layout.
  float contentSize() const { return content_; }
  float viewportSize() const;
  float MaxScroll() const;
  // The viewport widget, nullptr when the object has none.
  Widget* viewport() const;

 protected:
  void EngineAttach() override;
  void EngineDetach() override;

 private:
  float scroll_ = 0;
  float content_ = 0;
};

// Sizes and places the widget beside it from its parent's rect (the screen, less the bars the game
// screen keeps at its edges, for a top widget), so that a panel follows the window's size and the
// interface scale instead of the screen it was built on. The area is the part of the parent between
// the fractions `anchorMin` and `anchorMax`, less `margin`; along each axis the widget takes the
// whole area, or at most `maxSize` when that is above 0, standing in the space left by `align`
// (0 at the start, 0.5 in the middle, 1 at the end). The widget's anchor and pivot are reset to 0.
// Runs when its object is shown, every frame while shown, and before the front end draws; a
// parent is fitted before its children.
class FitToParent : public ComponentOf<FitToParent> {
 public:
  Vec2 anchorMin{0, 0}, anchorMax{1, 1};
  Insets margin;  // dp
  Vec2 maxSize;   // dp; 0 along an axis: the whole area
  Vec2 align;
  // When false, a top widget measures from the whole screen, the edge bars included.
  bool insideBars = true;

  void Fit();
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }

 protected:
  void EngineAttach() override;
  void EngineDetach() override;
};

// The widgets of one scene, for the pointer-over test and the interface scale.
class UiSystem {
 public:
  // The layout every panel is made for; FitScale makes it fit a window.
  static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;

  void Add(Widget& w) { widgets_.push_back(&w); }
  void Remove(Widget& w);
  void AddList(ListContainer& l) { lists_.push_back(&l); }
  void RemoveList(ListContainer& l);

  // True when an active widget that is a raycast target lies under the point (pixels). A front
  // end that knows better (its own windows) can say so with overridePointerOver.
  bool IsPointerOverUi(Vec2 pointPixels) const;
  // The same, ignoring overridePointerOver; point in dp.
  bool AnyWidgetUnder(Vec2 pointDp) const;
  std::optional<bool> overridePointerOver;
  // Set while a tool of the game holds the world's taps for itself (a placement moving its ghost):
  // the objects in the world then do not answer a tap, so a building tapped under the ghost does
  // not open its panel and throw the placement away.
  bool worldTapsHeld = false;
  // px per dp = dpiScale × playerScale; both must be > 0 (others are ignored).
  void SetScale(float dpiScale, float playerScale);
  float scale() const { return dpiScale_ * playerScale_; }
  float dpiScale() const { return dpiScale_; }
  float playerScale() const { return playerScale_; }
  // The largest scale at which the reference layout (1280 × 720 dp) fits a window of this size:
  // 1 at 1280 × 720, 1.5 on a 2400 × 1080 phone, 3 at 3840 × 2160.
  static float FitScale(int widthPixels, int heightPixels);
  // The screen in dp at the current scale.
  Vec2 ScreenSize(const Screen& screen) const;
  Rect ToPixels(Rect dp) const;

  // Fits every FitToParent widget (outermost first), then lays out every active list, innermost
  // first, so a fitted row is sized before its list.
  void LayoutLists();
  void AddFit(FitToParent& f) { fits_.push_back(&f); }
  void RemoveFit(FitToParent& f);

  // dp along each edge of the screen that the game screen's own bars hold (the HUD's strip at the
  // top): a top FitToParent widget stays inside them.
  Insets bars;
  // The screen in dp less the bars, from its top-left corner.
  Rect FreeArea(const Screen& screen) const;

  // Every widget in the order it joined the scene (creation order), for the front end's walk.
  const std::vector<Widget*>& widgets() const { return widgets_; }

 private:
  std::vector<Widget*> widgets_;
  std::vector<ListContainer*> lists_;
  std::vector<FitToParent*> fits_;
  float dpiScale_ = 1, playerScale_ = 1;
};

}  // namespace vantor
