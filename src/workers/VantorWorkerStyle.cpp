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
  // Same body, same list, same choice: the look painted last is the look. (A body destroyed since
  // would be left as it is all the same.)
  if (myStyle.id() == paintedRef_ && styles.number() == chosenFrom_ && targetStyle == chosenBy_) return;
  Image* body = myStyle.get();
  if (!body || styles.empty()) return;
  const int32_t count = static_cast<int32_t>(styles.size());
  int32_t index = targetStyle % count;
  if (index < 0) index += count;
  const Color& look = styles[static_cast<size_t>(index)];
  chosenBy_ = targetStyle;
  chosenFrom_ = styles.number();
  paintedRef_ = myStyle.id();
  if (body == painted_ && look == paintedColor_) return;
  body->color = look;
  painted_ = body;
  paintedColor_ = look;
}

}  // namespace vantor
