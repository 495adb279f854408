#pragma once
// The class panel: the colony's grade and class points against the next grade's threshold, what
// that grade unlocks, and the open class tasks, each completed from its row. A scene singleton.
//
// The preview lists every catalog item (buildings, then extensions, then resources, each in
// catalog order) that unlocks above the present class points and at or below the next grade's
// threshold, so an item between two thresholds is shown too. The task list holds every offered,
// unfinished task the class points have reached, in offering order. Both are rebuilt when the panel
// opens and after each completion; the header follows the class points every frame it is open.

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class Image;
class Label;
class Slider;
class VantorClassHub;
class VantorIClassTutorial;
class VantorITask;
struct VantorDataBuilding;
struct VantorDataConsumable;
struct VantorDataExtension;

// One row of the next-unlock preview. The panel sets exactly one record (the catalogs own them for
// the whole scene); on its first frame the row shows that record's icon and name.
class VantorItemClassUnlock : public ComponentOf<VantorItemClassUnlock> {
 public:
  Ref<Image> iconUnlock;
  Ref<Label> textUnlock;
  const VantorDataConsumable* dataConsumable = nullptr;
  const VantorDataBuilding* dataBuilding = nullptr;
  const VantorDataExtension* dataExtension = nullptr;

  void Start() override;
  void RemapRefs(CloneMap& map) override;
};

// One row of the task list: icon, the target's name, the description, and "have/target".
class VantorItemClassTask : public ComponentOf<VantorItemClassTask> {
 public:
  Ref<Image> textIconTask;
  Ref<Label> textTaskName;
  Ref<Label> textTaskDescription;
  Ref<Label> textInfoProgress;
  VantorITask* dataTask = nullptr;  // a task of the registry, which outlives the rows it made
  Ref<VantorClassHub> hub;          // the panel that made the row

  void Start() override;
  void Update() override;
  void RemapRefs(CloneMap& map) override;
  // The row's complete button: asks its panel to complete the task.
  void MarkCompleted();
};

class VantorClassHub : public ComponentOf<VantorClassHub> {
 public:
  static inline Ref<VantorClassHub> current;

  Ref<GameObject> containerUI;  // the whole panel
  Ref<Label> textMyClass;          // "class: grade"
  Ref<Label> textClassInfoPoint;   // "points/next threshold"
  Ref<Slider> sliderProgressClass;  // the points against the next threshold, from 0
  Ref<GameObject> parentItem;       // the task rows' list
  Ref<GameObject> itemUI;           // a task row, with a VantorItemClassTask
  Ref<GameObject> containerNextUnlock;  // the preview's list
  Ref<GameObject> templateItemUnlock;   // a preview row, with a VantorItemClassUnlock
  Ref<GameObject> emptyNextUnlock;      // shown instead when the next grade unlocks nothing
  Ref<VantorIClassTutorial> tutorial;   // told of openings, completions and closings; may be empty

  void Awake() override { current = this; }
  void Start() override;
  void Update() override;  // the header, while the panel is open
  void RemapRefs(CloneMap& map) override;

  // Opens the panel (closing every other panel) with its lists rebuilt.
  void ShowUI();
  void HiddenUI();
  void UpdateNextClassUnlock();
  void UpdateTaskData();
  // Completes `task` when its target is reached: cue 0, a class point, the task's hand-over, a
  // CloudCredit, the reward toast, the lists rebuilt, its number in the finished list, and a save.
  // A task not reached, already finished or missing plays cue 1 and changes nothing. True when done.
  bool MarkCompleted(VantorITask* task);

  // What the open header shows, for tests and the front end alike.
  void RefreshHeader();
};

}  // namespace vantor
