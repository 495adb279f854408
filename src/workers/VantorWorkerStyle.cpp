#include "workers/VantorWorkerStyle.h"

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace vantor {

void VantorWorkerStyle::Start() {
  // Looks are not saved, so they come from the cosmetic generator.
  targetStyle = scene().platform().cosmeticRandom.Range(0, static_cast<int32_t>(styles.size()));
}

}  // namespace vantor
