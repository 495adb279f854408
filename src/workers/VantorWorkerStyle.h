#pragma once
// A worker's look: one of the template's body colours, drawn afresh every time the worker object is
// made (looks are not saved, so they come from the cosmetic generator).

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

class VantorWorkerStyle : public ComponentOf<VantorWorkerStyle> {
 public:
  int32_t targetStyle = 1;  // index into styles, taken modulo its size
  Ref<Image> myStyle;       // the body whose colour is set; inside the worker's tree
  std::vector<Color> styles;  // the looks to choose from; empty = leave the body as it is

  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override { map.Remap(myStyle); }

 private:
  // What was last painted, so that a frame in which the look stays does not touch the body.
  const Image* painted_ = nullptr;
  Color paintedColor_;
};

}  // namespace vantor
