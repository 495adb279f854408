// The application's two scenes as the game runs them: it opens on the loading screen, which loads
// the colony (restoring its save), and the coordinate center's reset returns to the loading
// screen and from there to a fresh colony.

#include <gtest/gtest.h>

#include <string>

#include "app/ColonyRunner.h"
#include "buildings/VantorBuildingCoordinateCenter.h"
#include "core/VantorManager.h"
#include "core/VantorSaveSystem.h"
#include "platform/FileSystem.h"
#include "TempFolder.h"

namespace vantor {
namespace {

RunnerOptions Game() {
  RunnerOptions options;
  options.memoryFiles = true;
  options.loadingScreen = true;
  return options;
}

// Steps until the colony scene runs; the game seconds that took, or -1 past the budget.
double UntilColony(ColonyRunner& runner, double budget) {
  const double from = runner.seconds();
  while (runner.seconds() - from < budget) {
    runner.Step();
    if (runner.sceneIndex() == ColonyRunner::kColonyScene) return runner.seconds() - from;
  }
  return -1;
}

TEST(LoadingScreen, GameOpensOnTheLoadingScreenAndRestoresTheColonyOnceLoaded) {
  const test::TempDir folder("vantor-loading");
  const std::string save = folder.File("data.vantor");
  {
    RunnerOptions options;
    options.memoryFiles = true;
    ColonyRunner first(options);
    first.Step();
    VantorManager::current->SetDataResource(TypeConsumable::CloudCredit, 777);
    ASSERT_EQ(first.WriteSave(save), "");
  }
  RunnerOptions options = Game();
  options.saveFile = save;
  ColonyRunner runner(options);
  ASSERT_EQ(runner.error(), "");
  EXPECT_EQ(runner.sceneIndex(), ColonyRunner::kLoadingScene);
  EXPECT_FALSE(VantorManager::current);
  const double took = UntilColony(runner, 10);
  EXPECT_GE(took, 5.0) << "the screen's wait";
  EXPECT_LT(took, 5.2) << "then a frame to load and one to take over";
  runner.Step();
  ASSERT_TRUE(VantorManager::current);
  EXPECT_FALSE(VantorManager::current->theFirst);
  EXPECT_EQ(VantorManager::current->GetDataResource(TypeConsumable::CloudCredit), 777);
}

TEST(LoadingScreen, ResetReturnsToTheLoadingScreenAndAFreshColony) {
  ColonyRunner runner(Game());
  ASSERT_GE(UntilColony(runner, 10), 0);
  runner.Step();
  VantorManager::current->SetDataResource(TypeConsumable::CloudCredit, 777);
  VantorManager::current->SaveGameData();
  ASSERT_TRUE(runner.platform().memoryFiles.Exists(VantorSaveSystem::SavePath()));

  VantorBuildingCoordinateCenter::current->ResetGame();
  runner.Step();
  EXPECT_EQ(runner.sceneIndex(), ColonyRunner::kLoadingScene);
  EXPECT_FALSE(runner.platform().memoryFiles.Exists(VantorSaveSystem::SavePath())) << "the data folder is emptied";
  ASSERT_GE(UntilColony(runner, 10), 0);
  runner.Step();
  EXPECT_TRUE(VantorManager::current->theFirst);
  EXPECT_NE(VantorManager::current->GetDataResource(TypeConsumable::CloudCredit), 777);
}

}  // namespace
}  // namespace vantor
