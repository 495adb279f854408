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

  // The widgets of kind W on screen and in the rows the panels make from their templates.
  template <class W>
  std::vector<const W*> ShownAndRowWidgets(bool withHomelessRow) const {
    std::vector<const W*> out;
    for (const Widget* w : scene.ui().widgets())
      if (const auto* x = dynamic_cast<const W*>(w)) out.push_back(x);
    std::function<void(const GameObject*)> walk = [&](const GameObject* o) {
      if (!o) return;
      if (const W* x = const_cast<GameObject*>(o)->GetComponent<W>()) out.push_back(x);
      for (const GameObject* child : o->children()) walk(child);
    };
    walk(OrvUIRestArea::current->itemContent.get());
    walk(OrvUIBuildingJob::current->template_ItemWorkerReady.get());
    walk(OrvUIBuildingJob::current->template_ItemWorkerInJob.get());
    if (withHomelessRow) walk(colony.coordinateCenter->GetComponent<VantorBuildingCoordinateCenter>()->itemContent.get());
    return out;
  }

  // Runs `check(bridge, widget, caption)` on the caption of each widget shown by its term, in every
  // language, with the window's fonts; the number of captions it checked (returned true for).
  template <class W, class Check>
  int ForEachCaption(const std::vector<const W*>& widgets, Check check) const {
    ImGuiContext* context = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    int checked = 0;
    {
      WidgetBridge bridge;
      EXPECT_EQ(bridge.fontProblem(), "");
      const Localization& loc = platform.localization;
      for (const std::string& language : loc.languages()) {
        SCOPED_TRACE(language);
        for (const W* w : widgets) {
          if (w->termKey.empty()) continue;
          const std::string caption = loc.TextIn(w->termKey, language);
          if (!caption.empty() && check(bridge, *w, caption)) ++checked;
        }
      }
    }
    ImGui::DestroyContext(context);
    return checked;
  }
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
  const int checked =
      ForEachCaption(ShownAndRowWidgets<Button>(true), [](const WidgetBridge& bridge, const Button& b, const std::string& caption) {
        EXPECT_LE(bridge.TextWidth(caption, WidgetBridge::kCaptionSize) + 8, b.rect.width)
            << "\"" << caption << "\" (" << b.termKey << ") overflows its button, " << b.rect.width << " dp wide";
        return true;
      });
  EXPECT_GT(checked, 20);
}

// Every one-line caption of the panels and their rows (a label shown by its term, as tall as one
// line) fits its width in every language: a word that does not fit is broken onto a second line
// that the label has no room for.
TEST_F(ColonyWidgets, EveryOneLineCaptionFitsItsLabelInEveryLanguage) {
  const int checked =
      ForEachCaption(ShownAndRowWidgets<Label>(true), [](const WidgetBridge& bridge, const Label& l, const std::string& caption) {
        if (!l.args.empty() || l.rect.width <= 0 || l.rect.height >= 2 * l.fontSize) return false;
        if (caption.find('{') != std::string::npos) return false;
        EXPECT_LE(bridge.TextWidth(caption, l.fontSize), l.rect.width)
            << "\"" << caption << "\" (" << l.termKey << ") overflows its label, " << l.rect.width << " dp wide";
        return true;
      });
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace vantor::test
