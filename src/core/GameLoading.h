#pragma once
// The loading screen, the application's first scene (index 0): after a few seconds it loads the
// colony scene (index 1) in the background and shows the progress on its slider. The colony
// scene's own start-up, with the restore of the save, begins once that scene is running.
//
// The routine starts on the screen's first frame, and again when the player agrees in the
// dialog; each start is a routine of its own, and whichever load completes first replaces the
// scene and ends both. The dialog does not hold the load back.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Ui.h"

namespace vantor {

class GameLoading : public ComponentOf<GameLoading> {
 public:
  static constexpr int kColonyScene = 1;
  // A background load reports 0.9 once the scene is ready to take over; the slider is full from there.
  static constexpr float kReadyProgress = 0.9f;

  Ref<Slider> slider;              // the load's progress, 0 to 1; may be empty
  Ref<GameObject> textLoading;     // says that the game is loading
  Ref<GameObject> containerDialog;  // a dialog with an agree and a reject button
  float timeBeforeLoading = 5;     // seconds before the load begins

  void Start() override;
  void DialogAgree();
  void DialogReject();
  void RemapRefs(CloneMap& map) override;

 private:
  Routine LoadingScene(int index);
};

}  // namespace vantor
