#pragma once
// The touch marker: while it is shown it sits on the ground under the player's finger (or the held
// pointer), and, when `activeTouch` is on, the camera drifts after it. A scene singleton.

#include "platform/Component.h"
#include "platform/Physics.h"
#include "platform/Ref.h"

namespace vantor {

class VantorTargetFollow : public ComponentOf<VantorTargetFollow> {
 public:
  static inline Ref<VantorTargetFollow> current;

  bool activeTouch = false;  // the marker steers the camera (scene data)
  Ray _ray;                  // the last screen ray cast

  void Awake() override { current = this; }
  void Update() override;
};

}  // namespace vantor
