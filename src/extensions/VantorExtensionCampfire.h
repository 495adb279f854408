#pragma once
// The campfire: a kitchen worker roasts 1 Corn into 1 RoastedCorn in one trip, or brings a bowl,
// water and two corn over four trips and then cooks 1 Grits. Roasting takes its corn only when it
// ends; grits ingredients are lost when a cooking ends without its worker.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionCampfire : public ComponentOf<VantorExtensionCampfire, VantorExtension> {
 public:
  int32_t timeWorking = 0;  // seconds of cooking (template)
  // The grits ingredients on the fire, filled in this order; the dispatcher reads the first two.
  Ref<GameObject> object_Bowl;
  Ref<GameObject> object_WaterBowl;
  Ref<GameObject> object_Corn1;
  Ref<GameObject> object_Corn2;
  bool _canWorkGrits = false;  // the ingredients are complete enough to cook
  Ref<GameObject> effectFire;  // shown while corn roasts

  const char* NamePrefix() const override { return "campfire "; }
  TypeExtension GetType() const override { return TypeExtension::Campfire; }
  void PreWorkerGrits();  // one ingredient trip
  void LetsWork();        // the cooking
  void RemapRefs(CloneMap& map) override;

 protected:
  void FirstFrame() override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking(bool grits);
  void HideIngredients();
};

}  // namespace vantor
