#pragma once
// The HUD's localized counters: the class grade, the played time and the two sentences with live
// numbers ("{[current_storage]}" of "{[max_storage]}", "{[current_worker]}" of "{[max_worker]}"),
// rebuilt from their translations every frame so that a change of language shows at once.

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorLocalizationCallback : public ComponentOf<VantorLocalizationCallback> {
 public:
  Ref<Label> textLevel;
  Ref<Label> textTime;
  std::string termStorageInfo;  // term key of the storage sentence (scene data)
  std::vector<Ref<Label>> textStorageInfo;
  std::string termWorkerInfo;  // term key of the worker sentence (scene data)
  std::vector<Ref<Label>> textWorkerInfo;

  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Every placeholder in `text` replaced by `value`, as a plain decimal integer.
  static std::string ReplaceAll(std::string text, const std::string& placeholder, long long value);

 private:
  // One sentence: its translation for the language it was read in, and the text last built from
  // it. The translation is read again whenever the player's language changes; building the
  // sentence reuses these strings, so a steady frame allocates nothing.
  struct Sentence {
    std::string language, translation, built;
  };
  void Build(Sentence& s, const std::string& term, const char* first, long long a, const char* second, long long b);
  Sentence storage_, workers_;
  std::string scratch_;
};

}  // namespace vantor
