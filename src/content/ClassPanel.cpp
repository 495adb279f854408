#include "content/ClassPanel.h"

#include <algorithm>

#include "content/WidgetBuild.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "progression/VantorClassHub.h"

namespace vantor {
namespace {

constexpr float kWidth = 520;
constexpr float kInner = kWidth - 32;  // the lists' width inside the panel's margins
constexpr Color kCaptionColor{0.7f, 0.78f, 0.86f, 1};

Label& Caption(Scene& scene, GameObject& parent, const char* name, Rect rect, const char* term) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.SetTerm(term);
  label.fontSize = 15;
  label.color = kCaptionColor;
  return label;
}

// What the next grade brings: an icon and a name.
GameObject& UnlockTemplate(Scene& scene) {
  GameObject& row = scene.CreateTemplate("unlock row");
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, 158, 44};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<VantorItemClassUnlock>();
  item.iconUnlock = Ref<Image>(&Picture(scene, row, "icon", {4, 4, 36, 36}));
  Label& name = AddWidget<Label>(scene, row, "name", {46, 4, 108, 36});
  name.fontSize = 14;
  item.textUnlock = Ref<Label>(&name);
  return row;
}

// One open task: icon, the target's name, the description, the progress and the complete button.
GameObject& TaskTemplate(Scene& scene) {
  GameObject& row = scene.CreateTemplate("task row");
  Panel& strip = row.AddComponent<Panel>();
  strip.rect = {0, 0, kInner, 72};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<VantorItemClassTask>();
  item.textIconTask = Ref<Image>(&Picture(scene, row, "icon", {8, 12, 48, 48}));
  Label& name = AddWidget<Label>(scene, row, "name", {64, 6, 190, 22});
  name.fontSize = 16;
  item.textTaskName = Ref<Label>(&name);
  Label& progress = AddWidget<Label>(scene, row, "progress", {258, 6, 92, 22});
  progress.fontSize = 16;
  progress.align = Label::Align::Right;
  item.textInfoProgress = Ref<Label>(&progress);
  Label& description = AddWidget<Label>(scene, row, "description", {64, 30, 286, 38});
  description.fontSize = 13;
  description.color = kCaptionColor;
  item.textTaskDescription = Ref<Label>(&description);
  PressTo(scene, row, "class.complete", {360, 14, kInner - 368, 44}, item, &VantorItemClassTask::MarkCompleted);
  return row;
}

}  // namespace

VantorClassHub& BuildClassPanel(Scene& scene, GameObject& interfaceRoot) {
  GameObject& holder = scene.CreateObject("ClassHub", &interfaceRoot);
  auto& hub = holder.AddComponent<VantorClassHub>();

  GameObject& panel = scene.CreateObject("panel", &holder);
  Panel& frame = panel.AddComponent<Panel>();
  // In the middle, as tall as the screen leaves below the HUD, up to 600 dp.
  FitIn(frame, {8, 0, 8, 8}, {kWidth, 600}, {0.5f, 0});
  frame.titleKey = "class.title";
  panel.SetActive(false);
  hub.containerUI = Ref<GameObject>(&panel);

  // Below the title everything scrolls as one: the grade, the points and what the next grade
  // unlocks, then the open tasks, as long as its rows; the close button stays at the bottom.
  GameObject& body = ScrollingBody(scene, panel, 40, 16, 6);
  body.GetComponent<FitToParent>()->margin.bottom = 64;
  GameObject& header = Block(scene, body, "header", {kInner, 166});
  Label& grade = AddWidget<Label>(scene, header, "my class", {0, 4, 300, 28});
  grade.fontSize = 20;
  hub.textMyClass = Ref<Label>(&grade);
  Caption(scene, header, "points caption", {0, 36, 120, 22}, "class.points");
  Label& points = AddWidget<Label>(scene, header, "points", {120, 36, 120, 22});
  points.fontSize = 16;
  hub.textClassInfoPoint = Ref<Label>(&points);
  Slider& progress = AddWidget<Slider>(scene, header, "progress", {246, 38, kInner - 246, 18});
  progress.interactable = false;  // it shows, it is not set
  progress.wholeNumbers = true;
  hub.sliderProgressClass = Ref<Slider>(&progress);

  Caption(scene, header, "next unlock caption", {0, 68, kInner, 20}, "class.next-unlock");
  GameObject& unlocks = List(scene, header, "next unlock", {0, 92, kInner, 44}, ListContainer::Axis::Horizontal, 6);
  hub.containerNextUnlock = Ref<GameObject>(&unlocks);
  hub.templateItemUnlock = Ref<GameObject>(&UnlockTemplate(scene));
  Label& none = AddWidget<Label>(scene, header, "no unlock", {0, 92, kInner, 44});
  none.SetTerm("class.no-unlock");
  none.fontSize = 14;
  none.color = kCaptionColor;
  hub.emptyNextUnlock = Ref<GameObject>(&none.gameObject());
  Caption(scene, header, "tasks caption", {0, 144, kInner, 20}, "class.tasks");

  GameObject& tasks = GrowingList(scene, body, "tasks", kInner, 6);
  hub.parentItem = Ref<GameObject>(&tasks);
  hub.itemUI = Ref<GameObject>(&TaskTemplate(scene));

  Button& close = PressTo(scene, panel, "class.close", {}, hub, &VantorClassHub::HiddenUI);
  FitIn(close, {16, 0, 16, 12}, {0, 44}, {0, 1});
  return hub;
}

}  // namespace vantor
