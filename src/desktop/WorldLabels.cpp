/*
 * Centres each of the frame's labels on its screen point and adds it to ImGui's background list,
 * turning drawable pixels into window coordinates.
 */
#include "desktop/WorldLabels.h"

#include <imgui.h>

namespace vantor {

void DrawWorldLabels(const RenderFrame& frame, float pixelsPerDp, float scaleX, float scaleY) {
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  ImFont* font = ImGui::GetFont();
  for (const WorldLabel& l : frame.labels) {
    const char* begin = l.text.data();
    const char* end = begin + l.text.size();
    // At 2 pixels per dp and a `scaleY` of 2, a 16 dp label is 32 drawable pixels, so 16 window
    // units.
    const float size = l.fontSize * pixelsPerDp / scaleY;
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, begin, end);
    // Centred on the object's place, a little shadow for reading it over bright ground.
    const ImVec2 at(l.screen.x / scaleX - extent.x * 0.5f, l.screen.y / scaleY - extent.y * 0.5f);
    list->AddText(font, size, ImVec2(at.x + 1, at.y + 1), IM_COL32(0, 0, 0, 160), begin, end);
    list->AddText(font, size, at, ImGui::ColorConvertFloat4ToU32(ImVec4(l.color.r, l.color.g, l.color.b, l.color.a)),
                  begin, end);
  }
}

}  // namespace vantor
