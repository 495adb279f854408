#pragma once
// The corn field: a waremine worker tends it through four growth stages; at the last one three
// ripe corn (OrvCorn job places) appear, each picked for 1 Corn. The third pick starts the field
// over. A stage advances only when the worker is there at the end of its wait.

#include "extensions/VantorExtension.h"
#include "platform/Routine.h"

namespace vantor {

class VantorExtensionCornField : public ComponentOf<VantorExtensionCornField, VantorExtension> {
 public:
  int32_t timeWorking = 0;  // seconds of one growth stage (template)
  bool canHarvest = false;  // the corn is ripe; the field admits no worker meanwhile
  int32_t nextStage = 0;    // 0..4, the growth stage reached
  int32_t totalFruit = 0;   // ripe corn left
  Ref<GameObject> stageA, stageB, stageC, stageD;  // the growth stage visuals
  Ref<GameObject> fruit1, fruit2, fruit3;          // the three corn job places

  static constexpr int32_t kFruits = 3;

  const char* NamePrefix() const override { return "cornfield "; }
  TypeExtension GetType() const override { return TypeExtension::CornField; }
  void LetsWork();
  void ShowAllFruit();    // shows the three corn
  void HiddenAllChild();  // hides the four stage visuals
  void RemapRefs(CloneMap& map) override;

 protected:
  bool Accepts(const VantorWorker& worker) const override;
  void Presence(VantorWorker& worker) override;

 private:
  Routine TimeWorking();
};

}  // namespace vantor
