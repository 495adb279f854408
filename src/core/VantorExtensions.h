#pragma once
// The extension catalog: one record per extension kind, in the order the market and the storage view
// list them. A scene singleton. The scene data fills the list once while the scene is built; after
// that records are never added or removed, so references to them stay valid.

#include <vector>

#include "core/VantorDataExtension.h"
#include "platform/Component.h"

namespace vantor {

class VantorExtensions : public ComponentOf<VantorExtensions> {
 public:
  static inline Ref<VantorExtensions> current;
  std::vector<VantorDataExtension> extensions;

  void Awake() override { current = this; }
};

}  // namespace vantor
