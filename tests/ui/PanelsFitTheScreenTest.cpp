// Every panel of the colony lies inside the screen it opens on, whatever that screen's size: the
// panels are laid out in dp at the scale the screen is drawn at, so a wide phone screen, a 4:3
// window and 4K see the same panels as 1280 × 720 does, none of them running off an edge.

#include <string>
#include <utility>
#include <vector>

#include "ui/SettingsFixture.h"
#include "ui/UIBuilding.h"
#include "engagement/OrvDailyRewards.h"
#include "engagement/VantorTutorial.h"

namespace vantor {
namespace {

// A window's size in pixels and the player's interface scale.
struct ScreenCase {
  int width, height;
  float interfaceScale;
  std::string Name() const {
    return std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(interfaceScale);
  }
};

class PanelsFit : public SettingsScene {
 protected:
  // Every panel of the close-all, and the dialogs that open by themselves (the tutorial's, with
  // its opening page, and the daily reward's), with its path for the messages.
  std::vector<std::pair<std::string, GameObject*>> Panels() const {
    std::vector<std::pair<std::string, GameObject*>> out;
    std::vector<GameObject*> all;
    for (const Ref<GameObject>& p : UIBuilding::current->containersUI)
      if (p) all.push_back(p.get());
    all.push_back(VantorTutorial::current->containerTutorial.get());
    all.push_back(OrvDailyRewards::current->dialogDailyReward.get());
    for (GameObject* p : all) out.emplace_back((p->parent() ? p->parent()->name() + "/" : std::string()) + p->name(), p);
    return out;
  }

  // What the player sees of a panel must lie on the screen below the HUD's strip: the panel, and
  // every part of it that no scrolling list holds (a list's rows scroll into its view).
  void ExpectOnScreenBelowTheHud(const std::string& name, GameObject& panel, Vec2 screen, float hudBottom) {
    const Rect r = panel.GetComponent<Widget>()->ScreenRect();
    EXPECT_GE(r.x, -0.5f) << name << " runs off the left edge";
    EXPECT_GE(r.y, hudBottom - 0.5f) << name << " lies over the HUD";
    EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name << " runs off the right edge";
    EXPECT_LE(r.y + r.height, screen.y + 0.5f) << name << " runs off the bottom";
    ExpectPartsInside(name, panel, r);
  }
  void ExpectPartsInside(const std::string& name, GameObject& o, Rect panel) {
    for (GameObject* child : o.children()) {
      if (!child->activeSelf()) continue;
      if (const Widget* w = child->GetComponent<Widget>(); w && w->rect.width > 0) {
        const Rect r = w->ScreenRect();
        const std::string part = name + "/" + child->name();
        EXPECT_GE(r.x, panel.x - 0.5f) << part << " sticks out on the left";
        EXPECT_GE(r.y, panel.y - 0.5f) << part << " sticks out at the top";
        EXPECT_LE(r.x + r.width, panel.x + panel.width + 0.5f) << part << " sticks out on the right";
        EXPECT_LE(r.y + r.height, panel.y + panel.height + 0.5f) << part << " sticks out at the bottom";
      }
      // A scrolling list's rows are cut to its view; a fitted one's belong to the rows around it.
      if (const auto* list = child->GetComponent<ListContainer>(); list && !list->fitContent) continue;
      ExpectPartsInside(name, *child, panel);
    }
  }
};

TEST_F(PanelsFit, EveryPanelLiesInsideTheScreenAtEverySize) {
  for (const ScreenCase& c : {ScreenCase{1280, 720, 1}, {2400, 1080, 1}, {1600, 1200, 1}, {3840, 2160, 1},
                              {1024, 768, 1}, {1920, 1080, 1.25f}, {1280, 720, 0.75f}, {1280, 720, 2}}) {
    SCOPED_TRACE(c.Name());
    platform.screen = {c.width, c.height};
    platform.interfaceScale = c.interfaceScale;
    Open();
    // As the window's front end draws it, every frame.
    scene->ui().SetScale(UiSystem::FitScale(c.width, c.height), c.interfaceScale);
    const Vec2 screen = scene->ui().ScreenSize(platform.screen);
    std::vector<GameObject*> panels;
    for (const Ref<GameObject>& p : UIBuilding::current->containersUI)
      if (p) panels.push_back(p.get());
    ASSERT_GE(panels.size(), 6u);
    for (GameObject* panel : panels) {
      const std::string name = (panel->parent() ? panel->parent()->name() + "/" : std::string()) + panel->name();
      const Widget* w = panel->GetComponent<Widget>();
      ASSERT_NE(w, nullptr) << name;
      const Rect r = w->ScreenRect();
      EXPECT_GE(r.x, -0.5f) << name << " runs off the left edge";
      EXPECT_GE(r.y, -0.5f) << name << " runs off the top";
      EXPECT_LE(r.x + r.width, screen.x + 0.5f) << name << " runs off the right edge";
      EXPECT_LE(r.y + r.height, screen.y + 0.5f) << name << " runs off the bottom";
    }
  }
}

// A window resized while the colony runs, or an interface scale changed, lays the panels out again
// from the new screen: nothing keeps the layout of the screen the colony opened on.
TEST_F(PanelsFit, APanelFollowsALiveResizeAndTheInterfaceScale) {
  platform.screen = {1280, 720};
  Open();
  for (const ScreenCase& c : {ScreenCase{1280, 720, 1}, {1280, 720, 1.5f}, {1280, 720, 2}, {1280, 720, 0.75f},
                              {1920, 1080, 1.5f}, {800, 600, 1}, {2400, 1080, 2}, {1280, 720, 1}}) {
    SCOPED_TRACE(c.Name());
    platform.screen = {c.width, c.height};
    scene->ui().SetScale(UiSystem::FitScale(c.width, c.height), c.interfaceScale);
    Frames(1);
    const Vec2 screen = scene->ui().ScreenSize(platform.screen);
    const GameObject& hud = *colony.settings->parent()->FindChild("HUD");
    const Rect strip = hud.GetComponent<Widget>()->ScreenRect();
    EXPECT_FLOAT_EQ(strip.width, screen.x) << "the HUD's strip spans the screen";
    // No button of the strip lies over one of its sentences, nor runs off the screen.
    for (GameObject* child : hud.children()) {
      const Button* b = child->GetComponent<Button>();
      if (!b || !child->activeSelf()) continue;
      const Rect r = b->ScreenRect();
      EXPECT_GE(r.x, -0.5f) << child->name();
      EXPECT_LE(r.y + r.height, strip.y + strip.height + 0.5f) << child->name() << " hangs below the strip";
      for (const char* sentence : {"storage", "workers"}) {
        const Rect t = hud.FindChild(sentence)->GetComponent<Widget>()->ScreenRect();
        const bool apart = r.x >= t.x + t.width || t.x >= r.x + r.width || r.y >= t.y + t.height || t.y >= r.y + r.height;
        EXPECT_TRUE(apart) << child->name() << " lies over the " << sentence << " sentence";
      }
    }
    const Rect toasts = scene->Find("Toasts")->GetComponent<Widget>()->ScreenRect();
    EXPECT_GE(toasts.x, 0);
    EXPECT_LE(toasts.x + toasts.width, screen.x) << "toasts run off the screen";
    for (auto& [name, panel] : Panels()) {
      panel->SetActive(true);
      scene->ui().LayoutLists();  // as the window does before it draws
      ExpectOnScreenBelowTheHud(name, *panel, screen, strip.y + strip.height);
      panel->SetActive(false);
    }
  }
}

// With the interface hidden, the one button that brings it back is never under a panel.
TEST_F(PanelsFit, NoPanelCoversTheButtonThatBringsTheInterfaceBack) {
  platform.screen = {1280, 720};
  Open();
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    scene->ui().SetScale(1, scale);
    Frames(1);
    Settings().ToogleUI();
    Frames(1);
    const Rect back = Settings().button_showUI->GetComponent<Widget>()->ScreenRect();
    for (auto& [name, panel] : Panels()) {
      panel->SetActive(true);
      scene->ui().LayoutLists();
      const Rect r = panel->GetComponent<Widget>()->ScreenRect();
      const bool apart = r.x >= back.x + back.width || back.x >= r.x + r.width || r.y >= back.y + back.height ||
                         back.y >= r.y + r.height;
      EXPECT_TRUE(apart) << name << " covers the button";
      panel->SetActive(false);
    }
    Settings().ToogleUI();
  }
}

// The settings' two columns stand side by side where they fit and one above the other where they
// do not; the body scrolls then, and every control can be scrolled into view.
TEST_F(PanelsFit, TheSettingsColumnsStackOnANarrowScreenAndScroll) {
  platform.screen = {1280, 720};
  Open();
  GameObject& panel = *Settings().containerUI;
  GameObject& body = *panel.FindChild("body");
  auto& list = *body.GetComponent<ListContainer>();
  for (float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    scene->ui().SetScale(1, scale);
    Settings().ShowUI();
    Frames(1);
    scene->ui().LayoutLists();
    const Rect left = body.FindChild("left column")->GetComponent<Widget>()->ScreenRect();
    const Rect right = body.FindChild("right column")->GetComponent<Widget>()->ScreenRect();
    const bool sideBySide = right.y == left.y && right.x >= left.x + left.width;
    const bool stacked = right.x == left.x && right.y >= left.y + left.height;
    EXPECT_TRUE(scale < 2 ? sideBySide : stacked);
    EXPECT_EQ(list.MaxScroll() > 0, scale > 1.2f) << "the body scrolls only when the columns need more height";
    // Scrolled to its end, the last control of the right column lies in the body's view.
    list.SetScrollOffset(list.MaxScroll());
    scene->ui().LayoutLists();
    const Rect view = body.GetComponent<Widget>()->ScreenRect();
    const Rect copy = body.FindChild("right column/copy id")->GetComponent<Widget>()->ScreenRect();
    EXPECT_LE(copy.y + copy.height, view.y + view.height + 0.5f);
    EXPECT_GE(copy.y, view.y - 0.5f);
    list.SetScrollOffset(0);
    Settings().HiddenUI();
  }
}

}  // namespace
}  // namespace vantor
