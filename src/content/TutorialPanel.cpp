/*
 * Turns engagement/tutorial.json into checked data and then into widgets driven by one
 * VantorTutorial component. Loading does the checking: terms must exist, numbers must lie in
 * range, and the lists must have the lengths the lessons need. Building repeats none of that, so
 * it relies on data that came through the loader or keeps the same rules. Pages and hints are
 * handed to the component in file order, which makes their position in the file their index at run
 * time. The dialog, its pages and the hints start hidden.
 */
#include "content/TutorialPanel.h"

#include <algorithm>
#include <string>

#include "content/DataFile.h"
#include "content/WidgetBuild.h"
#include "engagement/VantorTutorial.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

constexpr float kMostPlace = 4000;  // dp, for places and sizes
constexpr Color kFrameColor{1.0f, 0.82f, 0.2f, 1};
constexpr Color kBubbleColor{0.3f, 0.22f, 0.05f, 0.96f};

// Checks the key while loading, so that a misspelt term stops the load at its place in the file
// instead of reaching a label or button. Like the other parsers here it relies on Fail throwing,
// since the lines after a failed check go on as if it had passed.
std::string Term(const Localization& terms, const DataNode& node) {
  std::string key = node.NonEmptyString();
  if (!terms.HasTerm(key)) node.Fail("a term key of translations.csv");
  return key;
}

// A place may be 0 but a size must be at least 1, so an empty or negative rect is refused. [8,
// 116, 340, 372] is 8 dp from the left, 116 dp down, 340 wide and 372 high.
Rect ParseRect(const DataNode& node) {
  auto items = node.Items();
  if (items.size() != 4) node.Fail("[x, y, width, height]");
  return {items[0].Number(0, kMostPlace), items[1].Number(0, kMostPlace), items[2].Number(1, kMostPlace),
          items[3].Number(1, kMostPlace)};
}

// `least` is 1 where the pair is a size and 0 where it is a place, which may touch the edge.
Vec2 ParsePair(const DataNode& node, float least) {
  auto items = node.Items();
  if (items.size() != 2) node.Fail("a pair [a, b]");
  return {items[0].Number(least, kMostPlace), items[1].Number(least, kMostPlace)};
}

// Reads every kind that is present and counts them, because a second kind would silently overwrite
// the first. An object with both "widget" and "building" counts 2 and fails; one with only "lift"
// counts 0 and fails as well.
HintTarget ParseTarget(const DataNode& node) {
  node.AllowOnly({"widget", "object", "building", "ghost", "lift"});
  HintTarget t;
  int kinds = 0;
  if (auto w = node.Optional("widget")) {
    t.kind = HintTarget::Kind::Widget;
    t.path = w->NonEmptyString();
    ++kinds;
  }
  if (auto o = node.Optional("object")) {
    t.kind = HintTarget::Kind::Object;
    t.path = o->NonEmptyString();
    ++kinds;
  }
  if (auto b = node.Optional("building")) {
    auto kind = ParseBuilding(b->String());
    if (!kind) b->Fail("a building kind");
    t.kind = HintTarget::Kind::Building;
    t.building = *kind;
    ++kinds;
  }
  // A ghost has no path or building to name, so the only value is true. False is refused rather
  // than read as "no ghost"; leaving the key out says that.
  if (auto g = node.Optional("ghost")) {
    if (!g->Bool()) g->Fail("true");
    t.kind = HintTarget::Kind::Ghost;
    ++kinds;
  }
  if (kinds != 1) node.Fail("one of widget, object, building or ghost");
  // Read after the count, when exactly one kind is known to be set, so that the widget check can
  // rely on t.kind.
  if (auto lift = node.Optional("lift")) {
    if (t.kind == HintTarget::Kind::Widget) lift->Fail("no lift for a widget");
    t.lift = lift->Number(-100, 100);
  }
  return t;
}

// Parses one lesson's hints in order. The optional keys keep the defaults of TutorialData::Hint
// when absent: side Below, backTo -1 and the default home.
std::vector<TutorialData::Hint> ParseHints(const Localization& terms, const DataNode& list) {
  std::vector<TutorialData::Hint> hints;
  const auto items = list.Items();
  for (const DataNode& n : items) {
    n.AllowOnly({"text", "size", "target", "beside", "side", "home", "backTo"});
    TutorialData::Hint h;
    h.text = Term(terms, n["text"]);
    h.size = ParsePair(n["size"], 1);
    if (auto t = n.Optional("target")) h.target = ParseTarget(*t);
    if (auto b = n.Optional("beside")) h.beside = ParseTarget(*b);
    if (auto s = n.Optional("side")) {
      const std::string side = s->String();
      using Side = VantorTutorialHint::Side;
      if (side == "below") h.side = Side::Below;
      else if (side == "above") h.side = Side::Above;
      else if (side == "left") h.side = Side::Left;
      else if (side == "right") h.side = Side::Right;
      else s->Fail("below, above, left or right");
    }
    if (auto home = n.Optional("home")) h.home = ParsePair(*home, 0);
    if (auto back = n.Optional("backTo")) {
      h.backTo = back->Int(-1, static_cast<int32_t>(items.size()) - 1);
      // hints.size() is the index of the hint being read, as it is not pushed yet. For the fourth
      // hint it is 3, so backTo may be -1, 0, 1 or 2; the first hint can only have -1. A hint can
      // therefore never lead to itself or forward.
      if (h.backTo >= static_cast<int32_t>(hints.size())) back->Fail("an earlier hint of the lesson, or -1");
    }
    hints.push_back(std::move(h));
  }
  return hints;
}

// Makes one hint as a hidden object with four kinds of content under a single component: its
// settings, the frame bars, the bubble and the words. The component gets Refs to the bars and the
// bubble, but not to the label.
GameObject& BuildHint(Scene& scene, GameObject& holder, const std::string& name, const TutorialData::Hint& data) {
  GameObject& object = scene.CreateObject(name, &holder);
  auto& hint = object.AddComponent<VantorTutorialHint>();
  hint.target = data.target;
  hint.beside = data.beside;
  hint.side = data.side;
  hint.backTo = data.backTo;
  // Joins the place from "home" with the hint's size; the bubble starts at this rect.
  hint.home = {data.home.x, data.home.y, data.size.x, data.size.y};
  for (size_t i = 0; i < hint.frame.size(); ++i) {
    Image& bar = AddWidget<Image>(scene, object, "frame " + std::to_string(i), {0, 0, 1, 1});
    bar.color = kFrameColor;
    // The bars lie around or over the thing pointed at, so they must not take the tap meant for
    // it.
    bar.raycastTarget = false;
    hint.frame[i] = Ref<Widget>(&bar);
  }
  Panel& bubble = AddWidget<Panel>(scene, object, "bubble", hint.home);
  bubble.background = kBubbleColor;
  bubble.raycastTarget = false;
  hint.bubble = Ref<Widget>(&bubble);
  // Insets the words by 10 dp at the sides and 6 dp above and below: a 260 × 64 bubble leaves 240
  // × 52 for them.
  Label& words = AddWidget<Label>(scene, bubble.gameObject(), "words", {10, 6, data.size.x - 20, data.size.y - 12});
  words.SetTerm(data.text);
  words.fontSize = 15;
  object.SetActive(false);
  return object;
}

}  // namespace

// Reads dialog, skip button, pages and lessons in turn; the first broken rule throws, so a caller
// never gets half-filled data.
TutorialData LoadTutorialData(const FileSystem& files, const std::string& dataDir, const Localization& terms) {
  DataNode root = LoadJsonFile(files, dataDir, "engagement/tutorial.json");
  root.AllowOnly({"dialog", "skip", "pages", "lessons"});
  TutorialData data;
  DataNode dialog = root["dialog"];
  dialog.AllowOnly({"rect"});
  data.dialog = ParseRect(dialog["rect"]);
  DataNode skip = root["skip"];
  skip.AllowOnly({"rect", "term"});
  data.skip = ParseRect(skip["rect"]);
  data.skipTerm = Term(terms, skip["term"]);
  DataNode pages = root["pages"];
  for (const DataNode& p : pages.Items()) {
    p.AllowOnly({"text", "buttons"});
    TutorialData::Page page;
    page.text = Term(terms, p["text"]);
    for (const DataNode& b : p["buttons"].Items()) {
      b.AllowOnly({"term", "does"});
      TutorialData::PageButton button;
      button.term = Term(terms, b["term"]);
      const std::string does = b["does"].String();
      using Does = TutorialData::Does;
      if (does == "restArea") button.does = Does::RestArea;
      else if (does == "waremine") button.does = Does::Waremine;
      else if (does == "class") button.does = Does::Class;
      else if (does == "finish") button.does = Does::Finish;
      else b["does"].Fail("restArea, waremine, class or finish");
      page.buttons.push_back(button);
    }
    if (page.buttons.empty()) p["buttons"].Fail("at least one button, or the page could never be left");
    data.pages.push_back(std::move(page));
  }
  // Only a lower bound: further pages are accepted and built too, while each lesson below must
  // have its exact number of hints.
  if (data.pages.size() < 4) pages.Fail("the opening page and the three follow-up pages");
  DataNode lessons = root["lessons"];
  lessons.AllowOnly({"restArea", "waremine", "class"});
  data.restArea = ParseHints(terms, lessons["restArea"]);
  data.waremine = ParseHints(terms, lessons["waremine"]);
  data.classTask = ParseHints(terms, lessons["class"]);
  // One hint for every step of each lesson.
  if (data.restArea.size() != 9) lessons["restArea"].Fail("9 hints, one per step");
  if (data.waremine.size() != 8) lessons["waremine"].Fail("8 hints, one per step");
  if (data.classTask.size() != 3) lessons["class"].Fail("3 hints, one per step");
  return data;
}

// Creates the dialog first, then the skip button, then the hints, as siblings under one holder.
// Keep the hints last, so that they are drawn over the other two.
GameObject& BuildTutorial(Scene& scene, const TutorialData& data, GameObject& interfaceRoot) {
  GameObject& holder = scene.CreateObject("Tutorial", &interfaceRoot);
  auto& tutorial = holder.AddComponent<VantorTutorial>();

  GameObject& dialog = scene.CreateObject("dialog", &holder);
  Panel& frame = dialog.AddComponent<Panel>();
  FitAsLaidOut(frame, data.dialog);  // on screen at every size and interface scale
  frame.titleKey = "tutorial.title";
  tutorial.containerTutorial = Ref<GameObject>(&dialog);
  // Leaves 16 dp on each side, the same 16 that the scrolling body gets as its left padding: a
  // dialog 340 wide has rows of 308.
  const float width = data.dialog.width - 32;
  for (size_t i = 0; i < data.pages.size(); ++i) {
    const TutorialData::Page& page = data.pages[i];
    // A page's words, then its buttons, one under the other; where the screen is too short for the
    // dialog, they scroll below its title.
    Panel& face = AddWidget<Panel>(scene, dialog, "page " + std::to_string(i), {});
    face.background.a = 0;
    face.raycastTarget = false;
    FitIn(face, {});
    GameObject& shown = face.gameObject();
    GameObject& body = ScrollingBody(scene, shown, 44, 16, 8);
    // Stacks the buttons up from 16 dp above the bottom. Each takes 44 dp plus a gap of 8, and the
    // last needs no gap, hence the + 8. At height 372 with two buttons the first starts at 372 -
    // 16 - 104 + 8 = 260.
    const float buttonsTop = data.dialog.height - 16 - 52 * static_cast<float>(page.buttons.size()) + 8;
    // Fills the room between the title and the buttons: 260 - 44 - 8 = 208, where the last 8 is
    // the list's own spacing. This block pushes the buttons down to buttonsTop.
    GameObject& words = Block(scene, body, "words", {width, buttonsTop - 44 - 8});
    Label& text = AddWidget<Label>(scene, words, "text", {0, 0, width, std::min(100.0f, buttonsTop - 56)});
    text.SetTerm(page.text);
    text.fontSize = 16;
    for (size_t b = 0; b < page.buttons.size(); ++b) {
      const TutorialData::PageButton& made = page.buttons[b];
      using Does = TutorialData::Does;
      // The last branch stands for Finish, so a new value of Does would end the tutorial until it
      // gets a branch here.
      void (VantorTutorial::*operation)() = made.does == Does::RestArea   ? &VantorTutorial::StartRestAreaLesson
                                            : made.does == Does::Waremine ? &VantorTutorial::StartWaremineLesson
                                            : made.does == Does::Class    ? &VantorTutorial::StartClassLesson
                                                                          : &VantorTutorial::FinishedTutorial;
      Button& button = AddWidget<Button>(scene, body, made.term, {0, 0, width, 44});
      button.termKey = made.term;
      button.onClick.Bind(tutorial, operation);
    }
    shown.SetActive(false);
    tutorial.textDialogs.emplace_back(&shown);
  }
  dialog.SetActive(false);

  // A child of the holder and not of the dialog, so hiding the dialog does not hide it with it.
  Button& skip = AddWidget<Button>(scene, holder, "skip", {});
  FitAsLaidOut(skip, data.skip);
  skip.termKey = data.skipTerm;
  skip.onClick.Bind(tutorial, &VantorTutorial::FinishedTutorial);
  tutorial.buttonSkipTutorial = Ref<GameObject>(&skip.gameObject());

  // Keeps list order, so entry i of each vector is the hint for step i, and backTo counts within
  // the same lesson.
  auto hints = [&](const std::vector<TutorialData::Hint>& list, const char* lesson, std::vector<Ref<GameObject>>& out) {
    for (size_t i = 0; i < list.size(); ++i)
      out.emplace_back(&BuildHint(scene, holder, std::string("hint ") + lesson + " " + std::to_string(i), list[i]));
  };
  hints(data.restArea, "restarea", tutorial.navigationsRestArea);
  hints(data.waremine, "waremine", tutorial.navigationsWaremine);
  hints(data.classTask, "class", tutorial.navigationsClass);
  return holder;
}

}  // namespace vantor
