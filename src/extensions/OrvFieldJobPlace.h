#pragma once
// What the three field job places (ore deposit, ripe corn, grape bunch) share: one worker by plain
// reference, the name from the kind word and instance number, the working effect and sound, and
// the frame step that turns the worker to face the place and starts the job.
//
// Field job places register nowhere and are not saved: corn and grapes are parts of their field's
// template, ore deposits part of the map.

#include <cstdint>
#include <optional>
#include <string>

#include "core/VantorConstant.h"
#include "extensions/OrvIJobPlace.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;

class OrvFieldJobPlace : public Component, public OrvIJobPlace {
 public:
  int32_t energyConsume = 0;  // energy one job takes (only the ore deposit takes any)
  int32_t timeWorking = 0;    // seconds of one job
  Ref<VantorWorker> targetWorker;
  bool _isUsed = false;  // a job is running
  Ref<AudioSource> _audioWorking;
  Ref<GameObject> _effectWorking;

  virtual const char* NamePrefix() const = 0;  // "asdiumore ", "corn ", "grape "
  virtual TypeConsumable GetResourceType() const = 0;

  // --- OrvIJobPlace
  std::optional<std::string> GetNameWorker() const override;
  bool HeldBy(const VantorWorker& worker) const override;
  bool HaveWorker() const override;
  void SetWorker(VantorWorker& worker) override;
  void SetNoWorker() override;
  int32_t GetEnergyConsume() const override { return energyConsume; }
  GameObject* GetPlace() const override;

  void Start() override;
  void Update() override;

 protected:
  OrvFieldJobPlace() = default;
  OrvFieldJobPlace(const OrvFieldJobPlace&) = default;

  // SetWorker's and the begin step's test of the place and the worker's errand.
  virtual bool OpenFor(const VantorWorker& worker) const = 0;
  // Whether the job may begin now (the ore deposit also wants an unfinished job).
  virtual bool CanBegin(const VantorWorker& worker) const { return OpenFor(worker); }
  // The ore deposit shows its effect only while a job runs; corn and grape whenever attached.
  virtual bool EffectOnlyWhileUsed() const { return false; }
  virtual void FirstFrame() {}
  virtual void LetsWork(VantorWorker& worker) = 0;

  void Release();
  VantorWorker* Worker() const;
  static void FinishJob(VantorWorker& worker, TypeConsumable report);

 private:
  void RestartWorkingEffect();
};

}  // namespace vantor
