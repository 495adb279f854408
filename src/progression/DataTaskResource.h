#pragma once
// A class task: hold an amount of one resource.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskResource : public DataTask {
 public:
  TypeConsumable targetResource = TypeConsumable::None;

  TypeTask GetTypeTask() const override { return TypeTask::TaskResource; }
};

}  // namespace vantor
