#pragma once
// Switching between the application's scenes (0: loading screen, 1: colony), optionally in the
// background with a progress value. The application owns the scenes and carries the switch out
// between frames.

#include <functional>

namespace vantor {

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Replaces the running scene after the current frame.
  virtual void LoadScene(int index) = 0;
  // Prepares a scene over several frames; progress() goes from 0 to 1, then it becomes the running
  // scene (or waits for Activate() when `activateWhenReady` is false).
  virtual void LoadSceneAsync(int index, bool activateWhenReady = true) = 0;
  virtual float progress() const = 0;
  virtual bool isLoading() const = 0;
  virtual void Activate() = 0;
};

// Records requests; the test or runner that owns the scenes acts on them.
class HeadlessSceneLoader : public SceneLoader {
 public:
  int requested = -1;
  bool async = false;
  bool activateWhenReady = true;
  float loadProgress = 0;
  void LoadScene(int index) override {
    requested = index;
    async = false;
  }
  void LoadSceneAsync(int index, bool activate) override {
    requested = index;
    async = true;
    activateWhenReady = activate;
  }
  float progress() const override { return loadProgress; }
  bool isLoading() const override { return requested >= 0; }
  void Activate() override { activateWhenReady = true; }
};

}  // namespace vantor
