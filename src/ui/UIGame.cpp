#include "ui/UIGame.h"

#include <string>

#include "core/VantorManager.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorTutorial.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "ui/UIBuilding.h"
#include "world/CameraController.h"

namespace vantor {

void UIGame::Refresh() {
  VantorManager* state = VantorManager::current.get();
  if (!state) return;
  if (Label* l = textGameTime.get()) l->text = state->FormatTime();
  if (Label* l = textCloudCredit.get()) l->text = std::to_string(state->GetDataResource(TypeConsumable::CloudCredit));
  if (Label* l = textSolidAsdium.get()) l->text = std::to_string(state->GetDataResource(TypeConsumable::SolidAsdium));
}

void UIGame::ToCoordinateCenter() {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
  // The point the camera takes to see the center as it sees anything it follows: the center's
  // own place moved by the camera's view offset, at the camera's present height.
  CameraController* camera = CameraController::current.get();
  const VantorBuildingCoordinateCenter* center = VantorBuildingCoordinateCenter::current.get();
  if (camera && center) {
    const Vec3 at = center->gameObject().Position();
    camera->ToTarget({at.x + camera->addX, camera->gameObject().localPosition().y, at.z + camera->addZ});
  }
  if (UIBuilding* panels = UIBuilding::current.get()) panels->HiddenAllUIContainers();
  if (VantorTutorial* lesson = VantorTutorial::current.get()) lesson->OnReturnToCenter();
}

void UIGame::Update() {
  // The strip spans the screen as it is now, whatever the window or the interface scale became.
  if (Panel* strip = gameObject().GetComponent<Panel>())
    strip->rect.width = scene().ui().ScreenSize(scene().platform().screen).x;
  Refresh();
}

}  // namespace vantor
