#pragma once
// What the buildings that employ workers (kitchen, minprod, waremine) offer over their doors.

#include <cstdint>
#include <vector>

#include "core/VantorConstant.h"

namespace vantor {

class GameObject;
class VantorIJobDoor;
class VantorWorker;

class VantorIBuildingExtend {
 public:
  virtual ~VantorIBuildingExtend() = default;
  virtual int32_t TotalWorker() const = 0;  // doors with a worker
  virtual int32_t MaxWorker() const = 0;    // doors
  virtual bool CheckSpaceWorkIsAvailable() const = 0;
  virtual TypeBuilding GetBuildingType() const = 0;
  // The first free door, in door order; nullptr when every door is taken.
  virtual VantorIJobDoor* GetAvailableDoor() = 0;
  virtual std::vector<VantorWorker*> GetAllWorkerInJobArea() const = 0;
  virtual GameObject& GetBuildingObject() const = 0;
  // Plays the click and flips the work-area marker; true when it is now shown.
  virtual bool ToggleArea() = 0;
  // One entry per door, in door order: its active product.
  virtual std::vector<TypeConsumable> GetTargetResource() const = 0;
};

}  // namespace vantor
