#include "world/CameraController.h"

#include "platform/GameObject.h"

namespace vantor {

void CameraController::Awake() {
  current = this;
  if (!mainCamera) mainCamera = Ref<Camera>(gameObject().GetComponentInChildren<Camera>(true));
}

}  // namespace vantor
