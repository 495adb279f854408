#pragma once
// A class task: own a number of standing extensions of one kind.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskExtension : public DataTask {
 public:
  TypeExtension targetExtension = TypeExtension::None;

  std::string GetName() const override;
  const Sprite* GetIcon() const override;
  int32_t GetTotalHave() const override;
  void SendResources() override;
  TypeTask GetTypeTask() const override { return TypeTask::TaskExtension; }
};

}  // namespace vantor
