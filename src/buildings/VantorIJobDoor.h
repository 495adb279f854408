#pragma once
// A job door: where one worker is employed at a job building.

#include <string>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Ref.h"

namespace vantor {

class GameObject;
class VantorWorker;
class VantorIBuildingExtend;

class VantorIJobDoor {
 public:
  virtual ~VantorIJobDoor() = default;
  virtual VantorWorker* GetTargetWorker() const = 0;
  // No check of any kind; the caller writes the worker's side (targetJob) too.
  virtual void SetTargetWorker(VantorWorker* worker) = 0;
  // The door's own object; nullptr once the door has been destroyed.
  virtual GameObject* GetDoor() const = 0;
  virtual std::string GetDoorName() const = 0;
  virtual int32_t GetTotalTargetResource() const = 0;
  // The owning building's product list itself (shared, not a copy).
  virtual std::vector<TypeConsumable>& GetTargetResources() = 0;
  virtual TypeConsumable GetActiveTargetResources() const = 0;
  virtual void SetActiveTargetResources(TypeConsumable kind) = 0;
  virtual VantorIBuildingExtend* GetJob() const = 0;
};

}  // namespace vantor
