/*
 * Builds the rest-area, extension and worker panels, each by the same pattern. A holder object
 * carries the controlling component and stays active; the visible window is a child that starts
 * inactive, so the component can open and close it without switching itself off. The builder
 * stores Refs to the window and its value labels in the component and binds the buttons to its
 * methods. The resident row is the exception: it is a template with a component of its own, handed
 * to the rest-area panel.
 */
#include "content/WorkerPanels.h"

#include "content/WidgetBuild.h"
#include "extensions/OrvToolsExtension.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "ui/OrvUIRestArea.h"
#include "ui/OrvUIRestAreaItems.h"
#include "ui/OrvUIWorker.h"

namespace vantor {
namespace {

// Fixed words in a muted colour. The label is returned so that a caller can restyle it, as the
// rest-area title does to become white.
Label& Caption(Scene& scene, GameObject& parent, const char* term, Rect rect, float size = 14) {
  Label& label = AddWidget<Label>(scene, parent, term, rect);
  label.SetTerm(term);
  label.fontSize = size;
  label.color = {0.7f, 0.78f, 0.86f, 1};
  return label;
}

// A label left without text; the caller stores the Ref in the component that owns the value.
Ref<Label> Value(Scene& scene, GameObject& parent, const char* name, Rect rect, float size = 16) {
  Label& label = AddWidget<Label>(scene, parent, name, rect);
  label.fontSize = size;
  return Ref<Label>(&label);
}

// A button named by its term, so that tests and scripts find it by what it says.
template <class T>
void Press(Scene& scene, GameObject& parent, const char* term, Rect rect, T& target, void (T::*operation)()) {
  Button& button = AddWidget<Button>(scene, parent, term, rect);
  button.termKey = term;
  button.onClick.Bind(target, operation);
}

// Makes a closed window. It always has a Panel, which is why callers dereference
// GetComponent<Panel>() without a null check. Callers that pass an empty rect must size the panel
// afterwards with FitIn or FitDialog.
GameObject& Window(Scene& scene, GameObject& holder, const char* name, Rect rect, const char* title = nullptr) {
  GameObject& o = scene.CreateObject(name, &holder);
  Panel& panel = o.AddComponent<Panel>();
  panel.rect = rect;
  if (title) panel.titleKey = title;
  o.SetActive(false);
  return o;
}

// Name, health and energy of a worker, as the worker panel and the rows show them.
void HealthAndEnergy(Scene& scene, GameObject& parent, float top, Ref<Label>& health, Ref<Label>& energy) {
  // The two pairs run from 10 to 226 dp (170 + 56). In a resident row that ends just short of the
  // follow button at 230, so widening a column here means moving the buttons there.
  Caption(scene, parent, "workerpanel.health", {10, top, 66, 20}, 13);
  health = Value(scene, parent, "health", {76, top, 44, 20}, 14);
  Caption(scene, parent, "workerpanel.energy", {124, top, 46, 20}, 13);
  energy = Value(scene, parent, "energy", {170, top, 56, 20}, 14);
}

void BuildWorkerPanel(Scene& scene, GameObject& root) {
  GameObject& holder = scene.CreateObject("WorkerPanel", &root);
  auto& panel = holder.AddComponent<OrvUIWorker>();
  GameObject& container = Window(scene, holder, "panel", {});
  // At most 360 × 244 and, with no alignment given, at the left and top of the room. The places
  // below are laid out for that size: two 164 dp buttons with an 8 dp gap end at 348, leaving 12,
  // and the last row ends at 228, leaving 16.
  FitIn(*container.GetComponent<Panel>(), {8, 0, 8, 8}, {360, 244});
  panel.containerToolsWorker = Ref<GameObject>(&container);
  panel.textWorkerName = Value(scene, container, "name", {14, 12, 250, 28}, 20);
  Press(scene, container, "workerpanel.close", {268, 8, 84, 40}, panel, &OrvUIWorker::HiddenUI);
  HealthAndEnergy(scene, container, 54, panel.textHealthInfo, panel.textEnergyInfo);
  panel.textStatus = Value(scene, container, "status", {14, 82, 332, 24}, 15);
  Press(scene, container, "workerpanel.previous", {12, 120, 164, 48}, panel, &OrvUIWorker::PrevWorker);
  Press(scene, container, "workerpanel.next", {184, 120, 164, 48}, panel, &OrvUIWorker::NextWorker);
  Press(scene, container, "workerpanel.feed", {12, 180, 164, 48}, panel, &OrvUIWorker::EatGrits);
  Press(scene, container, "workerpanel.go-home", {184, 180, 164, 48}, panel, &OrvUIWorker::GoToRestArea);
}

// One housed worker: name, job, health and energy; follow and feed at the side.
GameObject& RestAreaRow(Scene& scene) {
  // Being a template, the row makes its children template parts too, through ChildOf. Nothing of
  // it belongs to the list until the panel makes rows from it.
  GameObject& row = scene.CreateTemplate("resident row");
  Panel& strip = row.AddComponent<Panel>();
  // The 48 dp buttons stand in the middle of the height, (82 - 48) / 2 = 17, and end at 304 + 94 =
  // 398, inside the 404 dp width.
  strip.rect = {0, 0, 404, 82};
  strip.background = kRowBackground;
  auto& item = row.AddComponent<OrvUIItemRestArea>();
  item.texts.textWorkerName = Value(scene, row, "name", {10, 6, 216, 22});
  item.texts.textLieIdle = Value(scene, row, "job", {10, 30, 216, 20}, 14);
  HealthAndEnergy(scene, row, 56, item.texts.textHealthInfo, item.texts.textEnergyInfo);
  // Wide enough for the longest language's words ("Beri makan").
  Press(scene, row, "restarea.follow", {230, 17, 70, 48}, item, &OrvUIItemRestArea::FollowWorker);
  Press(scene, row, "restarea.feed", {304, 17, 94, 48}, item, &OrvUIItemRestArea::EatGrits);
  return row;
}

// The window has a fixed title row and a scrolling body. A height limit of 0 in FitIn lets it take
// all the room there is, and the alignment of 1 puts it at the right edge.
void BuildRestAreaPanel(Scene& scene, GameObject& root) {
  GameObject& holder = scene.CreateObject("RestAreaPanel", &root);
  auto& panel = holder.AddComponent<OrvUIRestArea>();
  GameObject& container = Window(scene, holder, "panel", {});
  // On the right, below the HUD, as tall as the screen leaves.
  FitIn(*container.GetComponent<Panel>(), {8, 0, 8, 8}, {424, 0}, {1, 0});
  panel.containerUI = Ref<GameObject>(&container);
  Caption(scene, container, "restarea.title", {12, 14, 300, 28}, 20).color = {1, 1, 1, 1};
  // Ends at 8 + 40 = 48 dp, exactly where the scrolling body begins, so rows never slide under the
  // button.
  Press(scene, container, "restarea.close", {328, 8, 84, 40}, panel, &OrvUIRestArea::HiddenUI);
  // Below the title row everything scrolls as one: the counts, the buttons and the residents.
  GameObject& body = ScrollingBody(scene, container, 48, 8, 6);
  // Holds widgets at their own places as a single entry of the body's list. Its height must cover
  // the last caption, 118 + 22 = 140; its width of 408 plus 8 dp on either side makes the window's
  // 424.
  GameObject& header = Block(scene, body, "header", {408, 140});
  Caption(scene, header, "restarea.workers", {4, 8, 220, 22}, 15);
  panel.textWorkerInfo = Value(scene, header, "workers", {228, 8, 90, 22});
  Caption(scene, header, "resource.grits.name", {4, 34, 220, 22}, 15);
  panel.textGrits = Value(scene, header, "grits", {228, 34, 90, 22});
  Press(scene, header, "restarea.repair", {4, 64, 132, 44}, panel, &OrvUIRestArea::ShowDialogBuildingRepair);
  Press(scene, header, "restarea.demolish", {144, 64, 132, 44}, panel, &OrvUIRestArea::ShowDialogBuildingDestroy);
  Caption(scene, header, "restarea.residents", {4, 118, 400, 22}, 15);
  // Grows with its rows instead of scrolling by itself, so the residents move together with the
  // header.
  GameObject& list = GrowingList(scene, body, "residents", 408, 6);
  panel.parentItem = Ref<GameObject>(&list);
  // The list starts empty; the panel gets the place for the rows and the template to make them
  // from.
  panel.itemContent = Ref<GameObject>(&RestAreaRow(scene));
}

void BuildExtensionPanel(Scene& scene, GameObject& root) {
  GameObject& holder = scene.CreateObject("ExtensionPanel", &root);
  auto& panel = holder.AddComponent<OrvToolsExtension>();
  // At the bottom left corner, whatever the screen's height.
  GameObject& container = Window(scene, holder, "panel", {8, -8, 360, 120});
  // Both are needed. The anchor measures from the parent's bottom left corner, and the pivot makes
  // the rect's place mean the panel's own bottom left corner, so y = -8 leaves 8 dp below it. With
  // the anchor alone the panel would hang off the screen.
  container.GetComponent<Panel>()->anchor = container.GetComponent<Panel>()->pivot = {0, 1};
  panel.container = Ref<GameObject>(&container);
  panel.textName = Value(scene, container, "name", {14, 14, 250, 28}, 20);
  Press(scene, container, "extensionpanel.close", {268, 8, 84, 40}, panel, &OrvToolsExtension::HiddenUI);
  // Only opens the dialog; the demolition itself is bound to the confirm button there.
  Press(scene, container, "extensionpanel.demolish", {12, 62, 336, 48}, panel, &OrvToolsExtension::ShowDialog);

  GameObject& dialog = Window(scene, holder, "dialog", {}, "extensionpanel.dialog");
  // On the 1280 × 720 dp screen this gives x = (1280 - 380) / 2 = 450 and y = 64 + 100 = 164.
  FitDialog(*dialog.GetComponent<Panel>(), {380, 200}, 100);
  panel.dialogDestroy = Ref<GameObject>(&dialog);
  Caption(scene, dialog, "extensionpanel.warning", {16, 44, 348, 72}, 16);
  Press(scene, dialog, "extensionpanel.confirm", {16, 140, 170, 44}, panel, &OrvToolsExtension::DestroyExtension);
  Press(scene, dialog, "extensionpanel.cancel", {194, 140, 170, 44}, panel, &OrvToolsExtension::HiddenDialog);
}

}  // namespace

void BuildWorkerPanels(Scene& scene, GameObject& interfaceRoot) {
  BuildRestAreaPanel(scene, interfaceRoot);
  BuildExtensionPanel(scene, interfaceRoot);
  BuildWorkerPanel(scene, interfaceRoot);
}

}  // namespace vantor
