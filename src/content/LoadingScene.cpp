/*
 * Builds the widget tree of the loading screen and wires it to one GameLoading component. The
 * builder creates that component first, then hands it references to the text, the slider and the
 * dialog as each is made. The dialog's two buttons call back into the same component, and the
 * caller gets the root and the dialog.
 */
#include "content/LoadingScene.h"

#include "content/WidgetBuild.h"
#include "core/GameLoading.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

// The term serves twice, as the button object's name and as its caption key.
void DialogButton(Scene& scene, GameObject& dialog, const char* term, Rect rect, GameLoading& loading,
                  void (GameLoading::*operation)()) {
  auto& button = AddWidget<Button>(scene, dialog, term, rect);
  button.termKey = term;
  button.onClick.Bind(loading, operation);
}

}  // namespace

LoadingScene BuildLoadingScene(Scene& scene, const GameContent& content) {
  LoadingScene out;
  scene.Build([&] {
    // Laid out from the middle of the screen, whatever size the window has or takes.
    GameObject& root = scene.CreateObject("Loading");
    auto& backdrop = root.AddComponent<Panel>();
    FitIn(backdrop, {}).insideBars = false;
    // Only the anchor moves to the centre, so each rect does its own centring: a width of 400
    // starts at -200.
    const auto middle = [](Widget& w) -> Widget& {
      w.anchor = {0.5f, 0.5f};
      return w;
    };
    auto& loading = root.AddComponent<GameLoading>();
    loading.timeBeforeLoading = content.loadingSeconds;

    auto& text = AddWidget<Label>(scene, root, "loading text", {-200, -60, 400, 28});
    middle(text);
    text.termKey = "loading.text";
    text.align = Label::Align::Center;
    loading.textLoading = Ref<GameObject>(&text.gameObject());

    auto& bar = AddWidget<Slider>(scene, root, "progress", {-200, 0, 400, 20});
    middle(bar);
    // The slider only displays progress here, so the player must not be able to drag it.
    bar.interactable = false;
    loading.slider = Ref<Slider>(&bar);

    auto& dialog = AddWidget<Panel>(scene, root, "dialog", {-220, -200, 440, 150});
    middle(dialog);
    auto& question = AddWidget<Label>(scene, dialog.gameObject(), "question", {16, 20, 408, 48});
    question.termKey = "loading.dialog.text";
    DialogButton(scene, dialog.gameObject(), "loading.dialog.agree", {16, 90, 200, 40}, loading, &GameLoading::DialogAgree);
    DialogButton(scene, dialog.gameObject(), "loading.dialog.reject", {224, 90, 200, 40}, loading,
                 &GameLoading::DialogReject);
    loading.containerDialog = Ref<GameObject>(&dialog.gameObject());
    // The dialog is built even when the content doesn't ask for it, so the references to it are
    // set either way and only its active state differs.
    dialog.gameObject().SetActive(content.loadingDialog);

    out.screen = &root;
    out.dialog = &dialog.gameObject();
  });
  return out;
}

}  // namespace vantor
