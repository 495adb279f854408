#pragma once
// A class task: own a number of standing buildings of one kind.

#include "core/VantorConstant.h"
#include "progression/DataTask.h"

namespace vantor {

class DataTaskBuilding : public DataTask {
 public:
  TypeBuilding targetBuilding = TypeBuilding::None;

  std::string GetName() const override;
  const Sprite* GetIcon() const override;
  int32_t GetTotalHave() const override;
  void SendResources() override;
  TypeTask GetTypeTask() const override { return TypeTask::TaskBuilding; }
};

}  // namespace vantor
