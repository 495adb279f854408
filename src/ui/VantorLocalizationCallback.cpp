/*
 * Each frame this copies the colony's level, played time, storage and worker counts from
 * VantorManager into labels. For the two sentences, Build keeps the translation and fills in its
 * two placeholders through AppendReplaced, and SetAll hands the result to each label that differs.
 * The buffers are kept between frames so that their memory is reused.
 */
#include "ui/VantorLocalizationCallback.h"

#include <charconv>
#include <string_view>

#include "core/VantorManager.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "progression/VantorClass.h"

namespace vantor {
namespace {

void SetAll(std::vector<Ref<Label>>& labels, const std::string& text) {
  for (Ref<Label>& label : labels)
    if (Label* l = label.get(); l && l->text != text) l->text.assign(text);
}

}  // namespace

// Appends `text` to `out` with every `placeholder` replaced by `value`.
static void AppendReplaced(std::string& out, std::string_view text, std::string_view placeholder, long long value) {
  // Room enough for any 64-bit value: the longest, with its minus sign, takes 20 characters.
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  const std::string_view number(digits, error == std::errc() ? static_cast<size_t>(end - digits) : 0);
  size_t from = 0;
  // An empty placeholder would be found at the same spot forever, so it skips the loop and the
  // text is copied unchanged. The search resumes behind each match in the source, so inserted
  // digits are never searched.
  for (size_t at = text.find(placeholder); !placeholder.empty() && at != std::string_view::npos;
       at = text.find(placeholder, from)) {
    out.append(text.substr(from, at - from));
    out.append(number);
    from = at + placeholder.size();
  }
  out.append(text.substr(from));
}

std::string VantorLocalizationCallback::ReplaceAll(std::string text, const std::string& placeholder, long long value) {
  std::string out;
  AppendReplaced(out, text, placeholder, value);
  return out;
}

void VantorLocalizationCallback::Build(Sentence& s, const std::string& term, const char* first, long long a,
                                       const char* second, long long b) {
  const Localization& words = scene().platform().localization;
  // The term is looked up again only after a language change, or while there is no translation
  // yet.
  if (s.language != words.CurrentLanguage() || s.translation.empty()) {
    s.language = words.CurrentLanguage();
    s.translation = words.GetTranslation(term);
  }
  // First placeholder into `built`, the second from there into the label (through `scratch`).
  s.built.clear();
  AppendReplaced(s.built, s.translation, first, a);
  scratch_.clear();
  // With 3 and 8, "{[current_worker]}/{[max_worker]}" is first "3/{[max_worker]}" in `built`, then
  // "3/8" in scratch_; the swap puts the finished text in `built` and keeps both buffers.
  AppendReplaced(scratch_, s.built, second, b);
  s.built.swap(scratch_);
}

void VantorLocalizationCallback::Update() {
  VantorManager* state = VantorManager::current.get();
  if (!state) return;
  if (Label* level = textLevel.get()) {
    const VantorClass* ladder = VantorClass::current.get();
    // Without a VantorClass the level label is emptied, so no old level stays on show.
    level->text = ladder ? ladder->GetClassNama(state->classPointExperiences) : std::string();
  }
  // The played time counts in the game state; the label follows it every frame, so it runs on
  // while the HUD is hidden and never lags a second behind.
  if (Label* time = textTime.get()) time->text = state->FormatTime();

  Build(storage_, termStorageInfo, "{[current_storage]}", state->currentStorage, "{[max_storage]}", state->maxStorage);
  SetAll(textStorageInfo, storage_.built);
  Build(workers_, termWorkerInfo, "{[current_worker]}", static_cast<long long>(state->workers.size()),
        "{[max_worker]}", state->maxWorker);
  SetAll(textWorkerInfo, workers_.built);
}

void VantorLocalizationCallback::RemapRefs(CloneMap& map) {
  map.Remap(textLevel);
  map.Remap(textTime);
  for (auto& l : textStorageInfo) map.Remap(l);
  for (auto& l : textWorkerInfo) map.Remap(l);
}

}  // namespace vantor
