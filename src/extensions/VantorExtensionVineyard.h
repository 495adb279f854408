#pragma once
// The vineyard: a waremine worker tends it while three grape bunches grow by scale; once ripe,
// each bunch (an OrvGrape job place) is picked for 1 Grape. When all three are back at scale zero
// the vineyard grows them again. Half-grown grapes keep their size for the next job.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionVineyard : public ComponentOf<VantorExtensionVineyard, VantorExtension> {
 public:
  int32_t timeWorking = 5;  // seconds of one growth step
  TypeExtension myExtension = TypeExtension::Vineyard;  // the kind a worker must be sent for
  bool canHarvest = false;  // the grapes are ripe
  Ref<GameObject> fruit1, fruit2, fruit3;  // the grape bunches, each with an OrvGrape

  static constexpr float kGrowthStep = 0.1f;
  static constexpr float kRipeScale = 0.8f;

  VantorExtensionVineyard() { energyConsume = 5; }

  const char* NamePrefix() const override { return "grapefield "; }
  TypeExtension GetType() const override { return TypeExtension::Vineyard; }
  void LetsWork();
  void RemapRefs(CloneMap& map) override;

 protected:
  bool Accepts(const VantorWorker& worker) const override;
  void FirstFrame() override;
  void MachineStep() override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
