#pragma once
// What the seven extensions (production sites) share: the one worker slot, hit points, the
// registration with the manager, the name from the kind word and instance number, the wreck into
// Trash, the tap flag, the working effect and sound, and the frame step that drives the kind's job.
//
// First frame: registers with the manager, asks for a navigation rescan, takes the sound source
// on its own object and names itself "<kind word> <instance number>". Every frame: wrecks at 0 hit
// points (unregister, 50 Trash, destroyed at the end of the frame), handles a tap, runs the
// kind's own machine step, and while a worker is attached, the kind's presence step.
//
// The extension holds its worker by plain reference; the worker holds the extension as its job
// place. Neither owns the other.

#include <cstdint>
#include <optional>
#include <string>

#include "core/VantorConstant.h"
#include "core/VantorInt32.h"
#include "extensions/OrvIJobPlace.h"
#include "extensions/VantorIExtension.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class VantorWorker;

class VantorExtension : public Component, public OrvIJobPlace, public VantorIExtension {
 public:
  int32_t energyConsume = 0;  // energy one job takes from the worker (template)
  Ref<VantorWorker> targetWorker;  // the attached worker; empty = free
  int32_t currentHealth = 100;
  int32_t maxHealth = 100;
  bool _isUsed = false;  // a job step is running; no other starts meanwhile
  Ref<AudioSource> _audioWorking;  // found on the extension's own object on its first frame
  Ref<GameObject> _effectWorking;  // the current copy of the manager's working effect
  bool _isMe = false;  // tap flag: the extension's collider was pressed

  static constexpr int32_t kWreckTrash = 50;

  // The word its object name starts with ("anvil "), which work areas look for.
  virtual const char* NamePrefix() const = 0;

  // --- OrvIJobPlace
  std::optional<std::string> GetNameWorker() const override;
  bool HeldBy(const VantorWorker& worker) const override;
  bool HaveWorker() const override;
  void SetWorker(VantorWorker& worker) override;
  void SetNoWorker() override;
  int32_t GetEnergyConsume() const override { return energyConsume; }
  GameObject* GetPlace() const override;

  // --- VantorIExtension
  std::string GetName() const override;
  void SubstractHealth(int32_t amount) override { currentHealth = ClampedInt32(int64_t{currentHealth} - amount); }
  bool AddHealth(int32_t amount) override;
  int32_t GetMaxHealth() const override { return maxHealth; }
  int32_t GetCurrentHealth() const override { return currentHealth; }
  GameObject& GetTransform() const override { return gameObject(); }

  // Pulled down by the player: the whole health goes and the extension is wrecked at once (out of
  // the registry, 50 Trash, destroyed at the end of the frame), so the Trash is in the ledger
  // whatever runs before or after this frame. A wrecked extension gives nothing more.
  void Demolish();

  // True when the pointer lies over an on-screen interface element.
  bool IsPointerOverUIObject() const;

  // --- Engine hooks.
  void Start() override;
  void Update() override;
  void OnPointerDown() override { _isMe = true; }
  void OnDestroy() override;

 protected:
  VantorExtension() = default;
  VantorExtension(const VantorExtension&) = default;

  // SetWorker's test beyond a free slot and a ready worker: by default the worker was sent for
  // this kind.
  virtual bool Accepts(const VantorWorker& worker) const;
  virtual bool HasWorkingSound() const { return true; }
  virtual void FirstFrame() {}
  // Runs every frame before the worker part, worker or not (the pumpjack's machine, the
  // vineyard's ripeness).
  virtual void MachineStep() {}
  // Runs every frame while a worker is attached.
  virtual void Presence(VantorWorker& worker) = 0;

  // `_isUsed` false, the worker not finished and sent for `kind`.
  bool BeginCondition(const VantorWorker& worker, TypeExtension kind) const;
  bool BeginCondition(const VantorWorker& worker) const { return BeginCondition(worker, GetType()); }
  // While a job runs and the sound has run out: a fresh copy of the working effect and the sound
  // again.
  void RestartWorkingEffect();
  // The job is over: the sound stops and the effect copy goes.
  void StopWorking();
  // Drops the worker and frees the slot for the next job.
  void Release();
  // A worker short of this site's energy is marked to go home and eat, and let go.
  bool SendHomeIfTired(VantorWorker& worker);
  VantorWorker* Worker() const;

 private:
  void Wreck();
  void HandleTap();
  bool wrecked_ = false;
};

}  // namespace vantor
