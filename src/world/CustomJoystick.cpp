/*
 * Turns a held pointer into movement in two stages. Update samples the press and the pointer into
 * pointA, pointB and touchStart; FixedUpdate reads them to step `player` and place the knob, so
 * speed does not depend on the frame rate.
 */
#include "world/CustomJoystick.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void CustomJoystick::RemapRefs(CloneMap& map) {
  map.Remap(player);
  map.Remap(circle);
  map.Remap(outerCircle);
}

bool CustomJoystick::PointerInWorld(Vec2& out) const {
  const Camera* camera = scene().mainCamera();
  if (!camera) return false;
  const Vec2 p = scene().platform().input.pointerPosition;
  const Vec3 w = camera->ScreenToWorldPoint({p.x, p.y, camera->gameObject().Position().z});
  out = {w.x, w.y};
  return true;
}

void CustomJoystick::Show(const Ref<Image>& image, bool shown) {
  if (Image* i = image.get()) i->SetEnabled(shown);
}

void CustomJoystick::Update() {
  const Input& input = scene().platform().input;
  Vec2 at;
  const bool seen = PointerInWorld(at);
  if (input.GetMouseButtonDown(0) && seen) {
    pointA = at;
    for (const Ref<Image>* image : {&circle, &outerCircle}) {
      if (Image* i = image->get()) i->gameObject().SetPosition({-pointA.x, -pointA.y, 0});
      Show(*image, true);
    }
  }
  // Without a main camera `at` was not filled in, so the stick counts as released and pointB keeps
  // its old value.
  touchStart = input.GetMouseButton(0) && seen;
  if (touchStart) pointB = at;
}

void CustomJoystick::FixedUpdate() {
  if (!touchStart) {
    Show(circle, false);
    Show(outerCircle, false);
    return;
  }
  Vec2 d = pointB - pointA;
  const float length = d.Length();
  // Only longer drags are cut to length 1: at speed 5, a drag of 0.5 gives 2.5 metres per second
  // and one of 3 gives 5.
  if (length > 1) d = d * (1 / length);
  if (GameObject* node = player.get()) {
    const float step = speed * scene().time().fixedDeltaTime;
    node->SetLocalPosition(node->localPosition() + node->localRotation() * (Vec3{-d.x, -d.y, 0} * step));
  }
  if (Image* i = circle.get()) i->gameObject().SetPosition({-(d.x + pointA.x), -(d.y + pointA.y), 0});
}

}  // namespace vantor
