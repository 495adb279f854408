#pragma once
// The real colony scene with its settings panel, on a persistent data folder in memory; the
// panel's controls are pressed as the player presses them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ColonyScene.h"
#include "content/GameContent.h"
#include "core/VantorSaveSystem.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "ui/VantorSettings.h"
#include "world/CameraController.h"

namespace vantor {

class SettingsScene : public ::testing::Test {
 public:
  static constexpr float kStep = 0.02f;

  SettingsScene() : platform(1, /*realFiles=*/false) {
    platform.files = &platform.posixFiles;
    content = LoadGameContent(platform, VANTOR_DATA_DIR);
    platform.files = &platform.memoryFiles;
    platform.memoryFiles.CreateDirectories(platform.headlessDevice.dataPath, nullptr);
    VantorSaveSystem::Use(platform.headlessDevice, platform.memoryFiles);
  }
  ~SettingsScene() override {
    scene.reset();
    VantorSaveSystem::Release();
  }

  // A fresh colony scene (a restart when one ran before); its first frame restores the save.
  void Open() {
    scene.reset();
    scene = std::make_unique<Scene>(platform);
    colony = BuildColonyScene(*scene, content);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene->Frame(kStep);
  }
  void Seconds(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.5f) scene->Frame(0.5f);
  }

  VantorSettings& Settings() const { return *VantorSettings::current; }
  GameObject& Panel() const { return *Settings().containerUI; }
  // A control of the settings (in the panel's columns, or the game screen's), by its name.
  template <class W>
  W& Control(const std::string& name) const {
    GameObject* o = Panel().FindChild(name);
    for (const char* column : {"body/left column/", "body/right column/"})
      if (!o) o = Panel().FindChild(column + name);
    if (!o) o = colony.settings->FindChild(name);
    if (GameObject* hud = colony.settings->parent() ? colony.settings->parent()->FindChild("HUD") : nullptr; !o && hud)
      o = hud->FindChild(name);
    if (!o) o = scene->Find(name);
    EXPECT_NE(o, nullptr) << "no control " << name;
    W* w = o ? o->GetComponent<W>() : nullptr;
    EXPECT_NE(w, nullptr) << name << " is no such widget";
    return *w;
  }
  void Press(const std::string& button) {
    Control<Button>(button).Click();
    Frames(1);
  }
  // The button on the HUD's strip that opens the settings.
  void OpenPanel() {
    Control<Button>("open settings").Click();
    Frames(1);
  }

  const std::string& LastClip() const {
    static const std::string none;
    return platform.audioDevice.played.empty() ? none : platform.audioDevice.played.back().clip;
  }
  const std::string& PressCue() const { return content.cueClips[0]; }
  float Level(const char* name) const {
    float db = 1;
    EXPECT_TRUE(platform.mixer.GetFloat(name, db)) << name;
    return db;
  }
  bool SaveExists() const { return platform.memoryFiles.Exists(VantorSaveSystem::SavePath()); }
  Vec3 CameraAt() const { return CameraController::current->gameObject().Position(); }
  // The texts of the toasts on screen, in the language shown.
  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    for (GameObject* toast : scene->Find("Toasts")->children())
      if (auto* label = toast->GetComponentInChildren<Label>()) out.push_back(label->ShownText(platform.localization));
    return out;
  }

  HeadlessPlatform platform;
  GameContent content;
  std::unique_ptr<Scene> scene;
  ColonyScene colony;
};

}  // namespace vantor
