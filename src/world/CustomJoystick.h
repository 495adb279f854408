#pragma once
// An on-screen stick drawn with two images, the knob (`circle`) and its base (`outerCircle`):
// while the pointer is held it moves `player` in its own space, as far as the pointer has been
// dragged from where the press began, capped at full deflection. Points are the pointer's screen
// position taken into the world at the depth of the main camera's world z.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class CustomJoystick : public ComponentOf<CustomJoystick> {
 public:
  Ref<GameObject> player;  // the node the stick moves (scene data)
  float speed = 5;         // metres per second at full deflection
  bool touchStart = false;
  Vec2 pointA, pointB;     // where the press began and where the pointer is, world units
  Ref<Image> circle, outerCircle;

  void Update() override;
  void FixedUpdate() override;
  void RemapRefs(CloneMap& map) override;

 private:
  bool PointerInWorld(Vec2& out) const;
  static void Show(const Ref<Image>& image, bool shown);
};

}  // namespace vantor
