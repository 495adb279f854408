#pragma once
// The worker panel that a tapped worker opens. The panel stores itself in `current` when it is
// created (the last one wins) and reads empty once it is destroyed; with it empty a tap opens
// nothing.

#include "platform/Ref.h"

namespace vantor {

class GameObject;

class VantorIWorkerPanel {
 public:
  virtual ~VantorIWorkerPanel() = default;
  // Closes every building panel, selects this worker and shows the panel on it.
  virtual void ShowWorker(GameObject& worker) = 0;

  static inline Ref<VantorIWorkerPanel> current;
};

}  // namespace vantor
