#pragma once
// A worker of the colony: its health, energy and job flags, and the three places of its life
// (home door, job door, job site). Its object name is its identity: doors, sites, panels and the
// save compare workers by name, so two workers that drew the same name are one to all of them.
//
// The worker never picks work itself. The job door hands it to the dispatcher (VantorRecipes),
// which writes the plan into the job_ fields and sets the destination; the site it touches takes
// its energy and marks it finished. Every frame the worker decides only where to walk between home,
// office and site, which pose to take and which carried item to show.

#include <cstdint>

#include "core/VantorConstant.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Navigation.h"
#include "platform/Ref.h"

namespace vantor {

class VantorDoorRestArea;
class VantorIJobDoor;
class OrvIJobPlace;
class Collider;

class VantorWorker : public ComponentOf<VantorWorker> {
 public:
  Ref<VantorDoorRestArea> targetDoorRestArea;  // home; set by the door that claimed the worker
  Ref<VantorIJobDoor> targetJob;               // the job door it was employed at; empty = no job
  Ref<OrvIJobPlace> targetJobPlace;            // the job site it has taken by touching it
  int32_t maxHealth = 20;
  int32_t currentHealth = 20;  // below 1 the worker is removed
  int32_t maxEnergy = 100;
  int32_t currentEnergy = 100;  // sites subtract their consumption
  TypeConsumable job_TargetResource = TypeConsumable::None;  // the product carried back
  TypeExtension job_TargetExtension = TypeExtension::None;   // None for a field job place
  bool job_NoEnergy = false;  // a site found the worker too tired: it goes home to eat
  bool job_Ready = false;     // at (or walking from) its office door, may be dispatched
  bool job_Working = false;
  bool job_Finished = false;  // walking the product back to the office
  TypeConsumable job_TargetPreResource = TypeConsumable::None;   // input carried to the site
  TypeConsumable job_TargetPlanResource = TypeConsumable::None;  // product the dispatcher planned

  // Visuals, each shown or hidden as a whole; children of the worker's own tree, any may be empty.
  Ref<GameObject> part_Pointer;  // selection marker, shown by the worker panel
  Ref<GameObject> part_ResourceAsdiumOre;
  Ref<GameObject> part_ResourceCorn;
  Ref<GameObject> part_ResourceRoastedCorn;
  Ref<GameObject> part_ResourceBarrel;
  Ref<GameObject> part_ResourceWater;
  Ref<GameObject> part_RoastedCorn;  // the cob held over a campfire
  Ref<GameObject> part_ForgeHammer;
  Ref<GameObject> part_ForgeAsdiumOre;
  Ref<GameObject> part_ResourceCornOil;
  Ref<GameObject> part_ResourceBowl;
  Ref<GameObject> part_ResourceGrits;
  Ref<GameObject> part_ResourceBlackOil;
  Ref<GameObject> part_ResourceGrape;

  // Found on the worker's object on its first frame. Bools: "isWalk", "isWorking",
  // "isFinishedWorking", "isCampfire", "isForge", "isHold", "isShoot".
  Ref<Animator> anim;
  Ref<NavAgent> agent;  // the worker only ever sets its destination

  bool _inHome = false;    // touched its own rest-area door; cleared only on the way to the office
  bool _inOffice = false;  // inside its job door's trigger volume
  Ref<GameObject> objectTextName;  // floating name label (carries a Label)
  float smoothRotationTextName = 10;  // degrees per second the label may turn
  Vec3 _fixPosition;  // position after this frame's ground clamp
  bool isBackup = false;  // restored from a save: keeps its saved name
  bool _isMe = false;     // tap flag: the worker's collider was pressed this frame

  // --- Operations other classes call.
  void FindRestArea();  // walk home, look for a home, or go on with the job cycle
  void GoToOffice();    // the job-cycle step of the frame
  void FindEat();       // walk home to eat
  void EatAnything();   // eat once at home and return to the office
  // Clears job_TargetResource, job_TargetExtension, job_Ready, job_Finished, job_Working; keeps
  // the pre- and plan-resources and job_NoEnergy.
  void ResetJobStatus();
  void ResetAnimation();         // every animator bool false
  void HiddenAllPartResource();  // hides every carried item and tool (not part_Pointer)
  Vec3 MyPosition() const { return gameObject().Position(); }

  // --- Engine hooks.
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnPointerDown() override { _isMe = true; }
  void RemapRefs(CloneMap& map) override;

 private:
  void OnContact(Collider& other);
  void StandStill();
  void WalkTo(Vec3 position);
  void SetAnim(const char* name, bool value);
  static void Show(const Ref<GameObject>& part, bool shown);
  void ShowCarriedProduct();  // walking back with the product
  void ShowCarriedInput();    // walking to the site with its input
  void ShowWorkingPose();
  void TurnNameLabel();
};

}  // namespace vantor
