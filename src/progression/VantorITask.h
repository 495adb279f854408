#pragma once
// A class task as the rest of the game sees it. The class panel's operations (name, icon, progress,
// hand-over) come with the class panel; the save needs the number and the finished flag.

#include <cstdint>

#include "core/VantorConstant.h"

namespace vantor {

class VantorITask {
 public:
  virtual ~VantorITask() = default;
  virtual TypeTask GetTypeTask() const = 0;
  // The task's place in the registry's offering order, from 1; what the save stores.
  virtual int32_t GetTaskID() const = 0;
  virtual void SetTaskID(int32_t taskID) = 0;
  virtual bool CheckIfFinished() const = 0;
  virtual void SetFinished(bool status) = 0;
};

}  // namespace vantor
