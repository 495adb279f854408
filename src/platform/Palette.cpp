/*
 * Each assigned list draws its number from one shared counter, and the brush compares that number,
 * the image's id and the index before it resolves the image or picks a colour.
 */
#include "platform/Palette.h"

#include <atomic>

namespace vantor {

Palette& Palette::operator=(std::vector<Color> colours) {
  static std::atomic<uint64_t> given{0};
  colours_ = std::make_shared<const std::vector<Color>>(std::move(colours));
  number_ = given.fetch_add(1, std::memory_order_relaxed) + 1;
  return *this;
}

void PaletteBrush::Paint(const Ref<Image>& image, const Palette& palette, int32_t index) {
  if (image.id() == paintedRef_ && palette.number() == chosenFrom_ && index == chosenBy_) return;
  Image* target = image.get();
  // Leaves before anything is remembered, so a call that could not paint never counts as done.
  if (!target || palette.empty()) return;
  const int32_t count = static_cast<int32_t>(palette.size());
  // The remainder keeps the index's sign: with 5 colours, -1 stays -1 and becomes 4 below.
  int32_t at = index % count;
  if (at < 0) at += count;
  const Color& colour = palette[static_cast<size_t>(at)];
  chosenBy_ = index;
  chosenFrom_ = palette.number();
  paintedRef_ = image.id();
  if (target == painted_ && colour == paintedColor_) return;
  target->color = colour;
  painted_ = target;
  paintedColor_ = colour;
}

}  // namespace vantor
