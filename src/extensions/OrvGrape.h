#pragma once
// One of the three grape bunches of a vineyard: picked for 1 Grape, which sets the bunch back to
// scale zero. The picker gains 1 energy when the picking begins.

#include "extensions/OrvFieldJobPlace.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionVineyard;

class OrvGrape : public ComponentOf<OrvGrape, OrvFieldJobPlace> {
 public:
  Ref<VantorExtensionVineyard> targetVineyard;  // the vineyard this bunch grows on (template)
  TypeConsumable myResource = TypeConsumable::Grape;

  static constexpr int32_t kEnergyGiven = 1;

  OrvGrape() { timeWorking = 20; }

  const char* NamePrefix() const override { return "grape "; }
  TypeConsumable GetResourceType() const override { return myResource; }
  void RemapRefs(CloneMap& map) override { map.Remap(targetVineyard); }

 protected:
  bool OpenFor(const VantorWorker& worker) const override;
  void LetsWork(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
