#pragma once
// The class-task registry. A scene singleton.
//
// The authored tasks (scene data, from data/progression/tasks.json) are put into offering order on
// the registry's first frame: for each group from 1 to maxGroup, its building tasks, then its
// extension tasks, then its resource tasks, each in authored order. Tasks of other groups are never
// offered. Each task keeps the number the task list gives it, so a content change never makes a
// save's finished list name other tasks; a task made without a number (0) takes its place in the
// offering order, from 1, which is also what the shipped list's numbers are (saves that hold
// places read right). The restore, which runs on the manager's first frame, asks for the list
// first (FillTaskList) whichever of the two first frames comes first.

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
  // Orders the tasks and numbers those without a number; once only, the first call does it.
  void FillTaskList();
  bool IsFilled() const { return filled_; }
  // The first offered task with that number; null when none has it.
  VantorITask* FindTask(int32_t id) const;

 private:
  bool filled_ = false;
};

}  // namespace vantor
