/*
 * Registers the door with the controller from Start to OnDestroy, and each frame derives its tag
 * from the link between door and resident.
 */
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
    const Ref<VantorDoorRestArea>& home = worker->targetDoorRestArea;
    if (home.id() == refId()) {
      tag = kClosedTag;  // its home is this very door (which lives: it runs), so of this name too
    } else if (!home) {
      // Completes the link from the door's side; a home the worker already has is not overwritten
      // here.
      worker->targetDoorRestArea = Ref<VantorDoorRestArea>(this);
      tag = kClosedTag;
    } else if (home->gameObject().SameNameAs(gameObject())) {
      // A different door object bearing the same name also counts as the home.
      tag = kClosedTag;
    }
  }
  if (!gameObject().CompareTag(tag)) gameObject().SetTag(tag);
}

}  // namespace vantor
