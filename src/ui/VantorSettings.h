#pragma once
// The player's settings. A scene singleton.
//
// The worker-name switch is not saved: every start begins with the names hidden.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

class VantorSettings : public ComponentOf<VantorSettings> {
 public:
  static inline Ref<VantorSettings> current;

  bool setting_ShowWorkerName = false;  // workers show their floating name labels

  void Awake() override { current = this; }
  void ToggleWorkerNames() { setting_ShowWorkerName = !setting_ShowWorkerName; }
};

}  // namespace vantor
