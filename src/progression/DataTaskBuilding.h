#pragma once
// A class task: own a number of buildings of one kind.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskBuilding : public DataTask {
 public:
  TypeBuilding targetBuilding = TypeBuilding::None;

  TypeTask GetTypeTask() const override { return TypeTask::TaskBuilding; }
};

}  // namespace vantor
