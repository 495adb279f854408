// Interface widgets: the pointer-over test and operations bound to buttons and sliders.

#include <gmock/gmock.h>

#include "platform/EngineTestFixture.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

class Counter : public ComponentOf<Counter> {
 public:
  int clicks = 0;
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
    panel.AddComponent<Panel>().rect = {100, 100, 200, 100};
    // Children are placed relative to the panel.
    GameObject& button = scene->CreateObject("button", &panel);
    button.AddComponent<Button>().rect = {180, 10, 60, 20};  // reaches out of the panel
    GameObject& caption = scene->CreateObject("caption");
    caption.AddComponent<Label>().rect = {400, 400, 100, 30};  // text does not catch the pointer
    GameObject& closed = scene->CreateObject("closed");
    closed.AddComponent<Panel>().rect = {600, 0, 100, 100};
    closed.SetActive(false);
  }
};

TEST_P(PointerOverUi, CountsOnlyActiveRaycastTargets) {
  EXPECT_EQ(scene->ui().IsPointerOverUi(GetParam().at), GetParam().over);
}

INSTANTIATE_TEST_SUITE_P(Points, PointerOverUi,
                         ::testing::Values(PointCase{"InsidePanel", {110, 110}, true},
                                           PointCase{"ButtonOutOfPanel", {320, 115}, true},
                                           PointCase{"ButtonIfPlacedOnScreen", {190, 20}, false},
                                           PointCase{"PanelRightEdgeExcluded", {300, 150}, false},
                                           PointCase{"OnLabel", {420, 410}, false},
                                           PointCase{"OnClosedPanel", {650, 50}, false},
                                           PointCase{"Nowhere", {5, 5}, false}),
                         ByName());

TEST_F(EngineTest, BindingsOnATemplateCallTheCopysTarget) {
  GameObject& hud = scene->CreateObject("hud");
  Counter& outside = hud.AddComponent<Counter>();

  GameObject& dialog = scene->CreateTemplate("dialog");
  Counter& own = dialog.AddComponent<Counter>();
  GameObject& ok = scene->CreateTemplate("ok", &dialog);
  Button& button = ok.AddComponent<Button>();
  button.onClick.Bind(own, &Counter::Add);
  button.onClick.Bind(outside, &Counter::Add);
  Slider& slider = ok.AddComponent<Slider>();
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.onValueChanged.Bind(own, &Counter::Set);

  GameObject& first = scene->Instantiate(dialog);
  GameObject& second = scene->Instantiate(dialog);
  first.FindChild("ok")->GetComponent<Button>()->Click();
  EXPECT_EQ(first.GetComponent<Counter>()->clicks, 1);
  EXPECT_EQ(second.GetComponent<Counter>()->clicks, 0);
  EXPECT_EQ(own.clicks, 0);
  EXPECT_EQ(outside.clicks, 1) << "a target outside the template stays bound";

  Slider& copied = *second.FindChild("ok")->GetComponent<Slider>();
  copied.SetValue(12.7f);
  EXPECT_EQ(copied.value(), 10);
  EXPECT_EQ(second.GetComponent<Counter>()->last, 10);
  second.GetComponent<Counter>()->last = -1;
  copied.SetValue(9.6f);  // rounds to the value it has: nobody is told
  EXPECT_EQ(second.GetComponent<Counter>()->last, -1);
  EXPECT_EQ(first.GetComponent<Counter>()->last, -1);
}

TEST_F(EngineTest, ButtonDoesNothingWhenNotInteractableOrHidden) {
  GameObject& o = scene->CreateObject("o");
  Counter& counter = o.AddComponent<Counter>();
  Button& button = o.AddComponent<Button>();
  button.onClick.Bind(counter, &Counter::Add);
  button.interactable = false;
  button.Click();
  button.interactable = true;
  o.SetActive(false);
  button.Click();
  EXPECT_EQ(counter.clicks, 0);
  o.SetActive(true);
  button.Click();
  EXPECT_EQ(counter.clicks, 1);
}

TEST_F(EngineTest, BindingToADestroyedTargetIsSkipped) {
  GameObject& target = scene->CreateObject("target");
  Counter& counter = target.AddComponent<Counter>();
  GameObject& o = scene->CreateObject("o");
  Button& button = o.AddComponent<Button>();
  int calls = 0;
  button.onClick.BindCall(counter, [&calls](Counter&) { ++calls; });
  scene->Destroy(target);
  button.Click();
  Frames(1);
  button.Click();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace vantor::test
