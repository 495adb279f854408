#pragma once
// A worker's look: one of the template's body colours, drawn afresh every time the worker object is
// made (looks are not saved, so they come from the cosmetic generator).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

// The looks to choose from, one list shared by every copy of a worker. A list never changes once
// given; giving another one (assigning) gives it a new number, so that whether the list is still
// the one a look was chosen from can be told from the number alone, without reading the list.
class WorkerPalette {
 public:
  WorkerPalette() = default;
  // Implicit: wherever a list of looks is given, it becomes the palette.
  WorkerPalette(std::vector<Color> looks) { *this = std::move(looks); }
  WorkerPalette& operator=(std::vector<Color> looks);

  size_t size() const { return looks_ ? looks_->size() : 0; }
  bool empty() const { return size() == 0; }
  const Color& operator[](size_t i) const { return (*looks_)[i]; }
  // The same for copies of one list; 0 only for a palette that was never given one.
  uint64_t number() const { return number_; }

 private:
  uint64_t number_ = 0;
  std::shared_ptr<const std::vector<Color>> looks_;
};

class VantorWorkerStyle : public ComponentOf<VantorWorkerStyle> {
  // What the look painted last was chosen by: the body's reference, the list's number and
  // targetStyle. While all three stay, the look stays, and a frame reads nothing but these, kept
  // first, next to the flags the scene reads of every component each frame.
  int32_t chosenBy_ = 0;
  RefId paintedRef_;
  uint64_t chosenFrom_ = 0;

 public:
  int32_t targetStyle = 1;  // index into styles, taken modulo its size
  Ref<Image> myStyle;       // the body whose colour is set; inside the worker's tree
  WorkerPalette styles;     // the looks to choose from; empty = leave the body as it is

  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override { map.Remap(myStyle); }

 private:
  // What was last painted, so that a frame in which the look stays does not touch the body.
  const Image* painted_ = nullptr;
  Color paintedColor_;
};

}  // namespace vantor
