#pragma once
// The cactus: a minprod worker puts a barrel under it, tends it while it grows in steps, then
// draws 1 Water into the barrel. A cactus left during growth keeps its size; the barrel stays in
// place until a drawing completes.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionCactus : public ComponentOf<VantorExtensionCactus, VantorExtension> {
 public:
  float timePlantWorking = 1.5f;  // seconds of one growth step
  float timeWorking = 30.0f;  // seconds of drawing the water
  Ref<GameObject> targetCactus;  // the growing plant, scaled uniformly
  Ref<GameObject> objectPipe;  // shown while the water is drawn
  Ref<GameObject> objectBarrel;  // the barrel under the pipe
  Ref<GameObject> positionWorking;
  Ref<GameObject> targetView;
  bool _canHarvest = false;  // the worker was admitted to a growth-and-drawing job

  static constexpr float kGrowthStep = 0.1f;
  static constexpr float kRipeScale = 2.0f;

  const char* NamePrefix() const override { return "cactus "; }
  TypeExtension GetType() const override { return TypeExtension::Cactus; }
  void LetsWork();
  void RemapRefs(CloneMap& map) override;

 protected:
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
