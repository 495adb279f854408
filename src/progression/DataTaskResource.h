#pragma once
// A class task: hold an amount of one resource; completing it hands that amount over.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskResource : public DataTask {
 public:
  TypeConsumable targetResource = TypeConsumable::None;

  std::string GetName() const override;
  const Sprite* GetIcon() const override;
  int32_t GetTotalHave() const override;
  void SendResources() override;
  TypeTask GetTypeTask() const override { return TypeTask::TaskResource; }
};

}  // namespace vantor
