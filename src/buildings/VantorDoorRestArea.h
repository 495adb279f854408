#pragma once
// A door of a rest area: the home of one worker. Every frame it tags its object "OpenRestArea"
// while it is free (or its resident lives elsewhere) and "ClosedRestArea" once it houses its
// worker, so that homeless workers can find it through OrvBuildingController.

#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;

class VantorDoorRestArea : public ComponentOf<VantorDoorRestArea> {
 public:
  static constexpr const char* kOpenTag = "OpenRestArea";
  static constexpr const char* kClosedTag = "ClosedRestArea";

  Ref<VantorWorker> targetWorker;  // the resident this door claimed; empty = free

  void Update() override;
};

}  // namespace vantor
