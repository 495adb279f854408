#pragma once
// The real colony with a rest area and a waremine, the building panels as the scene builds them,
// and helpers that find rows and press their buttons as the player does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingDestroy.h"
#include "buildings/VantorBuildingRepair.h"
#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIJobDoor.h"
#include "platform/Camera.h"
#include "platform/Ui.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/OrvUIItemBuildingInJob.h"
#include "ui/OrvUIItemBuildingJob.h"
#include "ui/OrvUIItemTargetResourceJob.h"
#include "ui/UIBuilding.h"

namespace vantor::test {

class BuildingPanelFixture : public ColonyFixture {
 public:
  BuildingPanelFixture() {
    LookAt(Spot(1));
    Frames(1);
  }
  ~BuildingPanelFixture() { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  OrvUIBuildingJob& JobPanel() const { return *OrvUIBuildingJob::current; }
  VantorBuildingRepair& Repair() const { return *VantorBuildingRepair::current; }
  VantorBuildingDestroy& Destroy() const { return *VantorBuildingDestroy::current; }
  bool Shown(const Ref<GameObject>& panel) const { return panel && panel->activeInHierarchy(); }

  // Taps the building where the camera shows it, as the player does, and runs that frame.
  void TapOn(const GameObject& building) {
    auto at = scene.mainCamera()->WorldToScreenPoint(building.Position() + Vec3{0, 2, 0});
    ASSERT_TRUE(at);
    platform.input.Tap(*at);
    Frames(1);
  }

  // A worker with a home at door `door` of `home`.
  VantorWorker& HousedWorker(VantorBuildingRestArea& homeArea, int door) {
    VantorWorker& w = NewWorker(homeArea.gameObject().Position() + Vec3{0, 0, 6});
    homeArea.allDoors[static_cast<size_t>(door)]->targetWorker = &w;
    Frames(1);  // registered, named, and the door makes itself its home
    return w;
  }

  // Employs `w` at the building's first free door, as the scenario's employ does.
  static void Employ(VantorJobBuilding& at, VantorWorker& w) {
    VantorIJobDoor* door = at.GetAvailableDoor();
    ASSERT_NE(door, nullptr);
    door->SetTargetWorker(&w);
    w.targetJob = RefToInterface(door);
  }

  // The live rows of a list, in list order.
  template <class Row>
  std::vector<Row*> Rows(const Ref<GameObject>& list) const {
    std::vector<Row*> rows;
    if (!list) return rows;
    for (GameObject* o : list->children())
      if (Row* r = o->GetComponent<Row>(); r && !o->IsDestroyed() && o->activeSelf()) rows.push_back(r);
    return rows;
  }
  std::vector<OrvUIItemBuildingJob*> ReadyRows() const {
    return Rows<OrvUIItemBuildingJob>(JobPanel().parentItemWorkerReady);
  }
  std::vector<OrvUIItemBuildingInJob*> InJobRows() const {
    return Rows<OrvUIItemBuildingInJob>(JobPanel().parentItemWorkerInJob);
  }
  std::vector<VantorWorker*> ReadyWorkers() const {
    std::vector<VantorWorker*> out;
    for (auto* r : ReadyRows()) out.push_back(r->targetWorker.get());
    return out;
  }
  OrvUIItemBuildingJob* ReadyRowOf(const VantorWorker& w) const {
    for (auto* r : ReadyRows())
      if (r->targetWorker.get() == &w) return r;
    return nullptr;
  }

  // Presses the button named by its term inside `holder` (or in the header of its scrolling
  // body), as a click on it.
  static void Press(const GameObject& holder, const std::string& term) {
    GameObject* o = holder.FindChild(term);
    if (!o) o = holder.FindChild("body/header/" + term);
    ASSERT_NE(o, nullptr) << term;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << term;
    ASSERT_TRUE(b->gameObject().activeInHierarchy()) << term << " is not on screen";
    b->Click();
  }
  void PressOnJobPanel(const std::string& term) { Press(*JobPanel().containerUI, term); }

  int Cue(int index) const {
    static const char* clips[] = {"cue.press", "cue.refused", "cue.destroyed", "cue.alarm"};
    return Played(clips[index]);
  }
};

}  // namespace vantor::test
