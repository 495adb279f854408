#pragma once
// What the three job buildings (kitchen, minprod, waremine) add to every building: the product
// list, the job contract over their doors, and the site lists their work area fills. Each kind
// adds its door list, its site lists and its work area.
//
// Every frame, after the collapse test, the building drops from its site lists the sites that
// have been destroyed, in place and keeping the order of the others, so that a steady frame
// allocates nothing.

#include <cstdint>
#include <vector>

#include "buildings/VantorBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "core/VantorConstant.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorJobDoor;

// A list of site objects a work area filled; entries read empty once their object is destroyed.
using SiteList = std::vector<Ref<GameObject>>;

class VantorJobBuilding : public VantorBuilding, public VantorIBuildingExtend {
 public:
  std::vector<TypeConsumable> allTargetResource;  // products a door may be set to, from the template

  // --- The kind's particulars.
  virtual VantorJobDoor* DoorAt(int32_t index) const = 0;  // nullptr for a destroyed door
  // The work area's ground marker, which ToggleArea shows and hides; may be empty.
  virtual GameObject* AreaObject() const = 0;
  // The kind's site lists, in declaration order.
  virtual int32_t SiteListCount() const = 0;
  virtual SiteList& SiteListAt(int32_t index) = 0;

  GameObject* DoorObjectAt(int32_t index) const override;

  // --- VantorIBuilding
  VantorIBuildingExtend* GetExtend() override { return this; }

  // --- VantorIBuildingExtend
  int32_t TotalWorker() const override;
  int32_t MaxWorker() const override { return DoorCount(); }
  bool CheckSpaceWorkIsAvailable() const override { return TotalWorker() < DoorCount(); }
  VantorIJobDoor* GetAvailableDoor() override;
  std::vector<VantorWorker*> GetAllWorkerInJobArea() const override;
  GameObject& GetBuildingObject() const override { return gameObject(); }
  bool ToggleArea() override;
  // Door i's active product; None for a door that is gone, so entries stay aligned with doors.
  std::vector<TypeConsumable> GetTargetResource() const override;

 protected:
  VantorJobBuilding() = default;
  VantorJobBuilding(const VantorJobBuilding&) = default;
  void FrameUpkeep() override;
  VantorIBuildingPanel* Panel() const override;

 private:
  bool MarkerSeen(const GameObject& marker) const;
};

}  // namespace vantor
