#include "progression/VantorClassTask.h"

namespace vantor {
namespace {

template <class Task>
void AddGroup(std::vector<Task>& authored, int32_t group, std::vector<VantorITask*>& out) {
  for (Task& task : authored)
    if (task.categoryTask == group) out.push_back(&task);
}

}  // namespace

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
  for (size_t i = 0; i < allTask.size(); ++i) allTask[i]->SetTaskID(static_cast<int32_t>(i + 1));
}

}  // namespace vantor
