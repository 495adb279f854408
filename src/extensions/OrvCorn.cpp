#include "extensions/OrvCorn.h"

#include "extensions/JobSite.h"
#include "extensions/VantorExtensionCornField.h"
#include "workers/VantorWorker.h"

namespace vantor {

bool OrvCorn::OpenFor(const VantorWorker& worker) const {
  const VantorExtensionCornField* field = targetCornField.get();
  return field && field->canHarvest && worker.job_TargetExtension == TypeExtension::CornField;
}

void OrvCorn::LetsWork(VantorWorker& worker) {
  _isUsed = true;
  worker.job_Working = true;  // picking costs no energy
  StartRoutine(TimeWorking());
}

Routine OrvCorn::TimeWorking() {
  co_await WaitSeconds{static_cast<float>(timeWorking)};
  VantorExtensionCornField* field = targetCornField.get();
  if (VantorWorker* w = Worker()) {
    // Hiding the corn ends this routine once it finishes, which it does without waiting again.
    gameObject().SetActive(false);
    JobSite::FinishJob(*w, myResource, /*keepExtension=*/true);
    if (field) --field->totalFruit;
    JobSite::Give(myResource, 1);
  }
  Release();
  // Only the pick that took the last corn starts the field over.
  if (field && field->canHarvest && field->totalFruit <= 0) {
    field->HiddenAllChild();
    field->ShowAllFruit();
    field->canHarvest = false;
    field->nextStage = 0;
  }
}

}  // namespace vantor
