#pragma once
// The resource catalog: one record per resource kind, in the order the market and the storage view
// list them. A scene singleton. The scene data fills the list once while the scene is built; after
// that records are never added or removed, so references to them stay valid.

#include <vector>

#include "core/VantorDataConsumable.h"
#include "platform/Component.h"

namespace vantor {

class VantorConsumables : public ComponentOf<VantorConsumables> {
 public:
  static inline Ref<VantorConsumables> current;
  std::vector<VantorDataConsumable> consumables;

  void Awake() override { current = this; }
};

}  // namespace vantor
