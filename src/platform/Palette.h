#pragma once
// Colours to paint an image with, and the brush that paints one of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace vantor {

// A list of colours, shared by every copy. A list never changes once given; giving another one
// (assigning) gives it a new number, so that whether the list is still the one a colour was chosen
// from can be told from the number alone, without reading the list.
class Palette {
 public:
  Palette() = default;
  // Implicit: wherever a list of colours is given, it becomes the palette.
  Palette(std::vector<Color> colours) { *this = std::move(colours); }
  Palette& operator=(std::vector<Color> colours);

  size_t size() const { return colours_ ? colours_->size() : 0; }
  bool empty() const { return size() == 0; }
  const Color& operator[](size_t i) const { return (*colours_)[i]; }
  // The same for copies of one list; 0 only for a palette that was never given one.
  uint64_t number() const { return number_; }

 private:
  uint64_t number_ = 0;
  std::shared_ptr<const std::vector<Color>> colours_;
};

// Paints an image with the palette's colour at an index (taken modulo the palette's size), and
// remembers by what it chose: while the image's reference, the palette's number and the index stay,
// a call reads nothing but the brush, and an image already showing the colour is not written. An
// image destroyed since is left as it is all the same.
class PaletteBrush {
 public:
  // Nothing is painted without an image or with an empty palette.
  void Paint(const Ref<Image>& image, const Palette& palette, int32_t index);

 private:
  int32_t chosenBy_ = 0;
  RefId paintedRef_;
  uint64_t chosenFrom_ = 0;
  const Image* painted_ = nullptr;
  Color paintedColor_;
};

}  // namespace vantor
