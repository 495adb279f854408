// Every panel of the colony lies inside the screen it opens on, whatever that screen's size: the
// panels are laid out in dp at the scale the screen is drawn at, so a wide phone screen, a 4:3
// window and 4K see the same panels as 1280 × 720 does, none of them running off an edge.

#include <string>
#include <vector>

#include "ui/SettingsFixture.h"
#include "ui/UIBuilding.h"

namespace vantor {
namespace {

class PanelsFit : public SettingsScene {};

TEST_F(PanelsFit, EveryPanelLiesInsideTheScreenAtEverySize) {
  struct Case {
    int width, height;
    float interfaceScale;
  };
  for (const Case& c : {Case{1280, 720, 1}, Case{2400, 1080, 1}, Case{1600, 1200, 1}, Case{3840, 2160, 1},
                        Case{1024, 768, 1}, Case{1920, 1080, 1.25f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.interfaceScale));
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

}  // namespace
}  // namespace vantor
