// The widget bridge, drawn into an ImGui context with no window or renderer behind it: what it
// draws, which presses reach which widget, and where the pointer counts as over the interface.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>
#include <vector>

#include "desktop/WidgetBridge.h"
#include "desktop/WorldLabels.h"
#include "platform/EngineTestFixture.h"
#include "platform/Localization.h"
#include "platform/Ui.h"
#include "platform/UiEventLog.h"

namespace vantor::test {
namespace {

class BridgeTest : public EngineTest {
 protected:
  // One ImGui context and font atlas for the suite: building the atlas is the slow part.
  static void SetUpTestSuite() {
    context_ = ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no window settings file left behind
    bridge_ = new WidgetBridge();
  }
  static void TearDownTestSuite() {
    delete bridge_;
    ImGui::DestroyContext(context_);
  }
  void SetUp() override {
    ASSERT_EQ(bridge->fontProblem(), "") << "fonts-dejavu-core is in the build's package list";
    Screen(1280, 720, 1);
    calls = &scene->CreateObject("calls").AddComponent<EventLog>();
  }
  void TearDown() override {
    // The next test's scene starts with the pointer up and away.
    Frame({-1000, -1000}, false);
  }
  void Screen(int width, int height, float scale) {
    platform.screen = {width, height};
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    bridge->SetScale(scale, 1);
  }
  // One front-end frame with the pointer at `at` (pixels); `window` also opens an ImGui window of
  // the front end's own there.
  void Frame(Vec2 at, bool down, float wheel = 0, Rect window = {}) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60;
    io.MousePos = ImVec2(at.x, at.y);
    io.MouseDown[0] = down;
    io.MouseWheel = wheel;
    ImGui::NewFrame();
    if (window.width > 0) {
      ImGui::SetNextWindowPos(ImVec2(window.x, window.y));
      ImGui::SetNextWindowSize(ImVec2(window.width, window.height));
      ImGui::Begin("front end window");
      ImGui::TextUnformatted("debug");
      ImGui::End();
    }
    bridge->Draw(*scene);
    ImGui::Render();
  }
  int DrawnVertices() const {
    const ImDrawList* list = ImGui::GetForegroundDrawList();
    return list->VtxBuffer.Size;
  }
  Button& AddButton(GameObject* parent, Rect rect) {
    Button& b = LoggedButton(scene->CreateObject("button", parent), *calls);
    b.rect = rect;
    return b;
  }

  static inline ImGuiContext* context_ = nullptr;
  static inline WidgetBridge* bridge_ = nullptr;
  WidgetBridge* bridge = bridge_;
  EventLog* calls = nullptr;
};

TEST_F(BridgeTest, PressesBecomeButtonEvents) {
  AddButton(nullptr, {100, 100, 200, 60});
  struct Step {
    Vec2 at;
    bool down;
    std::vector<std::string> heard;  // since the step before
  } steps[] = {
      {{150, 120}, false, {}},                 // hovering
      {{150, 120}, true, {"press"}},           //
      {{160, 130}, true, {}},                  // held
      {{160, 130}, false, {"release", "click"}},
      {{150, 120}, true, {"press"}},           // press again, then slide off
      {{500, 400}, true, {"leave"}},
      {{500, 400}, false, {"release"}},        // let go off the button: no click
      {{500, 400}, true, {}},                  // a press off the button is not its press
      {{150, 120}, false, {}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    Frame(steps[i].at, steps[i].down);
    EXPECT_EQ(calls->events, steps[i].heard) << "step " << i;
    calls->events.clear();
  }
}

TEST_F(BridgeTest, TheTopmostWidgetTakesThePress) {
  AddButton(nullptr, {100, 100, 200, 60});
  GameObject& cover = scene->CreateObject("cover");
  cover.AddComponent<Panel>().rect = {0, 0, 400, 400};  // created later: drawn over the button
  Frame({150, 120}, false);
  Frame({150, 120}, true);
  Frame({150, 120}, false);
  EXPECT_TRUE(calls->events.empty());
  cover.SetActive(false);
  Frame({150, 120}, true);
  Frame({150, 120}, false);
  EXPECT_EQ(calls->events, (std::vector<std::string>{"press", "release", "click"}));
}

TEST_F(BridgeTest, DragsMoveSlidersAndScrollLists) {
  Slider& slider = scene->CreateObject("slider").AddComponent<Slider>();
  slider.rect = {100, 500, 400, 40};
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.onValueChanged.Bind(*calls, &EventLog::Value);
  Frame({100, 520}, false);
  Frame({100, 520}, true);
  Frame({300, 520}, true);
  Frame({900, 520}, true);  // past the end: clamped
  Frame({900, 520}, false);
  EXPECT_EQ(calls->events, (std::vector<std::string>{"value 5", "value 10"}));
  calls->events.clear();

  GameObject& view = scene->CreateObject("list");
  view.AddComponent<Panel>().rect = {700, 100, 300, 200};
  auto& list = view.AddComponent<ListContainer>();
  for (int i = 0; i < 10; ++i) AddButton(&view, {0, 0, 300, 50});
  Frame({800, 200}, false, -1);  // a wheel notch down, hovering row 2
  EXPECT_EQ(list.scrollOffset(), 48);
  // A press on a row that turns into a drag scrolls the list and is no click.
  Frame({800, 250}, true);
  Frame({800, 200}, true);
  Frame({800, 150}, true);
  Frame({800, 150}, false);
  EXPECT_EQ(list.scrollOffset(), 148);
  // Row 2 hears the pointer go to row 3, row 3 its press and then the drag take it away.
  EXPECT_EQ(calls->events, (std::vector<std::string>{"leave", "press", "leave", "release"}));
}

TEST_F(BridgeTest, DrawsOnlyActiveWidgetsWithTranslatedTexts) {
  Localization& loc = platform.localization;
  loc.SetLanguages({"English (United States)", "Indonesian"});
  loc.SetTerm("hud.storage", {"Storage {[current_storage]}/{[max_storage]}", "Gudang {[current_storage]}/{[max_storage]}"});
  loc.SetGlobalParameter("current_storage", "12");
  loc.SetGlobalParameter("max_storage", "340");
  GameObject& hud = scene->CreateObject("hud");
  hud.AddComponent<Panel>().background.a = 0;  // an empty rect: draws nothing itself
  Label& label = scene->CreateObject("storage", &hud).AddComponent<Label>();
  label.rect = {10, 10, 400, 30};
  label.termKey = "hud.storage";

  // Each glyph drawn is one quad of four vertices; blanks draw none.
  auto quads = [](const std::string& text) {
    int n = 0;
    for (char c : text) n += c != ' ';
    return 4 * n;
  };
  Frame({-1000, -1000}, false);
  EXPECT_EQ(DrawnVertices(), quads("Storage 12/340")) << "the translation, not the key";
  ASSERT_TRUE(loc.SetCurrentLanguage("Indonesian"));
  Frame({-1000, -1000}, false);
  EXPECT_EQ(DrawnVertices(), quads("Gudang 12/340")) << "translated at draw time";
  hud.SetActive(false);
  Frame({-1000, -1000}, false);
  EXPECT_EQ(DrawnVertices(), 0);
}

struct WindowCase {
  const char* name;
  int width, height;
};

class BridgeScales : public BridgeTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(BridgeScales, PointerOverCoversWidgetsAndImGuiWindows) {
  const WindowCase& c = GetParam();
  float scale = UiSystem::FitScale(c.width, c.height);
  Screen(c.width, c.height, scale);
  GameObject& dialog = scene->CreateObject("dialog");
  auto& panel = dialog.AddComponent<Panel>();
  panel.rect = {0, 0, 440, 300};
  panel.anchor = panel.pivot = {0.5f, 0.5f};
  Button& close = AddButton(&dialog, {-28, 4, 24, 20});  // smaller than a finger: drawn larger
  close.anchor = {1, 0};
  GameObject& closed = scene->CreateObject("closed");
  closed.AddComponent<Panel>().rect = {0, 0, 100, 100};
  closed.SetActive(false);

  Rect window{static_cast<float>(c.width) - 300 * scale, 20 * scale, 250 * scale, 120 * scale};
  Frame({-1000, -1000}, false, 0, window);
  Vec2 middle{c.width * 0.5f, c.height * 0.5f};
  struct Probe {
    const char* where;
    Vec2 at;
    bool over;
  } probes[] = {
      {"dialog", middle, true},
      {"dialog's edge", {middle.x + 219 * scale, middle.y}, true},
      {"beside the dialog", {middle.x + 221 * scale, middle.y}, false},
      {"closed panel", {50 * scale, 50 * scale}, false},
      {"front end window", {window.x + 10, window.y + 10}, true},
      {"beside the window", {window.x - 10, window.y + 10}, false},
  };
  for (const Probe& p : probes) EXPECT_EQ(bridge->PointerOverInterface(p.at), p.over) << p.where;

  // The close button takes a finger's press 48 dp tall, more than its own 20.
  Rect touch = close.TouchRect();
  ASSERT_GE(touch.height, Button::kMinTouchSize);
  Vec2 edge{(touch.x + touch.width * 0.5f) * scale, (touch.y + 1) * scale};
  EXPECT_LT(touch.y + 1, close.ScreenRect().y);
  Frame(edge, true, 0, window);
  Frame(edge, false, 0, window);
  EXPECT_EQ(calls->events, (std::vector<std::string>{"press", "release", "click"}));
  EXPECT_TRUE(bridge->PointerOverInterface(edge));

  // A press on the front end's window reaches no widget beneath it.
  calls->events.clear();
  Vec2 onWindow{window.x + 20, window.y + 40};
  panel.rect = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};  // reaches under the window
  panel.anchor = panel.pivot = {};
  close.rect = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
  close.anchor = {};
  Frame(onWindow, false, 0, window);
  calls->events.clear();  // the pointer left the close button's corner for the window
  Frame(onWindow, true, 0, window);
  Frame(onWindow, false, 0, window);
  EXPECT_TRUE(ImGui::GetIO().WantCaptureMouse);
  EXPECT_TRUE(bridge->PointerOverInterface());
  EXPECT_TRUE(calls->events.empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, BridgeScales,
                         ::testing::Values(WindowCase{"Desktop1280x720", 1280, 720},
                                           WindowCase{"Phone2400x1080", 2400, 1080},
                                           WindowCase{"UltraHd3840x2160", 3840, 2160}),
                         ByName());

}  // namespace
}  // namespace vantor::test

namespace vantor::test {
namespace {

// A button scrolled wholly out of its list draws nothing: neither its face nor its caption, which
// would otherwise sit squeezed at the list's edge over the rows still in view.
TEST_F(BridgeTest, AButtonScrolledOutOfItsListDrawsNothing) {
  // What one button in full view draws.
  Button& lone = AddButton(nullptr, {700, 100, 300, 100});
  lone.text = "Dismiss";
  Frame({-1000, -1000}, false);
  const int one = DrawnVertices();
  ASSERT_GT(one, 0);
  lone.gameObject().SetActive(false);

  // Three such rows in a list one row high, scrolled to show the second alone.
  GameObject& view = scene->CreateObject("list");
  Panel& frame = view.AddComponent<Panel>();
  frame.rect = {700, 100, 300, 100};
  frame.background.a = 0;
  auto& list = view.AddComponent<ListContainer>();
  list.spacing = 10;
  for (int i = 0; i < 3; ++i) AddButton(&view, {0, 0, 300, 100}).text = "Dismiss";
  Frame({-1000, -1000}, false);
  list.SetScrollOffset(110);
  ASSERT_FLOAT_EQ(list.scrollOffset(), 110);
  Frame({-1000, -1000}, false);
  EXPECT_EQ(DrawnVertices(), one) << "the rows scrolled out still draw something";
}

// A plot's lines run through its values from the right edge back, one slot apart, and stay inside
// its box whatever the values: one far above the top is drawn on the top edge.
TEST_F(BridgeTest, APlotDrawsItsLinesInsideItsBox) {
  GameObject& o = scene->CreateObject("plot");
  Plot& plot = o.AddComponent<Plot>();
  plot.rect = {100, 100, 200, 100};
  plot.slots = 5;  // 50 px apart
  plot.lowest = 0;
  plot.highest = 10;
  plot.series = {{Color{0, 1, 0, 1}, {0, 10, 2.5f}}, {Color{1, 0, 0, 1}, {500}}};
  Frame({-1000, -1000}, false);
  const ImDrawList* list = ImGui::GetForegroundDrawList();
  auto near = [&](float x, float y) {
    for (const ImDrawVert& v : list->VtxBuffer)
      if (std::abs(v.pos.x - x) < 3 && std::abs(v.pos.y - y) < 3) return true;
    return false;
  };
  for (const ImDrawVert& v : list->VtxBuffer) {
    EXPECT_GE(v.pos.x, 97);
    EXPECT_LE(v.pos.x, 303);
    EXPECT_GE(v.pos.y, 97);
    EXPECT_LE(v.pos.y, 203);
  }
  // 0, 10, 2.5 in the last three slots (x 200, 250, 300); the lone 500 on the top edge at the right.
  EXPECT_TRUE(near(200, 200));
  EXPECT_TRUE(near(250, 100));
  EXPECT_TRUE(near(300, 175));
  EXPECT_TRUE(near(300, 100));
  EXPECT_FALSE(near(150, 175)) << "nothing drawn in the slots with no value yet";
}

// A name floating over a worker that stands behind a panel is drawn under the panel, not over it:
// ImGui draws the lists in the order of its draw data, the names' list before the widgets' one.
TEST_F(BridgeTest, FloatingNamesLieUnderThePanels) {
  GameObject& panel = scene->CreateObject("panel");
  panel.AddComponent<Panel>().rect = {100, 100, 400, 300};
  RenderFrame frame;
  WorldLabel name;
  name.screen = {300, 250};
  name.text = "Gerald";
  frame.labels.push_back(name);

  ImGuiIO& io = ImGui::GetIO();
  io.DeltaTime = 1.0f / 60;
  io.MousePos = ImVec2(-1000, -1000);
  ImGui::NewFrame();
  bridge->Draw(*scene);
  DrawWorldLabels(frame, 1, 1, 1);
  ImGui::Render();
  const ImDrawData* data = ImGui::GetDrawData();
  ASSERT_NE(data, nullptr);
  int names = -1, panels = -1;
  for (int i = 0; i < data->CmdListsCount; ++i) {
    const ImDrawList* list = data->CmdLists[i];
    if (list == ImGui::GetBackgroundDrawList() && list->VtxBuffer.Size > 0) names = i;
    if (list == ImGui::GetForegroundDrawList() && list->VtxBuffer.Size > 0) panels = i;
  }
  ASSERT_GE(names, 0) << "the name is drawn";
  ASSERT_GE(panels, 0) << "the panel is drawn";
  EXPECT_LT(names, panels) << "the name is drawn over the panel";
}

}  // namespace
}  // namespace vantor::test
