#pragma once
// The mineral press: minprod workers load one barrel, then five roasted corn, one per trip; the
// trip that completes the load goes on to press 1 CornOil. A pressing whose worker left keeps its
// full load, and the next worker presses it without bringing anything.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionMinpress : public ComponentOf<VantorExtensionMinpress, VantorExtension> {
 public:
  int32_t counterResource = 0;  // 0..5 roasted corn loaded
  float timeWorking = 30.0f;    // seconds of pressing
  Ref<GameObject> objectRotation;  // the part that turns while pressing
  Ref<GameObject> objectResource1, objectResource2, objectResource3, objectResource4, objectResource5;
  Ref<GameObject> objectBarrel;      // the loaded barrel
  Ref<GameObject> positionResource;  // the delivery spot the dispatcher sends workers to
  Ref<GameObject> positionWorking;
  Ref<GameObject> targetView;
  float _delayWorking = 0.15f;  // seconds to the next degree of the turn
  bool _readyToWork = false;    // pressing is under way

  static constexpr int32_t kLoad = 5;
  static constexpr float kTurnInterval = 0.15f;

  const char* NamePrefix() const override { return "minpress "; }
  TypeExtension GetType() const override { return TypeExtension::Minpress; }
  void LetsWork();  // one trip
  void HiddenAllResource();
  void SetActiveResource();  // shows as many corn as are loaded
  void RemapRefs(CloneMap& map) override;

 protected:
  void FirstFrame() override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
  void PressingTest(VantorWorker& worker);
  void TurnStep();
  void ShowResources(int32_t count);
};

}  // namespace vantor
