#include "ui/VantorLocalizationCallback.h"

#include "core/VantorManager.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "progression/VantorClass.h"

namespace vantor {
namespace {

void SetAll(std::vector<Ref<Label>>& labels, const std::string& text) {
  for (Ref<Label>& label : labels)
    if (Label* l = label.get()) l->text = text;
}

}  // namespace

std::string VantorLocalizationCallback::ReplaceAll(std::string text, const std::string& placeholder, long long value) {
  if (placeholder.empty()) return text;
  const std::string number = std::to_string(value);
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + number.size()))
    text.replace(at, placeholder.size(), number);
  return text;
}

void VantorLocalizationCallback::Update() {
  VantorManager* state = VantorManager::current.get();
  if (!state) return;
  const Localization& words = scene().platform().localization;
  if (Label* level = textLevel.get()) {
    const VantorClass* ladder = VantorClass::current.get();
    level->text = ladder ? ladder->GetClassNama(state->classPointExperiences) : std::string();
  }
  // The played time counts in the game state; the label follows it every frame, so it runs on
  // while the HUD is hidden and never lags a second behind.
  if (Label* time = textTime.get()) time->text = state->FormatTime();

  std::string storage = words.GetTranslation(termStorageInfo);
  storage = ReplaceAll(std::move(storage), "{[current_storage]}", state->currentStorage);
  storage = ReplaceAll(std::move(storage), "{[max_storage]}", state->maxStorage);
  SetAll(textStorageInfo, storage);

  std::string workers = words.GetTranslation(termWorkerInfo);
  workers = ReplaceAll(std::move(workers), "{[current_worker]}", static_cast<long long>(state->workers.size()));
  workers = ReplaceAll(std::move(workers), "{[max_worker]}", state->maxWorker);
  SetAll(textWorkerInfo, workers);
}

void VantorLocalizationCallback::RemapRefs(CloneMap& map) {
  map.Remap(textLevel);
  map.Remap(textTime);
  for (auto& l : textStorageInfo) map.Remap(l);
  for (auto& l : textWorkerInfo) map.Remap(l);
}

}  // namespace vantor
