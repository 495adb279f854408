// The colony's own panels as the window shows them: every text that names a term has one, none
// carries a term key as a literal, and the bridge draws the whole colony's tree.

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "desktop/WidgetBridge.h"
#include "ui/OrvUIBuildingJob.h"
#include "ui/OrvUIRestArea.h"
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

// Every button's caption fits its button in every language, so that no word runs past its edge
// or onto the next button (Indonesian words run longer than English ones).
TEST_F(ColonyWidgets, EveryButtonCaptionFitsItsButtonInEveryLanguage) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  {
    WidgetBridge bridge;
    ASSERT_EQ(bridge.fontProblem(), "");
    const Localization& loc = platform.localization;
    // The buttons on screen and those of the rows the panels make from their templates.
    std::vector<const Button*> buttons;
    for (const Widget* w : scene.ui().widgets())
      if (const auto* b = dynamic_cast<const Button*>(w)) buttons.push_back(b);
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
      if (!o) return;
      if (const Button* b = const_cast<GameObject*>(o)->GetComponent<Button>()) buttons.push_back(b);
      for (const GameObject* child : o->children()) walk(child);
    };
    walk(OrvUIRestArea::current->itemContent.get());
    walk(OrvUIBuildingJob::current->template_ItemWorkerReady.get());
    walk(OrvUIBuildingJob::current->template_ItemWorkerInJob.get());
    walk(colony.coordinateCenter->GetComponent<VantorBuildingCoordinateCenter>()->itemContent.get());
    int checked = 0;
    for (const std::string& language : loc.languages()) {
      SCOPED_TRACE(language);
      for (const Button* b : buttons) {
        if (b->termKey.empty()) continue;
        const std::string caption = loc.TextIn(b->termKey, language);
        if (caption.empty()) continue;
        ++checked;
        EXPECT_LE(bridge.TextWidth(caption, WidgetBridge::kCaptionSize) + 8, b->rect.width)
            << "\"" << caption << "\" (" << b->termKey << ") overflows its button, " << b->rect.width << " dp wide";
      }
    }
    EXPECT_GT(checked, 20);
  }
  ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace vantor::test
