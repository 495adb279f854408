#pragma once
// A small colony for site cases: the manager with a resource catalog and room in the storage, the
// shipped site templates, and workers whose own frame step is switched off, so that a case
// drives the job place exactly as a worker touching it would (SetWorker, SetNoWorker).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/ExtensionTemplates.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "extensions/OrvIJobPlace.h"
#include "platform/FileSystem.h"
#include "platform/HeadlessPlatform.h"
#include "platform/Scene.h"
#include "workers/VantorWorker.h"

namespace vantor::test {

class SiteTest : public ::testing::Test {
 public:
  static constexpr float kStep = 0.1f;  // seconds per frame

  SiteTest() {
    GameContent content;
    PosixFileSystem disk;
    content.extensionNumbers = LoadExtensionTemplateData(disk, VANTOR_DATA_DIR);
    scene->Build([&] {
      GameObject& m = scene->CreateObject("GameManager");
      auto& catalog = m.AddComponent<VantorConsumables>();
      for (int32_t k = 1; k <= VantorConstant::kConsumableCount; ++k) {
        VantorDataConsumable r;
        r.typeConsumable = static_cast<TypeConsumable>(k);
        r.inStorage = r.typeConsumable != TypeConsumable::Trash && r.typeConsumable != TypeConsumable::CloudCredit;
        catalog.consumables.push_back(r);
      }
      manager = &m.AddComponent<VantorManager>();
      manager->bonusMaxStorage = 10000;
      sites = BuildExtensionTemplates(*scene, content, nullptr);
      manager->effectWorking = Ref<GameObject>(sites.effectWorking);
    });
    Run(kStep);
  }

  int32_t Stock(TypeConsumable kind) const { return manager->GetDataResource(kind); }
  void SetStock(TypeConsumable kind, int32_t amount) { manager->SetDataResource(kind, amount); }

  // A copy of a template as the player would place it, after its first frame.
  template <class T>
  T& Place(const GameObject* original, Vec3 at = {20, 0, 20}) {
    GameObject& o = scene->Instantiate(*original, at, Quat{});
    Run(kStep);
    return *o.GetComponent<T>();
  }

  // A worker sent for `kind` with `plan`, ready at its door: what the dispatcher leaves behind.
  VantorWorker& Worker(TypeExtension kind, TypeConsumable plan, int32_t energy = 100) {
    GameObject& o = scene->CreateObject("worker " + std::to_string(++workers_));
    auto& w = o.AddComponent<VantorWorker>();
    w.SetEnabled(false);  // the case plays the worker's part itself
    w.job_TargetExtension = kind;
    w.job_TargetPlanResource = plan;
    w.currentEnergy = energy;
    w.job_Ready = true;
    return w;
  }

  // The worker touches the place: it offers itself and keeps the place if its name comes back.
  static bool Touch(OrvIJobPlace& place, VantorWorker& w) {
    if (place.HaveWorker()) return false;
    place.SetWorker(w);
    bool taken = place.GetNameWorker() == w.gameObject().name();
    if (taken) w.targetJobPlace = RefToInterface(&place);
    return taken;
  }

  // Whole frames: a case that checks just before and just after a wait ends stays exact.
  void Run(float seconds) {
    for (long n = std::lround(seconds / kStep); n > 0; --n) scene->Frame(kStep);
  }
  // Frames until `done` holds, at most `seconds`; false if it never did.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kStep) {
      if (done()) return true;
      scene->Frame(kStep);
    }
    return done();
  }

  HeadlessPlatform platform;
  std::unique_ptr<Scene> scene = std::make_unique<Scene>(platform);
  VantorManager* manager = nullptr;
  ExtensionTemplates sites;

 private:
  int workers_ = 0;
};

}  // namespace vantor::test
