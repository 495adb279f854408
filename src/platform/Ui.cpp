#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace vantor {

Rect Widget::ScreenRect() const {
  Rect r = rect;
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* w = o->GetComponent<Widget>()) {
      Rect p = w->ScreenRect();
      r.x += p.x;
      r.y += p.y;
      break;
    }
  }
  return r;
}

void Widget::EngineAttach() { scene().ui().Add(*this); }
void Widget::EngineDetach() { scene().ui().Remove(*this); }

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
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

void UiSystem::Remove(Widget& w) {
  auto it = std::find(widgets_.begin(), widgets_.end(), &w);
  if (it != widgets_.end()) widgets_.erase(it);
}

bool UiSystem::IsPointerOverUi(Vec2 point) const {
  if (overridePointerOver) return *overridePointerOver;
  for (const Widget* w : widgets_)
    if (w->raycastTarget && w->IsActiveAndEnabled() && w->ScreenRect().Contains(point)) return true;
  return false;
}

}  // namespace vantor
