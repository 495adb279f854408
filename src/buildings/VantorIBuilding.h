#pragma once
// What every building with health and capacity offers the colony-wide code (capacity, saving,
// repair, damage, class tasks, panels): the three job buildings and the rest area.

#include <cstdint>
#include <string>

#include "core/VantorConstant.h"
#include "platform/Ref.h"

namespace vantor {

class GameObject;
class VantorIBuildingExtend;

class VantorIBuilding {
 public:
  virtual ~VantorIBuilding() = default;
  virtual std::string GetName() const = 0;  // the building's object name
  virtual void SubstractHealth(int32_t total) = 0;  // no lower bound
  // Adds when below the maximum (true); the building's next frame caps the sum at the maximum.
  virtual bool AddHealth(int32_t total) = 0;
  virtual int32_t GetMaxHealth() const = 0;
  virtual int32_t GetCurrentHealth() const = 0;
  virtual int32_t GetSpaceWorker() const = 0;   // worker capacity it adds to the colony
  virtual int32_t GetSpaceStorage() const = 0;  // storage capacity it adds
  virtual TypeBuilding GetBuildingType() const = 0;
  // The number that names the building and its doors and survives save and restore.
  virtual int32_t GetSaveInstanceID() const = 0;
  virtual GameObject& GetTransform() const = 0;
  // The building itself for a job building; nullptr for a rest area.
  virtual VantorIBuildingExtend* GetExtend() = 0;
};

// The building on `object` while it stands: nullptr when the reference is empty, the object is
// being destroyed this frame, or it is no building.
VantorIBuilding* StandingBuilding(const Ref<GameObject>& object);

}  // namespace vantor
