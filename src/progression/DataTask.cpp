/*
 * Answers the class panel's questions about the three kinds of task by asking the scene's manager
 * afresh at each call, so progress follows the colony as it changes. Without a manager, names are
 * empty, icons null and counts 0. Only a resource task takes anything when it is handed over.
 */
#include "buildings/VantorIBuilding.h"
#include "core/VantorManager.h"
#include "extensions/VantorIExtension.h"
#include "progression/DataTaskBuilding.h"
#include "progression/DataTaskExtension.h"
#include "progression/DataTaskResource.h"

namespace vantor {
namespace {

const VantorManager* Manager() { return VantorManager::current.get(); }

}  // namespace

std::string DataTaskResource::GetName() const { return Manager() ? Manager()->GetName(targetResource) : std::string(); }
const Sprite* DataTaskResource::GetIcon() const { return Manager() ? Manager()->GetIcon(targetResource) : nullptr; }
int32_t DataTaskResource::GetTotalHave() const { return Manager() ? Manager()->GetDataResource(targetResource) : 0; }
// Takes the target amount and not the whole stock: with 120 held and a target of 100, 100 are
// subtracted. The amount held is not tested here, so the caller compares it with the target first.
void DataTaskResource::SendResources() {
  if (VantorManager* manager = VantorManager::current.get()) manager->SubResource(targetResource, targetValue);
}

std::string DataTaskBuilding::GetName() const { return Manager() ? Manager()->GetName(targetBuilding) : std::string(); }
const Sprite* DataTaskBuilding::GetIcon() const { return Manager() ? Manager()->GetIcon(targetBuilding) : nullptr; }
// What stands now: a destroyed building has left the registry.
int32_t DataTaskBuilding::GetTotalHave() const {
  int32_t count = 0;
  if (const VantorManager* manager = Manager())
    for (const Ref<VantorIBuilding>& building : manager->buildings)
      if (const VantorIBuilding* b = building.get(); b && b->GetBuildingType() == targetBuilding) ++count;
  return count;
}
void DataTaskBuilding::SendResources() {}  // the buildings stay

std::string DataTaskExtension::GetName() const { return Manager() ? Manager()->GetName(targetExtension) : std::string(); }
const Sprite* DataTaskExtension::GetIcon() const { return Manager() ? Manager()->GetIcon(targetExtension) : nullptr; }
int32_t DataTaskExtension::GetTotalHave() const {
  // Empty references in the registry are passed over: two sites of the target kind, one of another
  // kind and one empty reference count as 2.
  int32_t count = 0;
  if (const VantorManager* manager = Manager())
    for (const Ref<VantorIExtension>& extension : manager->extensions)
      if (const VantorIExtension* e = extension.get(); e && e->GetType() == targetExtension) ++count;
  return count;
}
void DataTaskExtension::SendResources() {}  // the sites stay

}  // namespace vantor
