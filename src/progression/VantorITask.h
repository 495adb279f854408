#pragma once
// A class task as the rest of the game sees it: what it counts (name, icon, progress toward the
// target), what it hands over on completion, when it is offered, its number and its finished flag.
// Operations in slot order.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"
#include "platform/Sprite.h"

namespace vantor {

class VantorITask {
 public:
  virtual ~VantorITask() = default;
  virtual std::string GetName() const = 0;         // the target's name, translated
  virtual std::string GetDescription() const = 0;  // a term key, translated by whoever shows it
  virtual int32_t GetTargetValue() const = 0;      // the amount to reach
  virtual const Sprite* GetIcon() const = 0;       // the target's icon; null when the catalog has none
  virtual int32_t GetTotalHave() const = 0;        // the progress toward the target, now
  virtual int32_t GetNeedPoint() const = 0;        // class points before the task is offered
  virtual void SendResources() = 0;                // hands over what completing it consumes
  virtual TypeTask GetTypeTask() const = 0;
  // The task's number, stable across content changes: what the save's finished list holds.
  virtual int32_t GetTaskID() const = 0;
  virtual void SetTaskID(int32_t taskID) = 0;
  virtual bool CheckIfFinished() const = 0;
  virtual void SetFinished(bool status) = 0;
};

}  // namespace vantor
