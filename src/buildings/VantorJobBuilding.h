#pragma once
// What the three job buildings (kitchen, minprod, waremine) share: health, capacity, the number
// that names them and their doors, the product list, and the building and job contracts over
// their doors. Each kind adds its door list, its site lists and its work area.
//
// First frame: registers with the manager, asks for a navigation rescan and, unless restored,
// takes its number and names itself and its doors. Every frame: collapses below 1 health (cue 2,
// 100 Trash, destroyed with its doors and area), drops destroyed sites from its lists, caps its
// health, and opens its panel when tapped.

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/VantorIBuilding.h"
#include "buildings/VantorIBuildingExtend.h"
#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorJobDoor;

// A list of site objects a work area filled; entries read empty once their object is destroyed.
using SiteList = std::vector<Ref<GameObject>>;

class VantorJobBuilding : public Component, public VantorIBuilding, public VantorIBuildingExtend {
 public:
  int32_t currentHealth = 100;  // below 1 the building collapses
  int32_t maxHealth = 100;
  int32_t saveInstance = 0;  // names the building and its doors; saved and restored
  std::vector<TypeConsumable> allTargetResource;  // products a door may be set to, from the template
  bool isBackup = false;  // made by the restore: keeps the number and names it was given
  int32_t spaceWorker = 0;   // worker capacity it adds (template)
  int32_t spaceStorage = 0;  // storage capacity it adds (template)
  bool _isMe = false;        // tap flag

  static constexpr int32_t kCollapseTrash = 100;

  // --- The kind's particulars.
  virtual const char* NamePrefix() const = 0;  // "kitchen", "minprod", "waremine"
  virtual int32_t DoorCount() const = 0;
  virtual VantorJobDoor* DoorAt(int32_t index) const = 0;  // nullptr for a destroyed door
  virtual GameObject* AreaObject() const = 0;  // the work area's object (its marker); may be empty
  // The kind's site lists, in declaration order.
  virtual int32_t SiteListCount() const = 0;
  virtual SiteList& SiteListAt(int32_t index) = 0;

  void Start() override;
  void Update() override;
  void OnPointerDown() override { _isMe = true; }
  void OnDestroy() override;

  // Gives the building and door i (from 1) their names from `saveInstance`.
  void ApplyNames();
  // "door{0}-{prefix}{1}".
  std::string DoorName(int32_t index) const;

  // --- VantorIBuilding
  std::string GetName() const override;
  void SubstractHealth(int32_t total) override;
  bool AddHealth(int32_t total) override;
  int32_t GetMaxHealth() const override { return maxHealth; }
  int32_t GetCurrentHealth() const override { return currentHealth; }
  int32_t GetSpaceWorker() const override { return spaceWorker; }
  int32_t GetSpaceStorage() const override { return spaceStorage; }
  int32_t GetSaveInstanceID() const override { return saveInstance; }
  GameObject& GetTransform() const override { return gameObject(); }
  VantorIBuildingExtend* GetExtend() override { return this; }

  // --- VantorIBuildingExtend
  int32_t TotalWorker() const override;
  int32_t MaxWorker() const override { return DoorCount(); }
  bool CheckSpaceWorkIsAvailable() const override { return TotalWorker() < DoorCount(); }
  VantorIJobDoor* GetAvailableDoor() override;
  std::vector<VantorWorker*> GetAllWorkerInJobArea() const override;
  GameObject& GetBuildingObject() const override { return gameObject(); }
  bool ToggleArea() override;
  std::vector<TypeConsumable> GetTargetResource() const override;

 protected:
  VantorJobBuilding() = default;
  VantorJobBuilding(const VantorJobBuilding&) = default;
  // Runs before the panel opens on a tap; the waremine's tutorial step lives here.
  virtual void OnTapExtra() {}

 private:
  bool collapsed_ = false;
  bool registered_ = false;
};

// Remaps a template's list of references to its parts.
template <class T>
void RemapAll(CloneMap& map, std::vector<Ref<T>>& refs) {
  for (auto& r : refs) map.Remap(r);
}

}  // namespace vantor
