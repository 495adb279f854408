#pragma once
// The rest-area panel: how many workers have a home against the worker capacity, the Grits in
// storage, and one row per worker with a home (in any rest area) to follow or feed it; repair and
// demolition of the rest area shown. A scene singleton and the rest areas' VantorIBuildingPanel.
//
// Once a rest area has been tapped the panel refreshes every frame, shown or not. Its list is
// rebuilt when the housed workers are no longer the ones it lists (one moving in and another out
// in the same frame change it without changing the count). When that rest area is destroyed the
// panel closes.

#include <cstdint>
#include <vector>

#include "buildings/VantorIBuildingPanel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class OrvUIRestArea : public ComponentOf<OrvUIRestArea>, public VantorIBuildingPanel {
 public:
  static inline Ref<OrvUIRestArea> current;

  Ref<Label> textWorkerInfo;  // "housed/capacity"
  Ref<Label> textGrits;
  Ref<GameObject> parentItem;   // the row list
  Ref<GameObject> itemContent;  // template of one row (carries OrvUIItemRestArea)
  Ref<GameObject> containerUI;  // the panel
  Ref<GameObject> targetBuilding;  // the rest area shown; set by its tap
  int32_t totalWorker = 0;  // workers with a home when the list was last built

  void Awake() override;
  void Start() override;  // lists its panel among the building panels
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // --- VantorIBuildingPanel: a tapped rest area; the camera follows it.
  void ShowBuilding(GameObject& building) override;

  // Cue 1 and nothing more when no rest area is chosen.
  void ShowUI();
  void HiddenUI();
  void ShowDialogBuildingRepair();
  void ShowDialogBuildingDestroy();
  void UpdateUIData();
  void UpdateUIItem();
  // Opens again every door tagged closed whose resident is gone or lives behind another door.
  void FixRestArea();

  // The rest area shown while it stands; nullptr when none or once it is being destroyed.
  GameObject* Building() const;

 private:
  bool ListChanged() const;
  void DestroyRows();

  std::vector<RefId> listed_;  // the housed workers the list was built for, in list order
  bool chosen_ = false;        // a rest area has been shown since the last close on its loss
  int32_t shown_[3] = {-1, -1, -1};  // housed, capacity, Grits as last written
};

}  // namespace vantor
