#pragma once
// What every building with health and capacity shares, the rest area as much as the three job
// buildings: health, capacity, the number that names it and its doors, registration with the
// manager, collapse into Trash, and the tap that opens its panel.
//
// First frame: registers with the manager (once), asks for a navigation rescan and, unless the
// restore made it, takes its object's instance number and names itself and its doors from it.
// Every frame: collapses below 1 health (cue 2, leaves the registry, 100 Trash, destroyed with its
// doors at the end of the frame), runs the kind's per-frame upkeep, caps its health at the
// maximum, and opens its panel when tapped.

#include <cstdint>
#include <string>
#include <vector>

#include "buildings/VantorIBuilding.h"
#include "core/VantorConstant.h"
#include "core/VantorInt32.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorIBuildingPanel;

class VantorBuilding : public Component, public VantorIBuilding {
 public:
  int32_t currentHealth = 100;  // below 1 the building collapses
  int32_t maxHealth = 100;
  int32_t saveInstance = 0;  // names the building and its doors; saved and restored
  bool isBackup = false;     // made by the restore: keeps the number and names it was given
  int32_t spaceWorker = 0;   // worker capacity it adds (template)
  int32_t spaceStorage = 0;  // storage capacity it adds (template)
  bool _isMe = false;        // tap flag

  static constexpr int32_t kCollapseTrash = 100;

  // --- The kind's particulars.
  virtual const char* NamePrefix() const = 0;  // "kitchen", "minprod", "waremine", "restarea"
  virtual int32_t DoorCount() const = 0;
  virtual GameObject* DoorObjectAt(int32_t index) const = 0;  // nullptr for a destroyed door

  void Start() override;
  void Update() override;
  void OnPointerDown() override { _isMe = true; }
  void OnDestroy() override;

  // Pulled down by the player: the whole health goes, however much a repair added this frame,
  // and the building collapses at once (cue 2, 100 Trash, destroyed at the end of the frame), so
  // the Trash is in the ledger when the press is over whatever runs before or after it this frame.
  // A building that has collapsed already gives nothing more.
  void Demolish();

  // Names the building "<prefix><number>" and door i (from 1) "door<i>-<prefix><number>". A door
  // that cannot be named stops the loop; the doors after it keep their names.
  void ApplyNames();
  std::string DoorName(int32_t index) const;  // index counted from 1

  // --- VantorIBuilding
  std::string GetName() const override { return gameObject().name(); }
  void SubstractHealth(int32_t total) override { currentHealth = ClampedInt32(int64_t{currentHealth} - total); }
  bool AddHealth(int32_t total) override;
  int32_t GetMaxHealth() const override { return maxHealth; }
  int32_t GetCurrentHealth() const override { return currentHealth; }
  int32_t GetSpaceWorker() const override { return spaceWorker; }
  int32_t GetSpaceStorage() const override { return spaceStorage; }
  int32_t GetSaveInstanceID() const override { return saveInstance; }
  GameObject& GetTransform() const override { return gameObject(); }

 protected:
  VantorBuilding() = default;
  VantorBuilding(const VantorBuilding&) = default;

  // Per-frame upkeep between collapse and the health cap (the job buildings prune their sites).
  virtual void FrameUpkeep() {}
  // The panel this kind opens on a tap.
  virtual VantorIBuildingPanel* Panel() const = 0;
  // Runs before the panel opens on a tap.
  virtual void OnTapExtra() {}

 private:
  void Collapse();
  bool collapsed_ = false;
};

// Remaps a template's list of references to its parts.
template <class T>
void RemapAll(CloneMap& map, std::vector<Ref<T>>& refs) {
  for (auto& r : refs) map.Remap(r);
}

}  // namespace vantor
