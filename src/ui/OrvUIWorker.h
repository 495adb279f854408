#pragma once
// The worker panel: one selected worker with its name, health and energy, the camera following it,
// the next and previous worker of the colony, feeding it and sending it home. A scene singleton
// and the workers' VantorIWorkerPanel: a tapped worker, and the follow buttons of the building
// and rest-area rows, open it (targetWorker, then ShowUI).
//
// Below the numbers it says in one line why the worker is not working, or what it does when it
// is (StatusTerm), read from the worker's own flags, its job door's product and the storage.
//
// The selection marker (part_Pointer) is the panel's to show; the name labels stay the worker's,
// shown while the name setting is on.
//
// Refused with cue 1, changing nothing: next or previous with no worker in the colony, going home
// with no worker selected, feeding a worker at full health and energy or with no food in storage.

#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Ui.h"
#include "workers/VantorIWorkerPanel.h"

namespace vantor {

class VantorWorker;

class OrvUIWorker : public ComponentOf<OrvUIWorker>, public VantorIWorkerPanel {
 public:
  static inline Ref<OrvUIWorker> current;

  Ref<Label> textWorkerName;
  Ref<Label> textHealthInfo;  // "current/max"
  Ref<Label> textEnergyInfo;  // "current/max"
  Ref<Label> textStatus;      // one line: why it is not working, or what it does
  Ref<GameObject> containerToolsWorker;  // the panel
  Ref<GameObject> targetWorker;          // the selected worker; empty when none

  void Awake() override;
  void Start() override;  // lists its panel among the building panels
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // --- VantorIWorkerPanel: closes every building panel, selects `worker` and shows the panel.
  void ShowWorker(GameObject& worker) override;

  void ShowUI();
  void HiddenUI();
  void UpdateUIData();
  void NextWorker();
  void PrevWorker();
  // A homeless worker looks for an open door and walks there; one with a home is put at its
  // door at once, its walk dropped, and its working and finished flags cleared.
  void GoToRestArea();
  void EatGrits();

  // The selected worker, nullptr when none (or its object carries no worker).
  VantorWorker* Worker() const;

  // The term key of the worker's status line: "workerpanel.status." followed by no-home, no-job,
  // storage-full, too-tired, working, carrying, no-materials, no-site or walking, decided in that
  // order.
  static std::string_view StatusTerm(const VantorWorker& worker);

  // Feeds `worker` one food item when it is below its health or energy maximum (cue 0) and the
  // storage has food; otherwise cue 1 and nothing changes. Shared by the rest-area rows.
  static bool Feed(VantorWorker& worker);
  // Puts `worker` at `position` at once, its navigation agent with it.
  static void MoveAt(VantorWorker& worker, Vec3 position);

 private:
  void Select(int32_t index);
  void Step(int32_t direction);  // +1 next, -1 previous
  void Mark(VantorWorker* worker);

  Ref<VantorWorker> marked_;  // whose marker is shown
  // What the texts were last written from, so that a steady frame formats nothing.
  RefId shownOf_;
  int32_t shown_[4] = {0, 0, 0, 0};
};

}  // namespace vantor
