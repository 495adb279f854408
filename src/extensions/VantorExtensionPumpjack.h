#pragma once
// The pumpjack: pumps one black-oil barrel from one empty barrel and one corn-oil barrel by
// itself, without a worker. Minprod workers fill its six material slots, one barrel per trip,
// and carry full black-oil barrels out. A slot holds its barrel exactly when its object is shown.

#include "extensions/VantorExtension.h"
#include "platform/Animator.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionPumpjack : public ComponentOf<VantorExtensionPumpjack, VantorExtension> {
 public:
  float timeWorking = 40.0f;  // seconds of one pumping cycle
  Ref<GameObject> positionEmptyBarrel;  // delivery spot for empty barrels
  Ref<GameObject> objectEmptyBarrel1, objectEmptyBarrel2, objectEmptyBarrel3;
  Ref<GameObject> positionCornOilBarrel;  // delivery spot for corn oil
  Ref<GameObject> objectCornOilBarrel1, objectCornOilBarrel2, objectCornOilBarrel3;
  Ref<GameObject> objectBlackOilBarrel1, objectBlackOilBarrel2, objectBlackOilBarrel3;
  Ref<Animator> animator;  // the pump's motion, on only while a cycle runs
  bool _nowWorking = false;  // a pumping cycle is under way
  bool isEmptyMaterial = false;  // some material slot is empty; the dispatcher reads it

  VantorExtensionPumpjack() { energyConsume = 3; }

  const char* NamePrefix() const override { return "pumpjack "; }
  TypeExtension GetType() const override { return TypeExtension::Pumpjack; }
  void LetsWork();  // one worker trip
  void RemapRefs(CloneMap& map) override;

 protected:
  bool HasWorkingSound() const override { return false; }
  void FirstFrame() override;
  void MachineStep() override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
  void SwitchAnimator(bool on);
};

}  // namespace vantor
