#pragma once
// One of the three ripe corn of a corn field: picked for 1 Corn. The pick that leaves the field
// without corn starts the field over.

#include "extensions/OrvFieldJobPlace.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionCornField;

class OrvCorn : public ComponentOf<OrvCorn, OrvFieldJobPlace> {
 public:
  Ref<VantorExtensionCornField> targetCornField;  // the field this corn grows on (template)
  TypeConsumable myResource = TypeConsumable::Corn;

  const char* NamePrefix() const override { return "corn "; }
  TypeConsumable GetResourceType() const override { return myResource; }
  void RemapRefs(CloneMap& map) override { map.Remap(targetCornField); }

 protected:
  bool OpenFor(const VantorWorker& worker) const override;
  void LetsWork(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
