#pragma once
// A row of the job-building panel for a worker employed there: its name, the product its door is
// set to, one option per product the door offers that class points have unlocked, and the buttons
// that dismiss it or follow it. The row removes itself once its worker or its door is gone.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorIJobDoor;
class VantorWorker;

class OrvUIItemBuildingInJob : public ComponentOf<OrvUIItemBuildingInJob> {
 public:
  Ref<Label> textWorkerName;
  Ref<Label> textTargetResource;
  Ref<GameObject> transform_ParentTargetResource;  // the product options
  Ref<GameObject> template_TargetResource;         // one option (OrvUIItemTargetResourceJob)
  Ref<VantorIJobDoor> targetDoor;
  Ref<VantorWorker> targetWorker;
  int32_t _oldTotalTargetResource = 0;

  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Frees the door and the worker's job (it walks home by itself), then removes the row.
  void RemoveWorker();
  // Closes the panel and has the camera follow the worker; a row without door or worker goes.
  void FollowWorker();

 private:
  void Remove();
  // "Making: " and the door's product, with why it is locked when class points lock it.
  void ShowProduct(const VantorIJobDoor& door);
  struct ShownProduct {
    bool written = false;
    TypeConsumable kind = TypeConsumable::None;
    bool locked = false;
    std::string language;
  } shown_;
};

}  // namespace vantor
