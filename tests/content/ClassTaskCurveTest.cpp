// The shipped class tasks as a curve a player can climb: the numbers older saves hold still name
// the same tasks, some task is open at every class point, each task's target can be made by the
// time it is offered, and a new colony can finish a task from what it starts with.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "progression/VantorClassTask.h"

namespace vantor {
namespace {

constexpr float kStep = 0.02f;

class ShippedTasks : public ::testing::Test {
 protected:
  ShippedTasks() : platform(1, /*realFiles=*/true) {
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    colony = BuildColonyScene(scene, content);
    scene.Frame(kStep);
  }
  const std::vector<VantorITask*>& Offered() const { return VantorClassTask::current->allTask; }

  // The class points at which a resource can be made: its own threshold, its recipe's building and
  // site, and everything its materials need.
  int32_t MadeFrom(TypeConsumable kind, int depth = 0) const {
    int32_t need = 0;
    for (const auto& r : content.resources)
      if (r.typeConsumable == kind) need = r.needClassPoint;
    if (depth > 8) return need;
    for (const VantorRecipeData& recipe : content.recipes) {
      if (recipe.targetResource != kind) continue;
      need = std::max({need, Threshold(recipe.targetBuilding), Threshold(recipe.targetExtension)});
      for (const VantorMaterialRecipeData& m : recipe.dataMaterials) need = std::max(need, MadeFrom(m.targetResource, depth + 1));
    }
    return need;
  }
  int32_t Threshold(TypeBuilding kind) const {
    for (const auto& b : content.buildings)
      if (b.typeBuilding == kind) return b.needClassPoint;
    return 0;
  }
  int32_t Threshold(TypeExtension kind) const {
    for (const auto& e : content.extensions)
      if (e.typeExtension == kind) return e.needClassPoint;
    return 0;
  }

  HeadlessPlatform platform;
  GameContent content;
  Scene scene{platform};
  ColonyScene colony;
};

TEST_F(ShippedTasks, TheIdsAreThePlacesInTheOfferingOrderThatOlderSavesHold) {
  ASSERT_FALSE(Offered().empty());
  const ClassTaskList& authored = content.classTasks;
  EXPECT_EQ(Offered().size(), authored.buildings.size() + authored.extensions.size() + authored.resources.size())
      << "every authored task is offered";
  for (size_t i = 0; i < Offered().size(); ++i) EXPECT_EQ(Offered()[i]->GetTaskID(), static_cast<int32_t>(i + 1));
}

TEST_F(ShippedTasks, SomeTaskIsOpenAtEveryClassPointUntilAllAreFinished) {
  std::vector<int32_t> needs;
  for (const VantorITask* task : Offered()) needs.push_back(task->GetNeedPoint());
  std::sort(needs.begin(), needs.end());
  // With n tasks finished (n class points), the n + 1-th cheapest must be offered.
  for (size_t n = 0; n < needs.size(); ++n) ASSERT_LE(needs[n], static_cast<int32_t>(n)) << "at " << n << " class points";
}

TEST_F(ShippedTasks, EveryTargetCanBeMadeWhenItsTaskIsOffered) {
  for (const VantorITask* task : Offered()) {
    int32_t need = 0;
    if (auto* r = dynamic_cast<const DataTaskResource*>(task)) need = MadeFrom(r->targetResource);
    if (auto* b = dynamic_cast<const DataTaskBuilding*>(task)) need = Threshold(b->targetBuilding);
    if (auto* e = dynamic_cast<const DataTaskExtension*>(task)) need = Threshold(e->targetExtension);
    EXPECT_LE(need, task->GetNeedPoint()) << "task " << task->GetTaskID() << " (" << task->GetName() << ")";
  }
}

TEST_F(ShippedTasks, ANewColonyCanFinishATaskWithWhatItStartsWith) {
  int32_t credit = 0;
  for (const auto& r : content.resources)
    if (r.typeConsumable == TypeConsumable::CloudCredit) credit = r.total;
  bool affordable = false;
  for (const VantorITask* task : Offered()) {
    auto* b = dynamic_cast<const DataTaskBuilding*>(task);
    if (!b || task->GetNeedPoint() > 0 || task->GetTargetValue() != 1) continue;
    for (const auto& record : content.buildings)
      if (record.typeBuilding == b->targetBuilding && record.typeConsumable == TypeConsumable::CloudCredit &&
          record.price <= credit)
        affordable = true;
  }
  EXPECT_TRUE(affordable) << "no building task at 0 points that the starting credit buys";
}

}  // namespace
}  // namespace vantor
