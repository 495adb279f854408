#pragma once
// The camera rig the player looks at the colony through. A scene singleton on the rig's object,
// whose local position is saved with the colony and set again by the restore.
//
// Following, drifting after the touch marker, panning and the bounding box come with the camera
// controls; the rig already carries the fields the rest of the game reads.

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

class CameraController : public ComponentOf<CameraController> {
 public:
  static inline Ref<CameraController> current;

  float moveSpeed = 20;  // metres per second for drifting and panning; the settings slider sets it
  Ref<Camera> mainCamera;  // the screen camera (scene data); may be empty

  void Awake() override;
  void RemapRefs(CloneMap& map) override { map.Remap(mainCamera); }
};

}  // namespace vantor
