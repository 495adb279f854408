#pragma once
// Names floating over world objects, drawn as text over the scene and behind the interface (its
// widgets and ImGui's windows). Call between GameWindow::BeginFrame and EndFrame.

#include "desktop/RenderPrep.h"

namespace vantor {

// `pixelsPerDp`: the interface's scale (label sizes are in dp). `scaleX`, `scaleY`: drawable pixels
// per window coordinate (ImGui draws in window coordinates).
void DrawWorldLabels(const RenderFrame& frame, float pixelsPerDp, float scaleX, float scaleY);

}  // namespace vantor
