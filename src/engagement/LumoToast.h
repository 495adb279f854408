#pragma once
// Short messages that stack on screen and close by themselves. A scene singleton.

#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace vantor {

class LumoToast : public ComponentOf<LumoToast> {
 public:
  static inline Ref<LumoToast> current;
  Ref<GameObject> templateItemToast;  // one toast (with a LumoItemToast)
  Ref<GameObject> parentToast;        // the container the toasts stack in

  void Awake() override { current = this; }
  // Shows `message` as it is: callers pass texts already translated.
  void MakeToast(const std::string& message);
  void RemapRefs(CloneMap& map) override {
    map.Remap(templateItemToast);
    map.Remap(parentToast);
  }
};

}  // namespace vantor
