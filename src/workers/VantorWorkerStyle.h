#pragma once
// A worker's look: one of the template's body colours, drawn afresh every time the worker object is
// made (looks are not saved, so they come from the cosmetic generator).

#include <cstdint>

#include "platform/Component.h"
#include "platform/Palette.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorWorkerStyle : public ComponentOf<VantorWorkerStyle> {
  // What the look painted last was chosen by; a frame in which the choice stays reads nothing else,
  // so kept first, next to the flags the scene reads of every component each frame.
  PaletteBrush brush_;

 public:
  int32_t targetStyle = 1;  // index into styles, taken modulo its size
  Ref<Image> myStyle;       // the body whose colour is set; inside the worker's tree
  Palette styles;           // the looks to choose from, one list shared by every copy; empty = leave the body

  void Start() override;
  void Update() override { brush_.Paint(myStyle, styles, targetStyle); }
  void RemapRefs(CloneMap& map) override { map.Remap(myStyle); }
};

}  // namespace vantor
