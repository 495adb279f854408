#pragma once
// The class-task registry. A scene singleton.
//
// The authored tasks (scene data) are put into offering order and numbered 1, 2, 3 ... on the
// registry's first frame: for each group from 1 to maxGroup, its building tasks, then its
// extension tasks, then its resource tasks, each in authored order. Tasks of other groups are never
// offered nor numbered. The save stores these numbers, so the restore, which runs on the manager's
// first frame, asks for the list first (FillTaskList) whichever of the two first frames comes first.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "progression/DataTaskBuilding.h"
#include "progression/DataTaskExtension.h"
#include "progression/DataTaskResource.h"
#include "progression/VantorITask.h"

namespace vantor {

class VantorClassTask : public ComponentOf<VantorClassTask> {
 public:
  static inline Ref<VantorClassTask> current;

  // Every offered task, in offering order; points into the authored lists below, which must not
  // change size once the list is filled.
  std::vector<VantorITask*> allTask;
  int32_t maxGroup = 0;
  std::vector<DataTaskBuilding> allTaskBuilding;
  std::vector<DataTaskExtension> allTaskExtension;
  std::vector<DataTaskResource> allTaskResource;

  VantorClassTask() = default;
  // A copy has its own authored lists and fills its own task list.
  VantorClassTask(const VantorClassTask& other);

  void Awake() override { current = this; }
  void Start() override { FillTaskList(); }
  // Orders and numbers the tasks; once only, the first call does it.
  void FillTaskList();
  bool IsFilled() const { return filled_; }

 private:
  bool filled_ = false;
};

}  // namespace vantor
