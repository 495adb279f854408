#pragma once
// Shared background markers for options and slots. A scene singleton.

#include "platform/Component.h"
#include "platform/Sprite.h"

namespace vantor {

class OrvGlobalSprite : public ComponentOf<OrvGlobalSprite> {
 public:
  static inline Ref<OrvGlobalSprite> current;
  const Sprite* placeBlue = nullptr;  // the chosen or active option
  const Sprite* placeRed = nullptr;   // a slot that is not active
  const Sprite* placeGray = nullptr;  // an option that is not chosen

  void Awake() override { current = this; }
};

}  // namespace vantor
