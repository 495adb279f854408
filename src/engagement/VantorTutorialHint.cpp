/*
 * Finds where a hint's target lies on the screen and puts a four-bar frame around it with a text
 * bubble next to it. RectOf turns a widget path, a scene object, the market's ghost or a building
 * into a rectangle in UI units, and gives nothing when the target cannot be seen. Place draws from
 * that result, and the tutorial calls RectOf too, to notice a lost target. PanelOver is shared
 * with the dialogs, which use it to step aside for other panels.
 */
#include "engagement/VantorTutorialHint.h"

#include <algorithm>
#include <string_view>

#include "buildings/VantorIBuilding.h"
#include "core/VantorManager.h"
#include "market/UIDigitalMarket.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

bool ShowsTerm(const GameObject& object, std::string_view term) {
  // An inactive object ends the search of its whole branch, so hidden labels are not matched.
  if (!object.activeInHierarchy()) return false;
  for (const Label* label : object.GetComponents<Label>())
    if (label->termKey == term) return true;
  for (const GameObject* child : object.children())
    if (ShowsTerm(*child, term)) return true;
  return false;
}

GameObject* ChildCalled(const GameObject& parent, std::string_view name) {
  for (GameObject* child : parent.children()) {
    if (!child->activeInHierarchy() || child->IsDestroyed()) continue;
    if (name == "*") return child;
    // A name in brackets picks a child by the term it shows anywhere below it, which tells apart
    // list rows that share a name. "*" above takes the first active child.
    if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
      if (ShowsTerm(*child, name.substr(1, name.size() - 2))) return child;
    } else if (child->name() == name) {
      return child;
    }
  }
  return nullptr;
}

GameObject* FollowPath(GameObject* at, std::string_view path) {
  size_t slash = path.find('/');
  while (at && slash != std::string_view::npos) {
    path.remove_prefix(slash + 1);
    slash = path.find('/');
    at = ChildCalled(*at, path.substr(0, slash));
  }
  return at;
}

Rect Around(Vec2 centre, float size) { return {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}; }

void Put(const Ref<Widget>& widget, Rect rect) {
  if (Widget* w = widget.get()) {
    w->rect = rect;
    w->anchor = w->pivot = {0, 0};
    w->gameObject().SetActive(true);
  }
}

void Hide(const Ref<Widget>& widget) {
  if (Widget* w = widget.get()) w->gameObject().SetActive(false);
}

bool Meet(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not meet: one spanning 0
  // to 10 and one starting at 10 are apart.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Under(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

}  // namespace

bool PanelOver(const Scene& scene, const GameObject& own, const Rect& rect) {
  for (const Widget* w : scene.ui().widgets()) {
    if (w->rect.width <= 0 || !w->raycastTarget) continue;  // the world's labels and the lists' viewports
    const auto* panel = dynamic_cast<const Panel*>(w);
    // A panel with a fully transparent background hides nothing and is passed over.
    if (!panel || panel->background.a <= 0 || !panel->IsActiveAndEnabled()) continue;
    // Panels below `own` are left out, or a dialog would count as covered by itself.
    if (Meet(panel->VisibleRect(), rect) && !Under(panel->gameObject(), own)) return true;
  }
  return false;
}

void VantorTutorialHint::RemapRefs(CloneMap& map) {
  map.Remap(bubble);
  for (Ref<Widget>& bar : frame) map.Remap(bar);
  for (Ref<GameObject>& s : start_) map.Remap(s);
}

GameObject* VantorTutorialHint::StartOf(const HintTarget& what) const {
  const std::string_view name = std::string_view(what.path).substr(0, what.path.find('/'));
  // The slot is chosen by address: the member `target` has the first and anything else the second.
  // A copy of `target` would therefore use the slot meant for `beside`.
  Ref<GameObject>& kept = start_[&what == &target ? 0 : 1];
  GameObject* o = kept.get();
  // The kept object is looked up again once it is inactive, destroyed or renamed, which saves a
  // scene search on the other calls.
  if (!o || !o->activeInHierarchy() || o->IsDestroyed() || o->name() != name) {
    o = scene().Find(name);
    kept = Ref<GameObject>(o);
  }
  return o;
}

std::optional<Rect> VantorTutorialHint::RectOf(const HintTarget& what) const {
  const Scene& s = scene();
  const GameObject* object = nullptr;
  switch (what.kind) {
    case HintTarget::Kind::None: return std::nullopt;
    case HintTarget::Kind::Widget: {
      const GameObject* found = FollowPath(StartOf(what), what.path);
      const Widget* widget = found ? found->GetComponent<Widget>() : nullptr;
      if (!widget) return std::nullopt;
      const Rect r = widget->TouchRect();
      if (r.width <= 0 || r.height <= 0) return std::nullopt;
      return r;
    }
    case HintTarget::Kind::Object: object = StartOf(what); break;
    case HintTarget::Kind::Ghost:
      if (const UIDigitalMarket* market = UIDigitalMarket::current.get()) object = market->ghost();
      break;
    case HintTarget::Kind::Building:
      if (const VantorManager* manager = VantorManager::current.get())
        for (const Ref<VantorIBuilding>& ref : manager->buildings)
          if (const VantorIBuilding* b = ref.get(); b && b->GetBuildingType() == what.building) {
            object = &b->GetTransform();
            break;
          }
      break;
  }
  const Camera* camera = s.mainCamera();
  if (!object || !camera || !object->activeInHierarchy()) return std::nullopt;
  const std::optional<Vec2> at = camera->WorldToScreenPoint(object->Position() + Vec3{0, what.lift, 0});
  if (!at || !camera->InViewport(*at)) return std::nullopt;
  // Screen pixels are divided by the UI scale to match widget rectangles: at scale 2, the point
  // 400, 300 becomes 200, 150.
  const float scale = s.ui().scale();
  return Around({at->x / scale, at->y / scale}, kWorldFrame);
}

bool VantorTutorialHint::Place() {
  const std::optional<Rect> aim = RectOf(target);
  framed = aim;
  Widget* words = bubble.get();
  if (!aim) {
    // With no target the frame goes and the bubble rests at `home`. That is a success for a hint
    // meant to have no target, and a failure for the others.
    for (const Ref<Widget>& bar : frame) Hide(bar);
    if (words) Put(bubble, {home.x, home.y, words->rect.width, words->rect.height});
    return target.kind == HintTarget::Kind::None;
  }
  constexpr float kBar = 4, kOut = 1;  // dp: bar thickness, and how far the frame stands off the target (within the HUD's 6 dp gaps)
  // A target at 100, 100 of 50 by 20 gives 99, 99 of 52 by 22. The top bar then lies at y 95, and
  // the side bars run 30 high from there, so they fill the corners.
  const Rect r{aim->x - kOut, aim->y - kOut, aim->width + 2 * kOut, aim->height + 2 * kOut};
  Put(frame[0], {r.x, r.y - kBar, r.width, kBar});
  Put(frame[1], {r.x, r.y + r.height, r.width, kBar});
  Put(frame[2], {r.x - kBar, r.y - kBar, kBar, r.height + 2 * kBar});
  Put(frame[3], {r.x + r.width, r.y - kBar, kBar, r.height + 2 * kBar});
  if (!words) return true;

  // The bubble keeps clear of `beside` when that can be found, and of the framed target otherwise,
  // but is centred on the target in both cases.
  Rect clear = RectOf(beside).value_or(r);
  if (beside.kind == HintTarget::Kind::None) clear = r;
  const float w = words->rect.width, h = words->rect.height;
  const float gap = kGap + kBar;
  const Vec2 screen = scene().ui().ScreenSize(scene().platform().screen);
  // The side the data asks for, or the opposite one when the bubble would leave the screen there
  // or lie over the HUD.
  Side where = side;
  // The side is switched at most once. If the opposite side is too small as well, the clamps below
  // pull the bubble back onto the screen.
  if (where == Side::Above && clear.y - gap - h < kTop) where = Side::Below;
  else if (where == Side::Below && clear.y + clear.height + gap + h > screen.y) where = Side::Above;
  else if (where == Side::Left && clear.x - gap - w < 0) where = Side::Right;
  else if (where == Side::Right && clear.x + clear.width + gap + w > screen.x) where = Side::Left;
  Vec2 at;
  switch (where) {
    case Side::Below: at = {r.x + r.width * 0.5f - w * 0.5f, clear.y + clear.height + gap}; break;
    case Side::Above: at = {r.x + r.width * 0.5f - w * 0.5f, clear.y - gap - h}; break;
    case Side::Left: at = {clear.x - gap - w, r.y + r.height * 0.5f - h * 0.5f}; break;
    case Side::Right: at = {clear.x + clear.width + gap, r.y + r.height * 0.5f - h * 0.5f}; break;
  }
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow: a 320 wide bubble on a 300 wide screen would give -24.
  at.x = std::clamp(at.x, 4.0f, std::max(4.0f, screen.x - w - 4));
  at.y = std::clamp(at.y, kTop, std::max(kTop, screen.y - h - 4));
  Put(bubble, {at.x, at.y, w, h});
  // Tested after Put, because the bubble's screen rectangle depends on where it was just placed.
  // The search leaves out the parent's whole branch, not just this hint.
  if (const GameObject* own = gameObject().parent(); own && PanelOver(scene(), *own, words->ScreenRect())) {
    Hide(bubble);  // a panel the player opened stands there: the hint waits behind it
    for (const Ref<Widget>& bar : frame) Hide(bar);
  }
  return true;
}

}  // namespace vantor
