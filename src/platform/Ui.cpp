#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {
namespace {

Widget* NearestWidgetAbove(const GameObject& o) {
  for (GameObject* p = o.parent(); p; p = p->parent())
    if (auto* w = p->GetComponent<Widget>()) return w;
  return nullptr;
}

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string Translated(const Localization& localization, const std::string& key, const std::vector<std::string>& args) {
  std::string text = localization.GetTranslation(key, true);
  return args.empty() ? text : FormatPattern(text, args);
}

}  // namespace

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
  pressed_ = false;
  onRelease.Invoke();
  if (hovered_) Click();
}

void Button::PointerLeave() {
  if (!hovered_) return;
  hovered_ = false;
  onPointerLeave.Invoke();
}

void Button::PointerEnter() { hovered_ = true; }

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
  return {r.x - (w - r.width) * 0.5f, r.y - (h - r.height) * 0.5f, w, h};
}

void Button::RemapRefs(CloneMap& map) {
  onClick.RemapRefs(map);
  onPress.RemapRefs(map);
  onRelease.RemapRefs(map);
  onPointerLeave.RemapRefs(map);
}

float Slider::Clamp(float v) const {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float c = Clamp(v);
  if (c == value_) return;
  value_ = c;
  onValueChanged.Invoke(value_);
}

float Slider::ValueAt(float fraction) const {
  return Clamp(minValue + std::clamp(fraction, 0.0f, 1.0f) * (maxValue - minValue));
}

float Slider::Fraction() const {
  return maxValue == minValue ? 0.0f : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Widget* ListContainer::viewport() const { return gameObject().GetComponent<Widget>(); }

float ListContainer::viewportSize() const {
  const Widget* view = viewport();
  if (!view) return 0;
  return axis == Axis::Vertical ? view->rect.height : view->rect.width;
}

float ListContainer::MaxScroll() const { return fitContent ? 0.0f : std::max(0.0f, content_ - viewportSize()); }

void ListContainer::SetScrollOffset(float offset) {
  scroll_ = std::isfinite(offset) ? std::clamp(offset, 0.0f, MaxScroll()) : 0.0f;
}

void ListContainer::Layout() {
  Widget* view = viewport();
  if (!view) return;
  bool vertical = axis == Axis::Vertical;
  float cross = vertical ? view->rect.width - padding.left - padding.right
                         : view->rect.height - padding.top - padding.bottom;
  float along = vertical ? padding.top : padding.left;
  bool first = true;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    Widget* w = child->GetComponent<Widget>();
    if (!w) continue;
    if (!first) along += spacing;
    first = false;
    w->anchor = {};
    w->pivot = {};
    float& size = vertical ? w->rect.width : w->rect.height;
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
  content_ = along + (vertical ? padding.bottom : padding.right);
  if (fitContent) (vertical ? view->rect.height : view->rect.width) = content_;
  SetScrollOffset(scroll_);
  if (scroll_ == 0) return;
  for (GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    if (Widget* w = child->GetComponent<Widget>()) (vertical ? w->rect.y : w->rect.x) -= scroll_;
  }
}

void ListContainer::EngineAttach() { scene().ui().AddList(*this); }
void ListContainer::EngineDetach() { scene().ui().RemoveList(*this); }

void UiSystem::Remove(Widget& w) {
  auto it = std::find(widgets_.begin(), widgets_.end(), &w);
  if (it != widgets_.end()) widgets_.erase(it);
}

void UiSystem::RemoveList(ListContainer& l) {
  auto it = std::find(lists_.begin(), lists_.end(), &l);
  if (it != lists_.end()) lists_.erase(it);
}

bool UiSystem::IsPointerOverUi(Vec2 pointPixels) const {
  if (overridePointerOver) return *overridePointerOver;
  return AnyWidgetUnder({pointPixels.x / scale(), pointPixels.y / scale()});
}

bool UiSystem::AnyWidgetUnder(Vec2 pointDp) const {
  for (const Widget* w : widgets_)
    if (w->raycastTarget && w->IsActiveAndEnabled() && w->TouchRect().Contains(pointDp)) return true;
  return false;
}

void UiSystem::SetScale(float dpiScale, float playerScale) {
  if (std::isfinite(dpiScale) && dpiScale > 0) dpiScale_ = dpiScale;
  if (std::isfinite(playerScale) && playerScale > 0) playerScale_ = playerScale;
}

float UiSystem::FitScale(int widthPixels, int heightPixels) {
  if (widthPixels <= 0 || heightPixels <= 0) return 1;
  return std::min(static_cast<float>(widthPixels) / kReferenceWidth, static_cast<float>(heightPixels) / kReferenceHeight);
}

Vec2 UiSystem::ScreenSize(const Screen& screen) const {
  return {static_cast<float>(screen.width) / scale(), static_cast<float>(screen.height) / scale()};
}

Rect UiSystem::ToPixels(Rect dp) const {
  float s = scale();
  return {dp.x * s, dp.y * s, dp.width * s, dp.height * s};
}

void UiSystem::LayoutLists() {
  // Innermost first: a list deeper in the tree lays out (and fits) before the list holding it.
  std::vector<std::pair<int, ListContainer*>> order;
  order.reserve(lists_.size());
  for (ListContainer* l : lists_) {
    if (!l->IsActiveAndEnabled()) continue;
    int depth = 0;
    for (GameObject* o = l->gameObject().parent(); o; o = o->parent()) ++depth;
    order.emplace_back(-depth, l);
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [depth, l] : order) l->Layout();
}

}  // namespace vantor
