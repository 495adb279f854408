#pragma once
// The anvil: a minprod worker forges one bowl (1 AsdiumOre) or one barrel (3 AsdiumOre) per job.
// The ore is taken when the forging ends; short of ore nothing is made, but the job still ends
// and the energy stays spent.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionAnvil : public ComponentOf<VantorExtensionAnvil, VantorExtension> {
 public:
  int32_t timeWorking = 0;  // seconds of forging (template)
  Ref<GameObject> objectHammer;  // the hammer lying on the anvil while it is idle
  Ref<GameObject> positionForge;  // where the worker stands
  Ref<GameObject> targetView;  // what the worker faces

  static constexpr int32_t kOreBowl = 1;
  static constexpr int32_t kOreBarrel = 3;
  static constexpr float kGroundHeight = -0.3f;

  const char* NamePrefix() const override { return "anvil "; }
  TypeExtension GetType() const override { return TypeExtension::Anvil; }
  void LetsWork();
  void RemapRefs(CloneMap& map) override;

 protected:
  void FirstFrame() override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
