#pragma once
// A door of a rest area: the home of one worker. A worker's contact claims it (only while it is
// tagged "OpenRestArea" and free); on its next frame the door makes itself that worker's home.
// Every frame it tags its object "OpenRestArea" while it is free or its resident lives elsewhere,
// and "ClosedRestArea" once it houses its worker, so that homeless workers find it through
// OrvBuildingController. A resident that has been destroyed reads as empty: the door is free again.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;

class VantorDoorRestArea : public ComponentOf<VantorDoorRestArea> {
 public:
  static constexpr const char* kOpenTag = "OpenRestArea";
  static constexpr const char* kClosedTag = "ClosedRestArea";

  Ref<VantorWorker> targetWorker;  // the resident this door claimed; empty = free

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace vantor
