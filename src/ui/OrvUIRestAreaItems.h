#pragma once
// The rows that list workers by where they live: a housed worker in the rest-area panel
// (OrvUIItemRestArea: follow, feed) and a homeless worker in the coordinate center's panel
// (OrvUIItemCoordinateCenter: follow, find it a home). Each removes itself once its worker no
// longer belongs in its list or is gone. Their texts are written only when what they show changes.

#include <cstdint>
#include <string>

#include "buildings/VantorIWorkerRow.h"
#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorWorker;

// What a worker row shows: name, job, health and energy, each written when it changes.
struct WorkerRowTexts {
  Ref<Label> textWorkerName;
  Ref<Label> textLieIdle;     // "Job: <building kind>", or "Job: -"
  Ref<Label> textHealthInfo;  // "current/max"
  Ref<Label> textEnergyInfo;  // "current/max"

  void Write(const VantorWorker& worker, bool showJob);
  void RemapRefs(CloneMap& map);

 private:
  RefId of_;
  int32_t numbers_[4] = {0, 0, 0, 0};
  TypeBuilding job_ = TypeBuilding::None;
  const std::string* language_ = nullptr;
};

// Closes every building panel and opens the worker panel on `worker`.
void OpenWorkerPanel(VantorWorker& worker);

class OrvUIItemRestArea : public ComponentOf<OrvUIItemRestArea> {
 public:
  WorkerRowTexts texts;
  Ref<GameObject> objectWorker;

  void Update() override;
  void RemapRefs(CloneMap& map) override;

  void FollowWorker();
  void EatGrits();

 private:
  VantorWorker* Worker() const;
};

class OrvUIItemCoordinateCenter : public ComponentOf<OrvUIItemCoordinateCenter>, public VantorIWorkerRow {
 public:
  WorkerRowTexts texts;
  Ref<VantorWorker> targetWorker;
  Ref<GameObject> _objectFinding;  // the open door last found for the worker
  bool isActive = false;           // filled once

  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Removes the row when its worker is gone or has a home; otherwise writes its texts.
  void UpdateUIData();
  void SetWorker(VantorWorker& worker) override;
  void FollowWorker();
  // Puts the homeless worker at once at an open rest-area door (it claims the door on touching
  // it); cue 1 and nothing more when there is none.
  void FindRestArea();

 private:
  void RemoveRow();
};

}  // namespace vantor
