#include "workers/VantorWorker.h"

#include "core/VantorManager.h"

namespace vantor {

void VantorWorker::Start() {
  if (VantorManager* m = VantorManager::current.get()) m->RegisterWorker(*this);
}

void VantorWorker::OnDestroy() {
  if (VantorManager* m = VantorManager::current.get()) m->UnregisterWorker(*this);
}

}  // namespace vantor
