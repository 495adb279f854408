#pragma once
// The coordinate center: the colony's headquarters, present from the start, never saved, damaged
// or destroyed (it is no VantorIBuilding). A scene singleton. Tapping it opens its panel: workers
// against capacity, the price of a worker, the player's CloudCredit, the homeless workers; and two
// actions, recruiting a worker and (behind the emergency dialog) resetting a young colony.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorWorker;

class VantorBuildingCoordinateCenter : public ComponentOf<VantorBuildingCoordinateCenter> {
 public:
  static inline Ref<VantorBuildingCoordinateCenter> current;
  // Colonies older than this many seconds of play cannot be reset (three hours).
  static constexpr int64_t kResetLimitSeconds = 10800;

  Ref<GameObject> dialogEmergency;  // the reset dialog
  int32_t workerPrice = 5;          // CloudCredit per recruited worker (template)
  Ref<GameObject> parentObjectWorker;  // recruited workers (and bullets) go under it; empty = scene root
  Ref<GameObject> positionSpawn;       // where recruited workers appear
  Ref<GameObject> objectWorker;        // the worker template, set by the scene
  Ref<GameObject> areaConnected;       // the buildable zone, shown while something is being placed
  Ref<GameObject> containerUI;         // the panel
  Ref<GameObject> parentItemContent;   // the homeless-worker rows
  Ref<GameObject> itemContent;         // template of one row; its first label shows the worker's name
  Ref<Label> textWorkerInfo;           // workers / capacity
  Ref<Label> textWorkerPrice;
  Ref<Label> textResourceCloudCredit;
  bool _isMe = false;  // tap flag

  // What a press of the recruit button came to: a recruit, or the rule that refused it.
  enum class Recruit { Recruited, NoWorkerTemplate, AtWorkerCapacity, ShortOfCredit };

  void Awake() override { current = this; }
  void Update() override;
  void OnPointerDown() override { _isMe = true; }
  void RemapRefs(CloneMap& map) override;

  void ShowUI();
  void HiddenUI();
  // Refused with cue 1, taking nothing, at or over the worker capacity or short of the price.
  // The newcomer is in VantorManager's worker list at once (last); its homeless row comes with
  // the next frame.
  void RecruitWorker() { TryRecruitWorker(); }
  Recruit TryRecruitWorker();
  void ShowDialogEmergency();
  void HiddenDialogEmergency();
  // Wipes the data folder (VantorSaveSystem) and loads the first scene again, so that the game
  // starts afresh;
  // refused with cue 1 once the colony has kResetLimitSeconds of play.
  void ResetGame();
  void UpdateUIData();
  // Asks for the homeless-worker list to be rebuilt; it is rebuilt once, on the next frame, however
  // many workers came in between (a rebuild per recruit made a crowd's arrival cost the square of
  // its size, with every superseded row alive until the frame ended).
  void UpdateUIItem() { rowsStale_ = true; }

 private:
  void RefreshRowNames();
  void RebuildRows();
  bool rowsStale_ = false;

  // The name label of each homeless row and its worker: a recruit draws its name on its first
  // frame, after its row was made.
  std::vector<std::pair<Ref<Label>, Ref<VantorWorker>>> rows_;
};

}  // namespace vantor
