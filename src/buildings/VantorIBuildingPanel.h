#pragma once
// The panel a tapped building opens: the job-building panel for kitchens, minprods and waremines,
// the rest-area panel for rest areas. Each panel stores itself in the slot of its kind when it is
// created (the last one wins) and reads empty once it is destroyed; with the slot empty a tap
// opens nothing.

#include "platform/Ref.h"

namespace vantor {

class GameObject;

class VantorIBuildingPanel {
 public:
  virtual ~VantorIBuildingPanel() = default;
  // Shows the panel for this building (closing the other building panels) and has the camera
  // follow the building.
  virtual void ShowBuilding(GameObject& building) = 0;

  static inline Ref<VantorIBuildingPanel> jobPanel;       // opened by kitchens, minprods, waremines
  static inline Ref<VantorIBuildingPanel> restAreaPanel;  // opened by rest areas
};

}  // namespace vantor
