#pragma once
// The panel of a tapped kitchen, minprod or waremine: the kind's icon and name, employed / doors,
// the workers without a job (to employ here or follow) and the workers employed here (to follow,
// dismiss or set to another product), and the repair, demolition and work-area buttons. A scene
// singleton and the job buildings' VantorIBuildingPanel.
//
// Every frame, shown or not, it refreshes from the building last shown. Each list is rebuilt when
// the workers it would list are no longer the ones it lists (a worker recruited and another
// employed in the same frame change the list without changing its length), and not otherwise.
// When the building is destroyed while the panel is open, the panel closes.

#include <cstdint>
#include <vector>

#include "buildings/VantorIBuildingPanel.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/Ui.h"

namespace vantor {

class VantorIBuildingExtend;
class VantorWorker;

class OrvUIBuildingJob : public ComponentOf<OrvUIBuildingJob>, public VantorIBuildingPanel {
 public:
  static inline Ref<OrvUIBuildingJob> current;

  Ref<GameObject> containerUI;
  const Sprite* sprite_ShowArea = nullptr;
  const Sprite* sprite_HideArea = nullptr;
  Ref<Image> icon_ShowHideArea;
  Ref<Image> icon_Building;
  Ref<Label> text_BuildingName;
  Ref<GameObject> parentItemWorkerReady;
  Ref<GameObject> template_ItemWorkerReady;  // carries OrvUIItemBuildingJob
  Ref<GameObject> parentItemWorkerInJob;
  Ref<GameObject> template_ItemWorkerInJob;  // carries OrvUIItemBuildingInJob
  Ref<Label> textInfoSpaceWorker;
  Ref<VantorIBuildingExtend> targetBuilding;  // the building shown; never cleared
  int32_t oldTotalUser = 0;    // jobless workers when the ready list was last built
  int32_t oldTotalWorker = 0;  // TotalWorker() when the employed list was last built

  void Awake() override;
  void Start() override;
  void Update() override { UpdateUIData(); }
  void RemapRefs(CloneMap& map) override;

  // --- VantorIBuildingPanel: a tapped job building.
  void ShowBuilding(GameObject& building) override;

  void UpdateUIData();
  void ShowUI();
  void HideUI();
  void ToggleArea();
  void ShowDialogBuildingRepair();
  void ShowDialogBuildingDestroy();
  // Forces both lists to be rebuilt on the next refresh (after a change of assignments).
  void ForceRebuild();

 private:
  void DestroyRows(GameObject* parent);
  void RebuildReady();
  void RebuildInJob(VantorIBuildingExtend& building);
  bool ReadyListChanged() const;
  bool InJobListChanged(VantorIBuildingExtend& building) const;
  // The live building shown, nullptr when none or once it is being destroyed.
  VantorIBuildingExtend* Building() const;

  // The workers each list was built for, in list order.
  std::vector<RefId> readyIds_;
  std::vector<RefId> inJobIds_;
  bool listsBuilt_ = false;
  int32_t shownTotal_ = -1, shownDoors_ = -1;  // what textInfoSpaceWorker says
  Ref<GameObject> buildingObject_;  // targetBuilding's object, to see it being destroyed
};

}  // namespace vantor
