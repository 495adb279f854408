// The colony's own panels as the window shows them: every text that names a term has one, none
// carries a term key as a literal, and the bridge draws the whole colony's tree.

#include <gtest/gtest.h>
#include <imgui.h>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "desktop/WidgetBridge.h"
#include "platform/Localization.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

class ColonyWidgets : public ::testing::Test, public ColonyFixture {
 protected:
  void TearDown() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }
};

TEST_F(ColonyWidgets, TextsNameTermsThatExistAndNeverShowAKey) {
  const Localization& loc = platform.localization;
  int keyed = 0;
  for (const Widget* w : scene.ui().widgets()) {
    const std::string where = w->gameObject().name();
    auto check = [&](const std::string& literal, const std::string& key) {
      EXPECT_FALSE(!literal.empty() && key.empty() && loc.HasTerm(literal))
          << where << " shows the term key \"" << literal << "\" as its text";
      if (key.empty()) return;
      ++keyed;
      EXPECT_TRUE(loc.HasTerm(key)) << where << " names the unknown term \"" << key << "\"";
    };
    if (auto* l = dynamic_cast<const Label*>(w)) check(l->text, l->termKey);
    if (auto* b = dynamic_cast<const Button*>(w)) check(b->text, b->termKey);
    if (auto* p = dynamic_cast<const Panel*>(w)) check(p->title, p->titleKey);
  }
  EXPECT_GT(keyed, 0);
}

TEST_F(ColonyWidgets, TheBridgeDrawsTheColonyAndItsOpenPanel) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // no window settings file left behind
  {
    WidgetBridge bridge;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(platform.screen.width), static_cast<float>(platform.screen.height));
    auto* center = colony.coordinateCenter->GetComponent<VantorBuildingCoordinateCenter>();
    ASSERT_NE(center, nullptr);
    center->ShowUI();
    scene.Frame(kStep);
    Rect panel = scene.ui().ToPixels(center->containerUI->GetComponent<Panel>()->ScreenRect());
    io.DeltaTime = 1.0f / 60;
    io.MousePos = ImVec2(panel.x + panel.width * 0.5f, panel.y + 10);
    ImGui::NewFrame();
    bridge.Draw(scene);
    ImGui::Render();
    EXPECT_GT(ImGui::GetForegroundDrawList()->VtxBuffer.Size, 0);
    EXPECT_TRUE(bridge.PointerOverInterface());
    EXPECT_FALSE(bridge.PointerOverInterface({panel.x - 5, panel.y - 5}));
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace vantor::test
