/*
 * Works out widget geometry on demand from the object tree, in scaled units that UiSystem converts
 * to and from pixels. Widgets, fitters and lists join the scene's UiSystem when attached and leave
 * it when detached. LayoutLists writes the rects of fitted and listed widgets; ScreenRect then
 * resolves them through their parents, VisibleRect cuts them by scrolling lists, and hit tests
 * read the result, so they see the last layout. Buttons turn press, leave, enter and release into
 * events, and sliders clamp a value before telling listeners.
 */
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

// Objects without a widget are skipped, so plain grouping objects do not affect placement. Null
// means the widget is placed against the screen.
Widget* NearestWidgetAbove(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<Widget>()) return w;
  return nullptr;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rects that are apart or only touch give zero size, never a negative one; TouchRect tests for
  // this.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string Translated(const Localization& localization, const std::string& key, const std::vector<std::string>& args) {
  std::string text = localization.GetTranslation(key, true);
  // Without arguments the text skips FormatPattern and is shown as it stands.
  return args.empty() ? text : FormatPattern(text, args);
}

}  // namespace

// Recurses up to the screen on every call and caches nothing, so a changed rect counts at once.
// Example: parent x 100 and width 200, anchor 0.5, pivot 0.5, rect.x 0 and width 50 give 100 + 100
// + 0 - 25 = 175.
Rect Widget::ScreenRect() const {
  Rect parent;
  if (const Widget* w = NearestWidgetAbove(gameObject())) {
    parent = w->ScreenRect();
  } else {
    Vec2 size = scene().ui().ScreenSize(scene().platform().screen);
    parent = {0, 0, size.x, size.y};
  }
  return {parent.x + anchor.x * parent.width + rect.x - pivot.x * rect.width,
          parent.y + anchor.y * parent.height + rect.y - pivot.y * rect.height, rect.width, rect.height};
}

Rect Widget::VisibleRect() const {
  Rect r = ScreenRect();
  // Starts at the parent, so a list's own view is not cut by itself. Nested lists each cut the
  // rect further. A fitContent list cuts nothing, because its view grows to its content.
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    const auto* list = o->GetComponent<ListContainer>();
    if (!list || list->fitContent) continue;
    if (const Widget* view = list->viewport()) r = Intersect(r, view->ScreenRect());
  }
  return r;
}

void Widget::EngineAttach() { scene().ui().Add(*this); }
void Widget::EngineDetach() { scene().ui().Remove(*this); }

std::string Panel::ShownTitle(const Localization& localization) const {
  return titleKey.empty() ? title : Translated(localization, titleKey, {});
}

void Label::SetTerm(std::string key, std::vector<std::string> arguments) {
  termKey = std::move(key);
  args = std::move(arguments);
}

std::string Label::ShownText(const Localization& localization) const {
  return termKey.empty() ? text : Translated(localization, termKey, args);
}

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::Press() {
  if (!interactable || !IsActiveAndEnabled()) return;
  pressed_ = true;
  hovered_ = true;
  onPress.Invoke();
}

void Button::Release() {
  if (!pressed_) return;
  // Cleared before the listeners run, so a Release or OnDisable they cause does not tell the
  // release twice.
  pressed_ = false;
  onRelease.Invoke();
  // A pointer that left the button and did not come back releases without a click. Click tests the
  // state again, since an onRelease listener may have disabled the button.
  if (hovered_) Click();
}

void Button::PointerLeave() {
  if (!hovered_) return;
  hovered_ = false;
  onPointerLeave.Invoke();
}

void Button::PointerEnter() { hovered_ = true; }

// A button hidden while held still tells its leave and release, so whatever onPress started can
// end, but it does not click. The later Release finds pressed_ false and does nothing.
void Button::OnDisable() {
  if (pressed_) {
    PointerLeave();
    pressed_ = false;
    onRelease.Invoke();
  }
  hovered_ = false;
}

std::string Button::Caption(const Localization& localization) const {
  return termKey.empty() ? text : Translated(localization, termKey, {});
}

Rect Button::TouchRect() const {
  Rect r = VisibleRect();
  if (r.width <= 0 || r.height <= 0) return r;  // scrolled out of its list
  float w = std::max(r.width, kMinTouchSize), h = std::max(r.height, kMinTouchSize);
  // Grows evenly about the centre: a button 10 short of the minimum width starts 5 further left.
  return {r.x - (w - r.width) * 0.5f, r.y - (h - r.height) * 0.5f, w, h};
}

// After a copy, listeners that point into the copied tree must point at the copies; an event added
// to Button needs its line here too.
void Button::RemapRefs(CloneMap& map) {
  onClick.RemapRefs(map);
  onPress.RemapRefs(map);
  onRelease.RemapRefs(map);
  onPointerLeave.RemapRefs(map);
}

float Slider::Clamp(float v) const {
  // The bounds are sorted first because std::clamp needs low <= high, and a slider may run
  // backwards (minValue above maxValue).
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float c = Clamp(v);
  // Compared after clamping, so dragging on past the end tells listeners nothing new.
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

float Slider::ValueAt(float fraction) const {
  // A backwards range works too: from 10 to 0, fraction 0.25 gives 7.5, or 8 with wholeNumbers.
  return Clamp(minValue + std::clamp(fraction, 0.0f, 1.0f) * (maxValue - minValue));
}

float Slider::Fraction() const {
  // An empty range would divide by zero, so it reads as 0.
  return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Widget* ListContainer::viewport() const { return gameObject().GetComponent<Widget>(); }

float ListContainer::viewportSize() const {
  const Widget* view = viewport();
  if (!view) return 0;
  return axis == Axis::Vertical ? view->rect.height : view->rect.width;
}

// Uses the content length of the last Layout: content 500 in a view of 300 scrolls by at most 200.
float ListContainer::MaxScroll() const { return fitContent ? 0.0f : std::max(0.0f, content_ - viewportSize()); }

void ListContainer::SetScrollOffset(float offset) {
  // std::clamp would let NaN through, and it would then spread into every child's position.
  scroll_ = std::isfinite(offset) ? std::clamp(offset, 0.0f, MaxScroll()) : 0.0f;
}

// Places the active children one after another from the padding, measures the content, then shifts
// everything by the scroll. Positions are written afresh each time, so the shift does not add up
// over frames.
void ListContainer::Layout() {
  Widget* view = viewport();
  if (!view) return;
  bool vertical = axis == Axis::Vertical;
  bool wrapping = wrap && vertical;
  float cross = vertical ? view->rect.width - padding.left - padding.right
                         : view->rect.height - padding.top - padding.bottom;
  float along = vertical ? padding.top : padding.left;
  float lineAcross = 0, lineHeight = 0;  // a wrapping list's line so far
  bool first = true;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Widget* w = child->GetComponent<Widget>();
    if (!w) continue;
    // With anchor and pivot at zero, rect.x and rect.y count from the list's top left corner, as
    // the sums below assume.
    w->anchor = {};
    w->pivot = {};
    if (wrapping) {
      // Example with cross 100, spacing 10 and widgets 40 wide: the second ends at 90 and stays,
      // the third would end at 140 and starts a new line. A widget wider than the line still gets
      // placed, on a line of its own.
      if (!first && lineAcross + spacing + w->rect.width > cross) {  // a new line
        along += lineHeight + spacing;
        lineAcross = lineHeight = 0;
      } else if (!first) {
        lineAcross += spacing;
      }
      first = false;
      w->rect.x = padding.left + lineAcross;
      w->rect.y = along;
      lineAcross += w->rect.width;
      lineHeight = std::max(lineHeight, w->rect.height);
      continue;
    }
    if (!first) along += spacing;
    first = false;
    float& size = vertical ? w->rect.width : w->rect.height;
    // Must come before the offset and before `along` moves on, as both read the child's size.
    if (childAlign == Align::Stretch) size = std::max(0.0f, cross);
    float offset = 0;
    if (childAlign == Align::Center) offset = (cross - size) * 0.5f;
    if (childAlign == Align::End) offset = cross - size;
    if (vertical) {
      w->rect.x = padding.left + offset;
      w->rect.y = along;
      along += w->rect.height;
    } else {
      w->rect.x = along;
      w->rect.y = padding.top + offset;
      along += w->rect.width;
    }
  }
  // Lines are added when the next one begins, so the last is still to be counted.
  if (wrapping) along += lineHeight;
  content_ = along + (vertical ? padding.bottom : padding.right);
  if (fitContent) (vertical ? view->rect.height : view->rect.width) = content_;
  // The content may have shrunk or the view grown since the offset was set, so it is clamped again
  // before use.
  SetScrollOffset(scroll_);
  if (scroll_ == 0) return;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    if (Widget* w = child->GetComponent<Widget>()) (vertical ? w->rect.y : w->rect.x) -= scroll_;
  }
}

void FitToParent::Fit() {
  Widget* w = gameObject().GetComponent<Widget>();
  if (!w) return;
  Rect parent;
  if (const Widget* above = NearestWidgetAbove(gameObject())) {
    parent = {0, 0, above->rect.width, above->rect.height};  // the rect counts from the parent's corner
  } else {
    const UiSystem& ui = scene().ui();
    const Screen& screen = scene().platform().screen;
    if (insideBars) {
      parent = ui.FreeArea(screen);
    } else {
      const Vec2 size = ui.ScreenSize(screen);
      parent = {0, 0, size.x, size.y};
    }
  }
  // Solves one axis. Example: start 0, length 400, anchors 0 to 1, margins 10 and 10, most 200, at
  // 0.5: the area is 380 from 10, the length 200, the start 10 + 180 * 0.5 = 100. A `most` of 0 or
  // less sets no limit.
  const auto along = [](float start, float length, float from, float to, float marginStart, float marginEnd,
                        float most, float at, float& outStart, float& outLength) {
    const float areaStart = start + from * length + marginStart;
    const float area = std::max(0.0f, (to - from) * length - marginStart - marginEnd);
    outLength = most > 0 ? std::min(most, area) : area;
    outStart = areaStart + (area - outLength) * at;
  };
  along(parent.x, parent.width, anchorMin.x, anchorMax.x, margin.left, margin.right, maxSize.x, align.x, w->rect.x,
        w->rect.width);
  along(parent.y, parent.height, anchorMin.y, anchorMax.y, margin.top, margin.bottom, maxSize.y, align.y, w->rect.y,
        w->rect.height);
  w->anchor = {};
  w->pivot = {};
}

void FitToParent::EngineAttach() { scene().ui().AddFit(*this); }
void FitToParent::EngineDetach() { scene().ui().RemoveFit(*this); }

void ListContainer::EngineAttach() { scene().ui().AddList(*this); }
void ListContainer::EngineDetach() { scene().ui().RemoveList(*this); }

void UiSystem::Remove(Widget& w) {
  auto it = std::find(widgets_.begin(), widgets_.end(), &w);
  if (it != widgets_.end()) widgets_.erase(it);
}

void UiSystem::RemoveFit(FitToParent& f) {
  auto it = std::find(fits_.begin(), fits_.end(), &f);
  if (it != fits_.end()) fits_.erase(it);
}

Rect UiSystem::FreeArea(const Screen& screen) const {
  const Vec2 size = ScreenSize(screen);
  // Bars larger than the screen leave an area of zero size, not a negative one.
  return {bars.left, bars.top, std::max(0.0f, size.x - bars.left - bars.right),
          std::max(0.0f, size.y - bars.top - bars.bottom)};
}

void UiSystem::RemoveList(ListContainer& l) {
  auto it = std::find(lists_.begin(), lists_.end(), &l);
  if (it != lists_.end()) lists_.erase(it);
}

bool UiSystem::IsPointerOverUi(Vec2 pointPixels) const {
  if (overridePointerOver) return *overridePointerOver;
  // Input comes in pixels while widget rects are in scaled units, so the point is divided by the
  // scale.
  return AnyWidgetUnder({pointPixels.x / scale(), pointPixels.y / scale()});
}

bool UiSystem::AnyWidgetUnder(Vec2 pointDp) const {
  for (const Widget* w : widgets_)
    if (w->raycastTarget && w->IsActiveAndEnabled() && w->TouchRect().Contains(pointDp)) return true;
  return false;
}

void UiSystem::SetScale(float dpiScale, float playerScale) {
  // A zero, negative or non-finite factor keeps the previous one, since the scale is a divisor
  // elsewhere.
  if (std::isfinite(dpiScale) && dpiScale > 0) dpiScale_ = dpiScale;
  if (std::isfinite(playerScale) && playerScale > 0) playerScale_ = playerScale;
}

float UiSystem::FitScale(int widthPixels, int heightPixels) {
  if (widthPixels <= 0 || heightPixels <= 0) return 1;
  // The smaller ratio wins, so the reference size fits on both axes: a window twice as wide but
  // just as high gives 1.
  return std::min(static_cast<float>(widthPixels) / kReferenceWidth, static_cast<float>(heightPixels) / kReferenceHeight);
}

Vec2 UiSystem::ScreenSize(const Screen& screen) const {
  return {static_cast<float>(screen.width) / scale(), static_cast<float>(screen.height) / scale()};
}

Rect UiSystem::ToPixels(Rect dp) const {
  float s = scale();
  return {dp.x * s, dp.y * s, dp.width * s, dp.height * s};
}

namespace {

// The shown members of `items` by their depth in the tree: outermost first, or innermost first.
template <class T>
std::vector<T*> ByDepth(const std::vector<T*>& items, bool outermostFirst) {
  std::vector<std::pair<int, T*>> order;
  order.reserve(items.size());
  for (T* item : items) {
    if (!item->IsActiveAndEnabled()) continue;
    int depth = 0;
    for (GameObject* o = item->gameObject().parent(); o; o = o->parent()) ++depth;
    // Negating the depth reverses the order with the same sort: depths 1 and 3 become -1 and -3,
    // so 3 comes first. The stable sort keeps items of equal depth in their given order.
    order.emplace_back(outermostFirst ? depth : -depth, item);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> out;
  out.reserve(order.size());
  for (auto& entry : order) out.push_back(entry.second);
  return out;
}

}  // namespace

// Fitting comes before the lists because Layout reads the view's size to wrap, stretch and limit
// the scroll; the other way round it would use the size from the previous pass.
void UiSystem::LayoutLists() {
  // Outermost first: a widget fits the rect its parent has just been given. Shown ones only; a
  // hidden panel is fitted when it is shown.
  for (FitToParent* f : ByDepth(fits_, true)) f->Fit();
  // Innermost first: a list deeper in the tree lays out (and fits) before the list holding it.
  for (ListContainer* l : ByDepth(lists_, false)) l->Layout();
}

}  // namespace vantor
