#include "workers/VantorWorkerStyle.h"

#include <atomic>
#include <utility>

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

WorkerPalette& WorkerPalette::operator=(std::vector<Color> looks) {
  static std::atomic<uint64_t> given{0};
  looks_ = std::make_shared<const std::vector<Color>>(std::move(looks));
  number_ = given.fetch_add(1, std::memory_order_relaxed) + 1;
  return *this;
}

void VantorWorkerStyle::Start() {
  // Looks are not saved, so they come from the cosmetic generator.
  targetStyle = scene().platform().cosmeticRandom.Range(0, static_cast<int32_t>(styles.size()));
}

void VantorWorkerStyle::Update() {
  Image* body = myStyle.get();
  if (!body) return;
  // Same body, same list, same choice: the look painted last is the look.
  if (body == painted_ && styles.number() == chosenFrom_ && targetStyle == chosenBy_) return;
  if (styles.empty()) return;
  const int32_t count = static_cast<int32_t>(styles.size());
  int32_t index = targetStyle % count;
  if (index < 0) index += count;
  const Color& look = styles[static_cast<size_t>(index)];
  chosenFrom_ = styles.number();
  chosenBy_ = targetStyle;
  if (body == painted_ && look == paintedColor_) return;
  body->color = look;
  painted_ = body;
  paintedColor_ = look;
}

}  // namespace vantor
