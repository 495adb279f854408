#pragma once
// An ore deposit of the map: a waremine worker mines 1 AsdiumOre per job, without end.

#include "extensions/OrvFieldJobPlace.h"
#include "platform/Routine.h"

namespace vantor {

class OrvAsdiumOre : public ComponentOf<OrvAsdiumOre, OrvFieldJobPlace> {
 public:
  const char* NamePrefix() const override { return "asdiumore "; }
  TypeConsumable GetResourceType() const override { return TypeConsumable::AsdiumOre; }

 protected:
  bool OpenFor(const VantorWorker& worker) const override;
  bool CanBegin(const VantorWorker& worker) const override;
  bool EffectOnlyWhileUsed() const override { return true; }
  void FirstFrame() override;
  void LetsWork(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
