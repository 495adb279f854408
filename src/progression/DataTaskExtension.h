#pragma once
// A class task: own a number of extensions of one kind.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskExtension : public DataTask {
 public:
  TypeExtension targetExtension = TypeExtension::None;

  TypeTask GetTypeTask() const override { return TypeTask::TaskExtension; }
};

}  // namespace vantor
