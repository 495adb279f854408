#pragma once
// The building catalog: one record per building kind, in the order the market and the storage view
// list them. A scene singleton. The scene data fills the list once while the scene is built; after
// that records are never added or removed, so references to them stay valid.

#include <vector>

#include "core/VantorDataBuilding.h"
#include "platform/Component.h"

namespace vantor {

class VantorBuildings : public ComponentOf<VantorBuildings> {
 public:
  static inline Ref<VantorBuildings> current;
  std::vector<VantorDataBuilding> buildings;

  void Awake() override { current = this; }
};

}  // namespace vantor
