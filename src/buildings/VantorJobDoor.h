#pragma once
// A job door of a job building: one worker is employed here, and while it is, the door asks the
// dispatcher every frame what that worker should do for the door's active product.

#include "buildings/VantorIJobDoor.h"
#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;
class VantorJobBuilding;

class VantorJobDoor : public Component, public VantorIJobDoor {
 public:
  Ref<VantorWorker> targetWorker;  // the employed worker; empty = free
  TypeConsumable targetResource = TypeConsumable::None;  // what the door asks the dispatcher for

  // The owning building (the door kind's own `targetBuilding`); nullptr when it is not set.
  virtual VantorJobBuilding* OwningBuilding() const = 0;

  void Update() override;

  VantorWorker* GetTargetWorker() const override;
  void SetTargetWorker(VantorWorker* worker) override;
  // Final: a worker that knows its door is one of these may find the object itself (see
  // VantorWorker::LookUpOffice).
  GameObject* GetDoor() const final;
  std::string GetDoorName() const override;
  int32_t GetTotalTargetResource() const override;
  // With no owning building: an empty list kept by the door itself.
  std::vector<TypeConsumable>& GetTargetResources() override;
  TypeConsumable GetActiveTargetResources() const override;
  void SetActiveTargetResources(TypeConsumable kind) override;
  VantorIBuildingExtend* GetJob() const override;

 protected:
  VantorJobDoor() = default;
  VantorJobDoor(const VantorJobDoor&) = default;

 private:
  std::vector<TypeConsumable> noResources_;
};

}  // namespace vantor
