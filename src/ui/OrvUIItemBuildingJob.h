#pragma once
// A row of the job-building panel for a worker without a job: its name, what it does, its health
// and energy, and the buttons that employ it in the panel's building or follow it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorIBuildingExtend;
class VantorWorker;

class OrvUIItemBuildingJob : public ComponentOf<OrvUIItemBuildingJob> {
 public:
  Ref<Label> textWorkerName;
  Ref<Label> textLieIdle;
  Ref<Label> textHealthInfo;  // "current/max"
  Ref<Label> textEnergyInfo;  // "current/max"
  Ref<VantorWorker> targetWorker;
  Ref<VantorIBuildingExtend> targetBuilding;

  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Employs the worker at the building's first free door. Refused with cue 1, changing nothing,
  // when the row has lost its worker or building, the building has no free door, the worker has
  // no home or already has a job.
  void AddWorker();
  // Closes the panel and has the camera follow the worker.
  void FollowWorker();
};

// What "worker.job" says of a worker: ": " and its job building's kind, or ": -" without a job.
std::string JobLine(const VantorWorker& worker);

// Closes the building panels and has the camera follow `worker`, as the rows' follow buttons do.
void FollowWorkerFromPanel(VantorWorker& worker);

}  // namespace vantor
