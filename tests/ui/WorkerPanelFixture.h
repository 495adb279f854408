#pragma once
// The real colony with the worker, rest-area and extension panels as the scene builds them, and
// helpers that tap what the player taps and press buttons by their terms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingRestArea.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIJobDoor.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Camera.h"
#include "platform/Ui.h"
#include "ui/OrvUIRestArea.h"
#include "ui/OrvUIRestAreaItems.h"
#include "ui/OrvUIWorker.h"
#include "world/CameraController.h"

namespace vantor::test {

class WorkerPanelFixture : public ColonyFixture {
 public:
  WorkerPanelFixture() {
    LookAt(Spot(1));
    Frames(1);
  }
  ~WorkerPanelFixture() { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  OrvUIWorker& WorkerPanel() const { return *OrvUIWorker::current; }
  OrvUIRestArea& RestPanel() const { return *OrvUIRestArea::current; }
  OrvToolsExtension& Tools() const { return *OrvToolsExtension::current; }
  CameraController& Camera() const { return *CameraController::current; }
  static bool Shown(const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }
  static std::string Text(const Ref<Label>& l) { return l ? l->text : std::string("<no label>"); }

  // Taps the object where the camera shows it, `height` above its foot, and runs that frame.
  void TapOn(const GameObject& o, float height = 1) {
    auto at = scene.mainCamera()->WorldToScreenPoint(o.Position() + Vec3{0, height, 0});
    ASSERT_TRUE(at);
    platform.input.Tap(*at);
    Frames(1);
  }

  // A worker with a home at door `door` of `home`, standing `offset` from the rest area.
  VantorWorker& HousedWorker(VantorBuildingRestArea& home, int door, Vec3 offset = {0, 0, 6}) {
    VantorWorker& w = NewWorker(home.gameObject().Position() + offset);
    home.allDoors[static_cast<size_t>(door)]->targetWorker = &w;
    Frames(1);  // registered, named, and the door makes itself its home
    return w;
  }

  static void Employ(VantorJobBuilding& at, VantorWorker& w, TypeConsumable product) {
    VantorIJobDoor* door = at.GetAvailableDoor();
    ASSERT_NE(door, nullptr);
    door->SetTargetWorker(&w);
    door->SetActiveTargetResources(product);
    w.targetJob = RefToInterface(door);
  }

  // Presses the button named by its term inside `holder` (or in the header of its scrolling
  // body), as a click on it.
  static void Press(const GameObject& holder, const std::string& term) {
    GameObject* o = holder.FindChild(term);
    if (!o) o = holder.FindChild("body/header/" + term);
    ASSERT_NE(o, nullptr) << term;
    Button* b = o->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << term;
    ASSERT_TRUE(o->activeInHierarchy()) << term << " is not on screen";
    b->Click();
  }
  void PressOnWorkerPanel(const std::string& term) { Press(*WorkerPanel().containerToolsWorker, term); }

  std::vector<OrvUIItemRestArea*> Residents() const {
    std::vector<OrvUIItemRestArea*> rows;
    for (GameObject* o : RestPanel().parentItem->children())
      if (auto* r = o->GetComponent<OrvUIItemRestArea>(); r && !o->IsDestroyed() && o->activeSelf()) rows.push_back(r);
    return rows;
  }
  OrvUIItemRestArea* ResidentRow(const VantorWorker& w) const {
    for (auto* r : Residents())
      if (r->objectWorker.get() == &w.gameObject()) return r;
    return nullptr;
  }

  int Cue(int index) const {
    static const char* clips[] = {"cue.press", "cue.refused", "cue.destroyed", "cue.alarm"};
    return Played(clips[index]);
  }
  // The cues played since `mark` (a count of the record), in order.
  std::vector<std::string> CuesSince(size_t mark) const {
    std::vector<std::string> out;
    for (size_t i = mark; i < platform.audioDevice.played.size(); ++i) out.push_back(platform.audioDevice.played[i].clip);
    return out;
  }
  size_t Mark() const { return platform.audioDevice.played.size(); }
};

}  // namespace vantor::test
