#pragma once
// What the three authored task records share: the group, the amount to reach, the description,
// the class points that unlock the task, its number and its finished flag.

#include <cstdint>
#include <string>

#include "progression/VantorITask.h"

namespace vantor {

class DataTask : public VantorITask {
 public:
  int32_t categoryTask = 0;  // group; groups 1 to the registry's maxGroup are offered, in order
  int32_t targetValue = 0;   // amount to reach
  std::string description;   // term key of the task's description
  int32_t targetClassPoint = 0;  // class points needed before the task is offered
  // The task's number from the task list; 0 until the registry numbers it (a task made without one
  // takes its place in the offering order).
  int32_t id = 0;
  bool isFinished = false;

  std::string GetDescription() const override { return description; }
  int32_t GetTargetValue() const override { return targetValue; }
  int32_t GetNeedPoint() const override { return targetClassPoint; }
  int32_t GetTaskID() const override { return id; }
  void SetTaskID(int32_t taskID) override { id = taskID; }
  bool CheckIfFinished() const override { return isFinished; }
  void SetFinished(bool status) override { isFinished = status; }
};

}  // namespace vantor
