#include "ui/UIGame.h"

#include <string>

#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"

namespace vantor {

void UIGame::Update() {
  VantorManager* state = VantorManager::current.get();
  if (!state) return;
  if (Label* l = textGameTime.get()) l->text = state->FormatTime();
  if (Label* l = textCloudCredit.get()) l->text = std::to_string(state->GetDataResource(TypeConsumable::CloudCredit));
  if (Label* l = textSolidAsdium.get()) l->text = std::to_string(state->GetDataResource(TypeConsumable::SolidAsdium));
}

void UIGame::ToCoordinateCenter() {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(0);
}

}  // namespace vantor
