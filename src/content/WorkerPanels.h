#pragma once
// The panels of workers and sites: the worker panel (left, below the HUD), the rest-area panel
// with its row of each housed worker (right, where the job-building panel stands: one building
// panel is open at a time), and the extension panel (bottom left) with its demolition dialog.

#include "platform/Scene.h"

namespace vantor {

void BuildWorkerPanels(Scene& scene, GameObject& interfaceRoot);

}  // namespace vantor
