// The manager's steps that read the colony's buildings, workers and panels: the capacities the
// buildings give, the workers with a home, the worker register and the tool panels. They live
// above the subsystems, with the save and restore of the colony, so that core/ sees none of them.

#include <algorithm>
#include <cstdint>

#include "buildings/VantorIBuilding.h"
#include "core/VantorInt32.h"
#include "core/VantorManager.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Scene.h"
#include "ui/OrvUIWorker.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorManager::UpdateMaxWorkerAndStorage() {
  // Summed wide and stopped at the int32 limits: many large buildings never add up to a negative
  // capacity.
  int64_t storage = 0, worker = 0;
  for (const Ref<VantorIBuilding>& b : buildings) {
    if (const VantorIBuilding* building = b.get()) {
      storage += building->GetSpaceStorage();
      worker += building->GetSpaceWorker();
    }
  }
  maxStorage = ClampedInt32(storage + bonusMaxStorage);
  maxWorker = ClampedInt32(worker);
  Publish("max_storage", maxStorage);
  Publish("max_worker", maxWorker);
  Publish("current_worker", static_cast<int32_t>(workers.size()));
}

int32_t VantorManager::GetTotalWorkersHaveRestArea() const {
  return static_cast<int32_t>(std::count_if(workers.begin(), workers.end(), [](const Ref<VantorWorker>& w) {
    return w && static_cast<bool>(w->targetDoorRestArea);
  }));
}

void VantorManager::HideUITools() {
  if (OrvToolsExtension* tools = OrvToolsExtension::current.get())
    if (GameObject* panel = tools->container.get()) panel->SetActive(false);
  if (OrvUIWorker* workerPanel = OrvUIWorker::current.get()) {
    if (GameObject* panel = workerPanel->containerToolsWorker.get()) panel->SetActive(false);
    workerPanel->targetWorker.Reset();
  }
}

void VantorManager::RegisterWorker(VantorWorker& w) {
  workers.push_back(Ref<VantorWorker>(&w));
  members_.insert(MemberKey(w));
}
void VantorManager::UnregisterWorker(const VantorWorker& w) {
  if (scene().IsTearingDown()) return;  // the whole colony goes at once
  const RefId id = w.refId();
  std::erase_if(workers, [id](const Ref<VantorWorker>& r) { return r.id() == id; });
  members_.erase(MemberKey(w));
}

}  // namespace vantor
