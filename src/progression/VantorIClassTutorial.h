#pragma once
// What the tutorial hears from the class panel: the player opened it, completed a class task
// there, or closed it. The tutorial sets itself as the class panel's `tutorial` when it is
// created; without one the panel works alone. Each call comes only after the action succeeded
// (a refused completion is never reported).

namespace vantor {

class VantorIClassTutorial {
 public:
  virtual ~VantorIClassTutorial() = default;
  virtual void OnClassPanelOpened() = 0;
  virtual void OnClassTaskCompleted() = 0;
  virtual void OnClassPanelClosed() = 0;
};

}  // namespace vantor
