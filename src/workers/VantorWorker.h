#pragma once
// A worker of the colony: its health, energy and job flags, and the three places of its life
// (home door, job door, job site). Its object name is its identity.

#include <cstdint>

#include "core/VantorConstant.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace vantor {

class VantorDoorRestArea;
class VantorIJobDoor;
class OrvIJobPlace;
class Animator;
class NavAgent;

class VantorWorker : public ComponentOf<VantorWorker> {
 public:
  Ref<VantorDoorRestArea> targetDoorRestArea;  // home; set by the door that claimed the worker
  Ref<VantorIJobDoor> targetJob;               // the job door it was employed at; empty = no job
  Ref<OrvIJobPlace> targetJobPlace;            // the job site it has taken
  int32_t maxHealth = 20;
  int32_t currentHealth = 20;
  int32_t maxEnergy = 100;
  int32_t currentEnergy = 100;
  TypeConsumable job_TargetResource = TypeConsumable::None;
  TypeExtension job_TargetExtension = TypeExtension::None;
  bool job_NoEnergy = false;
  bool job_Ready = false;
  bool job_Working = false;
  bool job_Finished = false;
  TypeConsumable job_TargetPreResource = TypeConsumable::None;
  TypeConsumable job_TargetPlanResource = TypeConsumable::None;
  bool isBackup = false;  // restored from a save: keeps its saved name
  bool _inHome = false;
  bool _inOffice = false;
  bool _isMe = false;

  Vec3 MyPosition() const { return gameObject().Position(); }

  void Start() override;
  void OnDestroy() override;
};

}  // namespace vantor
