#include "buildings/VantorDoorRestArea.h"

#include "buildings/OrvBuildingController.h"
#include "platform/GameObject.h"
#include "workers/VantorWorker.h"

namespace vantor {

void VantorDoorRestArea::Start() {
  if (OrvBuildingController* controller = OrvBuildingController::current.get()) controller->AddDoor(*this);
}

void VantorDoorRestArea::OnDestroy() {
  if (OrvBuildingController* controller = OrvBuildingController::current.get()) controller->RemoveDoor(*this);
}

void VantorDoorRestArea::Update() {
  const char* tag = kOpenTag;
  if (VantorWorker* worker = targetWorker.get()) {
    if (!worker->targetDoorRestArea) {
      worker->targetDoorRestArea = Ref<VantorDoorRestArea>(this);
      tag = kClosedTag;
    } else if (worker->targetDoorRestArea->gameObject().SameNameAs(gameObject())) {
      tag = kClosedTag;
    }
  }
  if (!gameObject().CompareTag(tag)) gameObject().SetTag(tag);
}

}  // namespace vantor
