#pragma once
// One toast: closes itself `timeShowing` seconds after it first shows, or when tapped.

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ui.h"

namespace vantor {

class LumoItemToast : public ComponentOf<LumoItemToast> {
 public:
  Ref<Label> textMessage;
  int32_t timeShowing = 5;  // seconds

  void Start() override;
  // Closes now; with the click cue when tapped.
  void CloseToast(bool activeAudio);
  void RemapRefs(CloneMap& map) override { map.Remap(textMessage); }

 private:
  Routine CloseLater();
};

}  // namespace vantor
