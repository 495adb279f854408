/*
 * Gathers the authored tasks into one list of pointers, then numbers those that have none.
 */
#include "progression/VantorClassTask.h"

namespace vantor {
namespace {

template <class Task>
void AddGroup(std::vector<Task>& authored, int32_t group, std::vector<VantorITask*>& out) {
  for (Task& task : authored)
    if (task.categoryTask == group) out.push_back(&task);
}

}  // namespace

// Leaves `allTask` and `filled_` at their defaults, since copied pointers would lead into the
// other registry's lists.
VantorClassTask::VantorClassTask(const VantorClassTask& other)
    : ComponentOf(other),
      maxGroup(other.maxGroup),
      allTaskBuilding(other.allTaskBuilding),
      allTaskExtension(other.allTaskExtension),
      allTaskResource(other.allTaskResource) {}

void VantorClassTask::FillTaskList() {
  if (filled_) return;
  filled_ = true;
  allTask.clear();
  for (int32_t group = 1; group <= maxGroup; ++group) {
    AddGroup(allTaskBuilding, group, allTask);
    AddGroup(allTaskExtension, group, allTask);
    AddGroup(allTaskResource, group, allTask);
  }
  // Numbered tasks still take up a place: authored numbers 0, 7, 0 become 1, 7, 3.
  for (size_t i = 0; i < allTask.size(); ++i)
    if (allTask[i]->GetTaskID() == 0) allTask[i]->SetTaskID(static_cast<int32_t>(i + 1));
}

VantorITask* VantorClassTask::FindTask(int32_t id) const {
  for (VantorITask* task : allTask)
    if (task->GetTaskID() == id) return task;
  return nullptr;
}

}  // namespace vantor
