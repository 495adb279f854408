#pragma once
// The class panel: grade, class points, the next grade's unlocks and the class tasks.

#include "platform/Scene.h"

namespace vantor {

class VantorClassHub;

// Builds the panel and its row templates under the interface root; the HUD's button opens it.
VantorClassHub& BuildClassPanel(Scene& scene, GameObject& interfaceRoot);

}  // namespace vantor
