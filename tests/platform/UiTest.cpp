// Interface widgets: the pointer-over test, operations bound to buttons and sliders, the
// pointer events of buttons, list layout and scrolling, translated texts and the interface scale.

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/EngineTestFixture.h"
#include "platform/UiEventLog.h"
#include "platform/Localization.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

class Counter : public ComponentOf<Counter> {
 public:
  int clicks = 0;
  // Starts at a value the slider test never sets, so -1 means that nobody called Set.
  float last = -1;
  void Add() { ++clicks; }
  void Set(float v) { last = v; }
};

struct PointCase {
  const char* name;
  Vec2 at;
  bool over;
};

class PointerOverUi : public EngineTest, public ::testing::WithParamInterface<PointCase> {
 protected:
  void SetUp() override {
    GameObject& panel = scene->CreateObject("panel");
    // Covers x from 100 to 300 and y from 100 to 200 on the screen.
    panel.AddComponent<Panel>().rect = {100, 100, 200, 100};
    // Children are placed relative to the panel.
    GameObject& button = scene->CreateObject("button", &panel);
    // On the screen this is x from 280 to 340 and y from 110 to 130. The point (320, 115)
    // therefore hits the button alone, while (190, 20) would hit it only if its rect were wrongly
    // read as screen coordinates.
    button.AddComponent<Button>().rect = {180, 10, 60, 20};  // reaches out of the panel
    GameObject& caption = scene->CreateObject("caption");
    caption.AddComponent<Label>().rect = {400, 400, 100, 30};  // text does not catch the pointer
    GameObject& closed = scene->CreateObject("closed");
    closed.AddComponent<Panel>().rect = {600, 0, 100, 100};
    // The point (650, 50) lies inside this panel and must still miss, because the object is
    // inactive.
    closed.SetActive(false);
  }
};

TEST_P(PointerOverUi, CountsOnlyActiveRaycastTargets) {
  EXPECT_EQ(scene->ui().IsPointerOverUi(GetParam().at), GetParam().over);
}

// A rect includes its left and top edge but not its right one: the panel ends at 100 + 200 = 300,
// so x = 300 is already outside.
INSTANTIATE_TEST_SUITE_P(Points, PointerOverUi,
                         ::testing::Values(PointCase{"InsidePanel", {110, 110}, true},
                                           PointCase{"ButtonOutOfPanel", {320, 115}, true},
                                           PointCase{"ButtonIfPlacedOnScreen", {190, 20}, false},
                                           PointCase{"PanelRightEdgeExcluded", {300, 150}, false},
                                           PointCase{"OnLabel", {420, 410}, false},
                                           PointCase{"OnClosedPanel", {650, 50}, false},
                                           PointCase{"Nowhere", {5, 5}, false}),
                         ByName());

// Instantiate redirects a binding whose target lies inside the template to the matching component
// of the copy, and leaves a binding to an outside target alone. Without this, every dialog would
// call into the template.
TEST_F(EngineTest, BindingsOnATemplateCallTheCopysTarget) {
  GameObject& hud = scene->CreateObject("hud");
  Counter& outside = hud.AddComponent<Counter>();

  GameObject& dialog = scene->CreateTemplate("dialog");
  Counter& own = dialog.AddComponent<Counter>();
  GameObject& ok = scene->CreateTemplate("ok", &dialog);
  Button& button = ok.AddComponent<Button>();
  // Bound before Instantiate, since the copies take the bindings the template has at that moment.
  button.onClick.Bind(own, &Counter::Add);
  button.onClick.Bind(outside, &Counter::Add);
  Slider& slider = ok.AddComponent<Slider>();
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.onValueChanged.Bind(own, &Counter::Set);

  GameObject& first = scene->Instantiate(dialog);
  GameObject& second = scene->Instantiate(dialog);
  first.FindChild("ok")->GetComponent<Button>()->Click();
  // The click reaches the counter of its own copy, and neither the sibling nor the template hears
  // it.
  EXPECT_EQ(first.GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(second.GetComponent<Counter>()->clicks, 0);
  EXPECT_EQ(own.clicks, 0);
  EXPECT_EQ(outside.clicks, 1) << "a target outside the template stays bound";

  Slider& copied = *second.FindChild("ok")->GetComponent<Slider>();
  // Lies above maxValue and is not whole; clamping and rounding lead to 10 in either order.
  copied.SetValue(12.7f);
  EXPECT_EQ(copied.value(), 10);
  EXPECT_EQ(second.GetComponent<Counter>()->last, 10);
  // Puts the mark back, so that a second call with 10 would be noticed.
  second.GetComponent<Counter>()->last = -1;
  copied.SetValue(9.6f);  // rounds to the value it has: nobody is told
  EXPECT_EQ(second.GetComponent<Counter>()->last, -1);
  // The sliders of the two copies are separate too: moving the second one never told the first.
  EXPECT_EQ(first.GetComponent<Counter>()->last, -1);
}

TEST_F(EngineTest, ButtonDoesNothingWhenNotInteractableOrHidden) {
  GameObject& o = scene->CreateObject("o");
  Counter& counter = o.AddComponent<Counter>();
  Button& button = o.AddComponent<Button>();
  button.onClick.Bind(counter, &Counter::Add);
  button.interactable = false;
  button.Click();
  // Interactable again before the object is hidden, so that the second click is stopped by the
  // hiding alone and both conditions are tested on their own.
  button.interactable = true;
  o.SetActive(false);
  button.Click();
  EXPECT_EQ(counter.clicks, 0);
  o.SetActive(true);
  // Hiding and showing leave the binding in place, so the same button works again without being
  // bound anew.
  button.Click();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(EngineTest, BindingToADestroyedTargetIsSkipped) {
  GameObject& target = scene->CreateObject("target");
  Counter& counter = target.AddComponent<Counter>();
  GameObject& o = scene->CreateObject("o");
  Button& button = o.AddComponent<Button>();
  // Counted in a local, because the Counter is gone by the end and cannot be asked.
  int calls = 0;
  button.onClick.BindCall(counter, [&calls](Counter&) { ++calls; });
  scene->Destroy(target);
  // Destroy takes effect with the frame, so the target still hears this click. After Frames(1) it
  // is gone and the second click is skipped, which leaves one call in total.
  button.Click();
  Frames(1);
  button.Click();
  EXPECT_EQ(calls, 1);
}

// --- Pointer events of buttons.

struct PointerStory {
  const char* name;
  const char* steps;  // p press, r release, l leave, e enter, h hide, s show, x not interactable
  // The calls expected in the log, in order. PointerEnter is not bound, so an 'e' step adds no
  // entry of its own.
  std::vector<std::string> heard;
};

class ButtonPointerEvents : public EngineTest, public ::testing::WithParamInterface<PointerStory> {};

TEST_P(ButtonPointerEvents, HearsWhatAHeldButtonNeeds) {
  GameObject& o = scene->CreateObject("button");
  // The log sits on an object of its own, so that hiding the button does not deactivate the
  // listener as well.
  EventLog& heard = scene->CreateObject("log").AddComponent<EventLog>();
  Button& b = LoggedButton(o, heard);
  for (const char* c = GetParam().steps; *c; ++c) {
    switch (*c) {
      case 'p': b.Press(); break;
      case 'r': b.Release(); break;
      case 'l': b.PointerLeave(); break;
      case 'e': b.PointerEnter(); break;
      // Hiding a held button must still end the hold: the listener hears leave and release, so
      // whatever it does while held can stop, but no click.
      case 'h': o.SetActive(false); break;
      case 's': o.SetActive(true); break;
      case 'x': b.interactable = false; break;
    }
  }
  EXPECT_EQ(heard.events, GetParam().heard);
  // A button that stayed pressed after being hidden or left would treat a later release as its
  // own.
  EXPECT_FALSE(b.pressed()) << "every story ends with the pointer up";
}

// A click needs a press and a release with the pointer over the button. "plr" gets its release but
// no click, while "pler" comes back in time and gets both. A press that was ignored leaves nothing
// to release, so "hpsr" stays silent although the button is visible again at the release.
INSTANTIATE_TEST_SUITE_P(
    Stories, ButtonPointerEvents,
    ::testing::Values(PointerStory{"PressAndRelease", "pr", {"press", "release", "click"}},
                      PointerStory{"LeaveBeforeRelease", "plr", {"press", "leave", "release"}},
                      PointerStory{"LeaveAndComeBack", "pler", {"press", "leave", "release", "click"}},
                      PointerStory{"ReleaseWithoutPress", "r", {}},
                      PointerStory{"HiddenWhileHeld", "phr", {"press", "leave", "release"}},
                      PointerStory{"PressWhileHidden", "hpsr", {}},
                      PointerStory{"NotInteractable", "xpr", {}},
                      PointerStory{"SecondReleaseIsNothing", "prr", {"press", "release", "click"}}),
    ByName());

// --- Lists.

struct ListCase {
  const char* name;
  ListContainer::Axis axis;
  ListContainer::Align align;
  // Measured from the top left corner of the list, not of the screen.
  std::vector<Rect> expected;  // the active rows, in order
};

class ListLayout : public EngineTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListLayout, PlacesActiveRowsWithoutOverlap) {
  const ListCase& c = GetParam();
  GameObject& view = scene->CreateObject("list");
  view.AddComponent<Panel>().rect = {10, 20, 300, 200};
  auto& list = view.AddComponent<ListContainer>();
  list.axis = c.axis;
  list.childAlign = c.align;
  list.spacing = 4;
  // Left, top, right, bottom. The rows therefore have 300 - 8 - 2 = 290 across in a vertical list
  // and 200 - 6 - 3 = 191 in a horizontal one, which are the sizes Stretch gives them.
  list.padding = {8, 6, 2, 3};
  // Rows of different sizes; the third one is closed and takes no room.
  std::vector<Widget*> rows;
  // The positions are zero because the list sets them. The third row is the tallest, so counting
  // it by mistake would move the fourth one clearly.
  Rect sizes[] = {{0, 0, 100, 30}, {0, 0, 50, 20}, {0, 0, 80, 80}, {0, 0, 60, 10}};
  for (int i = 0; i < 4; ++i) {
    GameObject& row = scene->CreateObject("row" + std::to_string(i), &view);
    auto& panel = row.AddComponent<Panel>();
    panel.rect = sizes[i];
    // If this anchor still applied, the rows would shift by half the list, 150 across and 100
    // down, and the ScreenRect checks below would fail.
    panel.anchor = {0.5f, 0.5f};  // the list places its rows itself
    if (i == 2) row.SetActive(false);
    else rows.push_back(&panel);
  }
  // A child without a widget must neither break the layout nor use up a gap.
  scene->CreateObject("no widget", &view);
  Frames(1);
  ASSERT_EQ(rows.size(), c.expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->rect, c.expected[i]) << "row " << i;
    Rect a = rows[i]->ScreenRect();
    // The list stands at (10, 20) on the screen, and a row's rect is relative to it.
    EXPECT_EQ(a.x, 10 + c.expected[i].x);
    EXPECT_EQ(a.y, 20 + c.expected[i].y);
    // Comparing with the earlier rows is enough, as each pair then comes up once.
    for (size_t k = 0; k < i; ++k) {
      Rect b = rows[k]->ScreenRect();
      // Rows that merely touch count as apart, hence >= and not >.
      bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
      EXPECT_TRUE(apart) << "rows " << k << " and " << i << " overlap";
    }
  }
  // Both paddings along the axis, three rows and two gaps: 77 for a vertical list and 228 for a
  // horizontal one. The closed row adds neither its size nor a gap.
  float along = c.axis == ListContainer::Axis::Vertical ? 6 + 30 + 4 + 20 + 4 + 10 + 3 : 8 + 100 + 4 + 50 + 4 + 60 + 2;
  EXPECT_EQ(list.contentSize(), along);
}

using Axis = ListContainer::Axis;
using Align = ListContainer::Align;
// Alignment moves rows across the axis and leaves their places along it alone. Center puts the
// first row at 8 + (290 - 100) / 2 = 103, End at 8 + 290 - 100 = 198; a horizontal End puts it at
// 6 + 191 - 30 = 167.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListLayout,
    ::testing::Values(
        ListCase{"VerticalStart", Axis::Vertical, Align::Start, {{8, 6, 100, 30}, {8, 40, 50, 20}, {8, 64, 60, 10}}},
        ListCase{"VerticalCenter", Axis::Vertical, Align::Center, {{103, 6, 100, 30}, {128, 40, 50, 20}, {123, 64, 60, 10}}},
        ListCase{"VerticalEnd", Axis::Vertical, Align::End, {{198, 6, 100, 30}, {248, 40, 50, 20}, {238, 64, 60, 10}}},
        ListCase{"VerticalStretch", Axis::Vertical, Align::Stretch, {{8, 6, 290, 30}, {8, 40, 290, 20}, {8, 64, 290, 10}}},
        ListCase{"HorizontalStart", Axis::Horizontal, Align::Start, {{8, 6, 100, 30}, {112, 6, 50, 20}, {166, 6, 60, 10}}},
        ListCase{"HorizontalEnd", Axis::Horizontal, Align::End, {{8, 167, 100, 30}, {112, 177, 50, 20}, {166, 187, 60, 10}}},
        ListCase{"HorizontalStretch", Axis::Horizontal, Align::Stretch, {{8, 6, 100, 191}, {112, 6, 50, 191}, {166, 6, 60, 191}}}),
    ByName());

class ScrollingList : public EngineTest {
 protected:
  // Ten rows of 30 dp with 5 dp between them in a viewport 100 dp high: 345 dp of content.
  void SetUp() override {
    GameObject& view = scene->CreateObject("list");
    // Starts at y = 100, so a place in the viewport and a place on the screen differ and cannot be
    // mixed up unnoticed.
    view.AddComponent<Panel>().rect = {0, 100, 200, 100};
    list = &view.AddComponent<ListContainer>();
    list->spacing = 5;
    for (int i = 0; i < 10; ++i) {
      GameObject& row = scene->CreateObject("row" + std::to_string(i), &view);
      rows.push_back(&row.AddComponent<Button>());
      rows.back()->rect = {0, 0, 200, 30};
    }
    // Lays the rows out once, since scrolling is clamped against the content size found there.
    Frames(1);
  }
  ListContainer* list = nullptr;
  std::vector<Button*> rows;
};

TEST_F(ScrollingList, ClampsTheOffsetToTheContent) {
  EXPECT_EQ(list->contentSize(), 345);
  // The content less the viewport: 345 - 100.
  EXPECT_EQ(list->MaxScroll(), 245);
  // Not-a-number counts as the top, since it would pass a plain comparison with either limit. The
  // last step leaves the list at its very end, where the shrinking below starts.
  struct Step {
    float offset, kept;
  } steps[] = {{-20, 0}, {100, 100}, {1000, 245}, {std::numeric_limits<float>::quiet_NaN(), 0}, {245, 245}};
  for (const Step& s : steps) {
    list->SetScrollOffset(s.offset);
    EXPECT_EQ(list->scrollOffset(), s.kept) << "asked " << s.offset;
  }
  // Rows that leave go with their room: the offset shrinks with the content.
  for (int i = 3; i < 10; ++i) rows[static_cast<size_t>(i)]->gameObject().SetActive(false);
  // Three rows remain: 3 * 30 + 2 * 5 = 100, exactly the viewport. Nothing is left to scroll, so
  // the offset of 245 has to fall to 0.
  scene->ui().LayoutLists();
  EXPECT_EQ(list->contentSize(), 100);
  EXPECT_EQ(list->scrollOffset(), 0);
}

TEST_F(ScrollingList, RowsOutsideTheViewportAreNeitherShownNorHit) {
  list->SetScrollOffset(80);  // row i lies at 35 i - 80 in the viewport
  scene->ui().LayoutLists();
  // ScreenRect is not clipped: 100 + 35 * 2 - 80 = 90, which is 10 above the viewport. VisibleRect
  // takes those 10 off and leaves a height of 20.
  EXPECT_EQ(rows[2]->ScreenRect().y, 90);
  EXPECT_EQ(rows[0]->VisibleRect().height, 0) << "scrolled out";
  EXPECT_EQ(rows[1]->VisibleRect().height, 0) << "scrolled out";
  EXPECT_EQ(rows[2]->VisibleRect(), (Rect{0, 100, 200, 20})) << "cut by the top edge";
  EXPECT_EQ(rows[4]->VisibleRect(), (Rect{0, 160, 200, 30}));
  // Row 5 starts at 100 + 175 - 80 = 195 and the viewport ends at 200, so 5 of its 30 remain.
  EXPECT_EQ(rows[5]->VisibleRect(), (Rect{0, 195, 200, 5})) << "cut by the bottom edge";
  EXPECT_EQ(rows[6]->VisibleRect().height, 0);
  // Above the list the pointer meets nothing, though row 0 lies there before clipping.
  EXPECT_FALSE(scene->ui().IsPointerOverUi({100, 30}));
  // Inside the viewport the pointer meets the list as before, so the miss above comes from
  // clipping.
  EXPECT_TRUE(scene->ui().IsPointerOverUi({100, 150}));
}

TEST_F(EngineTest, FittedRowsAreSizedBeforeTheListHoldingThem) {
  GameObject& outer = scene->CreateObject("outer");
  outer.AddComponent<Panel>().rect = {0, 0, 400, 1000};
  outer.AddComponent<ListContainer>().spacing = 10;
  for (int r = 0; r < 2; ++r) {
    GameObject& row = scene->CreateObject("row", &outer);
    // Starts with no height; fitContent on its list has to supply it from the lines.
    row.AddComponent<Panel>().rect = {0, 0, 400, 0};
    auto& inner = row.AddComponent<ListContainer>();
    inner.fitContent = true;
    for (int i = 0; i < 3 + r; ++i) scene->CreateObject("line", &row).AddComponent<Label>().rect = {0, 0, 400, 20};
  }
  // One pass has to settle both levels. Were the outer list placed first, it would see rows of
  // height 0 and put the second one at y = 10.
  scene->ui().LayoutLists();
  const auto& rows = outer.children();
  // Three lines of 20 make 60, so the second row starts at 60 + 10 = 70 and is 4 * 20 = 80 high.
  EXPECT_EQ(rows[0]->GetComponent<Panel>()->rect.height, 60);
  EXPECT_EQ(rows[1]->GetComponent<Panel>()->rect, (Rect{0, 70, 400, 80}));
}

// A wrapping list puts children side by side while they fit across, a new line after: two columns
// beside each other in a wide viewport, one above the other in a narrow one.
TEST_F(EngineTest, AWrappingListStartsANewLineWhenAChildDoesNotFitAcross) {
  struct Case {
    float width;
    std::vector<Rect> expected;
    float content;
  };
  // The padding takes 8 off the width, and three children side by side need 120 + 4 + 100 + 4 +
  // 150 = 378. That fits in 412 but not in 292, where the third goes below; in 192 even the first
  // two, which need 224, are split. A line is as high as its tallest child, so the second one
  // starts at 2 + 80 + 4 = 86.
  const Case cases[] = {
      {300, {{4, 2, 120, 50}, {128, 2, 100, 80}, {4, 86, 150, 30}}, 2 + 80 + 4 + 30 + 2},
      {420, {{4, 2, 120, 50}, {128, 2, 100, 80}, {232, 2, 150, 30}}, 2 + 80 + 2},
      {200, {{4, 2, 120, 50}, {4, 56, 100, 80}, {4, 140, 150, 30}}, 2 + 50 + 4 + 80 + 4 + 30 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    GameObject& view = scene->CreateObject("list");
    view.AddComponent<Panel>().rect = {0, 0, c.width, 100};
    auto& list = view.AddComponent<ListContainer>();
    list.wrap = true;
    list.spacing = 4;
    list.padding = {4, 2, 4, 2};
    std::vector<Panel*> children;
    for (Rect size : {Rect{0, 0, 120, 50}, Rect{0, 0, 100, 80}, Rect{0, 0, 150, 30}}) {
      children.push_back(&scene->CreateObject("child", &view).AddComponent<Panel>());
      children.back()->rect = size;
    }
    // Called directly, so the rects can be checked without running a frame.
    list.Layout();
    for (size_t i = 0; i < children.size(); ++i) EXPECT_EQ(children[i]->rect, c.expected[i]) << "child " << i;
    EXPECT_EQ(list.contentSize(), c.content);
    // Removes this list, and the frame completes it, so that the next case starts without the old
    // one.
    scene->Destroy(view);
    Frames(1);
  }
}

// A fitted widget takes its parent's area between its anchors less its margins, at most its
// largest size, placed by its alignment; a top one measures from the screen less its bars, and it
// follows the screen and its parent when they change.
TEST_F(EngineTest, AFittedWidgetFollowsItsParentAndTheScreen) {
  platform.screen = {1000, 600};
  scene->ui().SetScale(1, 1);
  // Given in dp: at scale 2 the panel still starts at y = 50.
  scene->ui().bars.top = 50;
  GameObject& panelObject = scene->CreateObject("panel");
  auto& panel = panelObject.AddComponent<Panel>();
  auto& fit = panelObject.AddComponent<FitToParent>();
  fit.margin = {10, 0, 10, 10};
  // A 0 sets no limit, so the height takes whatever the screen leaves.
  fit.maxSize = {400, 0};
  fit.align = {0.5f, 0};
  GameObject& childObject = scene->CreateObject("lower half", &panelObject);
  auto& child = childObject.AddComponent<Panel>();
  auto& lower = childObject.AddComponent<FitToParent>();
  // Starts halfway down the parent. With a panel 540 high the child begins at 270 + 4 = 274 and is
  // 270 - 4 - 8 = 258 high.
  lower.anchorMin = {0, 0.5f};
  lower.margin = {8, 4, 8, 8};
  struct Case {
    int width, height;
    float scale;
    Rect panel, child;
  };
  // At 1000 wide the margins leave 980, the limit cuts that to 400 and centring gives x = 10 +
  // (980 - 400) / 2 = 300. The height is 600 - 50 - 10 = 540. At 300 wide the remaining 280 lies
  // below the limit and is used in full.
  const Case cases[] = {
      {1000, 600, 1, {300, 50, 400, 540}, {8, 274, 384, 258}},
      {600, 400, 1, {100, 50, 400, 340}, {8, 174, 384, 158}},
      {300, 400, 1, {10, 50, 280, 340}, {8, 174, 264, 158}},
      {1000, 600, 2, {50, 50, 400, 240}, {8, 124, 384, 108}},  // 500 × 300 dp
  };
  // The same two widgets go through the cases in turn, so each case also shows that they let go of
  // the size before. The first and last have the same pixels and differ in scale alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    platform.screen = {c.width, c.height};
    scene->ui().SetScale(1, c.scale);
    Frames(1);
    EXPECT_EQ(panel.rect, c.panel);
    EXPECT_EQ(child.rect, c.child);
  }
  // A hidden panel is fitted to the screen of the moment it is shown.
  panelObject.SetActive(false);
  platform.screen = {600, 400};
  scene->ui().SetScale(1, 1);
  panelObject.SetActive(true);
  // Checked without a frame in between, so a panel never shows up for a moment at its old size.
  EXPECT_EQ(panel.rect, (Rect{100, 50, 400, 340}));
}

// --- Texts.

TEST_F(EngineTest, LabelsShowTheTranslationOfTheirTermKey) {
  Localization& loc = platform.localization;
  loc.SetLanguages({"English (United States)", "Indonesian"});
  // Names in {[ ]} come from the global parameters, numbers in { } from the arguments given to the
  // label.
  loc.SetTerm("hud.storage", {"Storage {[current_storage]}/{[max_storage]}", "Gudang {[current_storage]}/{[max_storage]}"});
  loc.SetTerm("recipe.needs", {"{0} needs {1}", "{0} perlu {1}"});
  loc.SetTerm("hud.workers", {"Workers {[current_worker]} of {[max_worker]}", ""});
  loc.SetGlobalParameter("current_storage", "12");
  loc.SetGlobalParameter("max_storage", "40");
  loc.SetGlobalParameter("current_worker", "3");
  loc.SetGlobalParameter("max_worker", "8");

  Label& label = scene->CreateObject("l").AddComponent<Label>();
  struct Row {
    const char* language;
    std::string text, key;
    std::vector<std::string> args;
    std::string shown;
  } rows[] = {
      {"English (United States)", "", "hud.storage", {}, "Storage 12/40"},
      {"Indonesian", "", "hud.storage", {}, "Gudang 12/40"},
      {"Indonesian", "", "recipe.needs", {"Grits", "2 Corn"}, "Grits perlu 2 Corn"},
      {"Indonesian", "", "hud.workers", {}, "Workers 3 of 8"},  // falls back to a language that has it
      {"English (United States)", "", "no.such.term", {}, "no.such.term"},
      {"English (United States)", "hud.storage", "", {}, "hud.storage"},  // a literal is never looked up
      {"English (United States)", "Rudi {0}", "", {"x"}, "Rudi {0}"},
  };
  // One label serves every row, so SetTerm must also clear the key and arguments of the row
  // before. With an empty key the text is shown literally, and arguments do not touch it: "Rudi
  // {0}" stays as it is.
  for (const Row& r : rows) {
    ASSERT_TRUE(loc.SetCurrentLanguage(r.language));
    label.text = r.text;
    label.SetTerm(r.key, r.args);
    EXPECT_EQ(label.ShownText(loc), r.shown) << r.key << " " << r.text;
  }

  // The last row left the language at English, which the captions and titles below rely on.
  Button& button = scene->CreateObject("b").AddComponent<Button>();
  button.text = "OK";
  EXPECT_EQ(button.Caption(loc), "OK");
  // The text is still "OK"; a key takes precedence over it.
  button.termKey = "hud.storage";
  EXPECT_EQ(button.Caption(loc), "Storage 12/40");
  Panel& panel = scene->CreateObject("p").AddComponent<Panel>();
  panel.title = "Kitchen 1";
  EXPECT_EQ(panel.ShownTitle(loc), "Kitchen 1");
  panel.titleKey = "recipe.needs";
  // The title is given no arguments, so its numbered places stay visible.
  EXPECT_EQ(panel.ShownTitle(loc), "{0} needs {1}");
}

// --- Scale.

struct ScreenCase {
  const char* name;
  int width, height;
  // The smaller of the two ratios. For 2400 x 1080 against 1280 x 720 they are 1.875 and 1.5;
  // taking 1.875 would leave a height of 576 dp, too little for a panel laid out for 720.
  float fit;
};

class InterfaceScale : public EngineTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(InterfaceScale, PanelsFitAndTouchTargetsStayLarge) {
  const ScreenCase& c = GetParam();
  platform.screen = {c.width, c.height};
  UiSystem& ui = scene->ui();
  EXPECT_FLOAT_EQ(UiSystem::FitScale(c.width, c.height), c.fit);
  ui.SetScale(UiSystem::FitScale(c.width, c.height), 1);
  Vec2 screen = ui.ScreenSize(platform.screen);
  // The small allowance covers rounding when pixels are divided by the scale.
  EXPECT_GE(screen.x, UiSystem::kReferenceWidth - 0.01f);
  EXPECT_GE(screen.y, UiSystem::kReferenceHeight - 0.01f);

  // A dialog centred on the screen, with a small close button in its corner.
  GameObject& dialog = scene->CreateObject("dialog");
  auto& panel = dialog.AddComponent<Panel>();
  panel.rect = {0, 0, 440, 300};
  // Anchor and pivot together put the panel's middle on the screen's middle; the anchor alone
  // would put its corner there.
  panel.anchor = panel.pivot = {0.5f, 0.5f};
  GameObject& close = scene->CreateObject("close", &dialog);
  auto& button = close.AddComponent<Button>();
  // Measured from the panel's right edge: 440 - 40 = 400 from its left, and 16 more to the middle
  // of the button.
  button.rect = {-40, 8, 32, 28};
  button.anchor = {1, 0};

  Rect px = ui.ToPixels(panel.ScreenRect());
  EXPECT_FLOAT_EQ(px.x + px.width * 0.5f, c.width * 0.5f);
  EXPECT_FLOAT_EQ(px.y + px.height * 0.5f, c.height * 0.5f);
  // The scale applies to sizes as well as places: on the phone screen 440 dp become 660 pixels.
  EXPECT_FLOAT_EQ(px.width, 440 * c.fit);
  // The area that takes touches may be larger than the 32 x 28 that is drawn, and it has to stay
  // centred on it.
  Rect touch = button.TouchRect();
  EXPECT_GE(touch.width, Button::kMinTouchSize);
  EXPECT_GE(touch.height, Button::kMinTouchSize);
  EXPECT_FLOAT_EQ(touch.x + touch.width * 0.5f, panel.ScreenRect().x + 400 + 16) << "grown about its centre";

  // The pointer arrives in pixels.
  Rect tp = ui.ToPixels(touch);
  EXPECT_TRUE(ui.IsPointerOverUi({tp.x + 1, tp.y + 1}));
  ui.SetScale(c.fit, 1.25f);  // the player's own scale on top
  // The two factors multiply: 1.5 * 1.25 = 1.875 on the phone screen.
  EXPECT_FLOAT_EQ(ui.scale(), c.fit * 1.25f);
  // A zero or negative factor would make the interface vanish or flip, so both keep their last
  // value.
  ui.SetScale(0, -1);  // ignored
  EXPECT_FLOAT_EQ(ui.scale(), c.fit * 1.25f);
}

INSTANTIATE_TEST_SUITE_P(Screens, InterfaceScale,
                         ::testing::Values(ScreenCase{"Desktop1280x720", 1280, 720, 1.0f},
                                           ScreenCase{"Phone2400x1080", 2400, 1080, 1.5f},
                                           ScreenCase{"UltraHd3840x2160", 3840, 2160, 3.0f}),
                         ByName());

}  // namespace
}  // namespace vantor::test
