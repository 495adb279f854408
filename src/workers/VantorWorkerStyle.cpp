#include "workers/VantorWorkerStyle.h"

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void VantorWorkerStyle::Start() {
  // Looks are not saved, so they come from the cosmetic generator.
  targetStyle = scene().platform().cosmeticRandom.Range(0, static_cast<int32_t>(styles.size()));
}

void VantorWorkerStyle::Update() {
  Image* body = myStyle.get();
  if (!body || styles.empty()) return;
  const int32_t count = static_cast<int32_t>(styles.size());
  int32_t index = targetStyle % count;
  if (index < 0) index += count;
  const Color& look = styles[static_cast<size_t>(index)];
  if (body == painted_ && look == paintedColor_) return;
  body->color = look;
  painted_ = body;
  paintedColor_ = look;
}

}  // namespace vantor
