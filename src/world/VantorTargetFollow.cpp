/*
 * Tells the camera rig whether to drift after this marker, then casts a ray through the first
 * touch, or else the held pointer, and moves the marker to the hit.
 */
#include "world/VantorTargetFollow.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "world/CameraController.h"

namespace vantor {

void VantorTargetFollow::Update() {
  CameraController* rig = CameraController::current.get();
  if (rig) {
    // Done before the early returns, so switching activeTouch off reaches the rig even with
    // nothing pressed.
    rig->targetFollowingTouch = activeTouch ? Ref<GameObject>(&gameObject()) : Ref<GameObject>();
    rig->isFollowTouch = activeTouch;
  }

  const Input& input = scene().platform().input;
  Vec2 at;
  if (!input.touches.empty())
    at = input.touches.front().position;
  else if (input.GetMouseButton(0))
    at = input.pointerPosition;
  else
    return;

  Camera* camera = rig ? rig->mainCamera.get() : nullptr;
  if (!camera) camera = scene().mainCamera();
  if (!camera || !camera->InViewport(at)) return;  // a bar shows no ground to touch
  _ray = camera->ScreenPointToRay(at);
  // The hit's height is dropped; a miss leaves the marker in place.
  if (auto hit = scene().physics().Raycast(_ray, camera->farClip)) gameObject().SetPosition({hit->point.x, 0, hit->point.z});
}

}  // namespace vantor
