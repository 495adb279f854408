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
  // One bit per look or pose: what was last given to the object or animator (where known), and
  // what the step in progress asks for. A step hides everything and then shows what it needs, so
  // the asks are gathered and only the bits that end up different from the given state are set.
  struct Bits {
    uint16_t given = 0;
    uint16_t known = 0;  // none at first: the first ask of each bit is always carried out
    uint16_t wanted = 0;
    uint16_t asked = 0;
    void Ask(uint16_t mask, bool on) {
      asked |= mask;
      wanted = static_cast<uint16_t>(on ? wanted | mask : wanted & ~mask);
    }
    // The asked bits that must be carried out; `recheck`: bits given as on that others may turn off.
    uint16_t Stale(uint16_t recheck) const {
      return static_cast<uint16_t>(asked & (~known | (given ^ wanted) | (wanted & given & recheck)));
    }
    void Settle() {
      given = static_cast<uint16_t>((given & ~asked) | (wanted & asked));
      known |= asked;
      asked = 0;
    }
  };
  // Read by every step and every contact, so kept first, next to the flags the scene reads of every
  // component, with the job fields, the animator and the home and office flags right after.
  Bits looks_;
  Bits poses_;
  RefId posesOf_;  // the animator poses_ describes; another one (or none) starts it over
  uint8_t openSteps_ = 0;
  // The job door's object, learnt once per door (officeOf_: the door it was learnt of); nullptr
  // for a door of a kind that finds its object in its own way. The same of the home door.
  mutable RefId officeOf_;
  mutable GameObject* officeObject_ = nullptr;
  RefId homeOf_;
  GameObject* homeObject_ = nullptr;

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
  bool _inHome = false;    // touched its own rest-area door; cleared only on the way to the office
  bool _inOffice = false;  // inside its job door's trigger volume
  // Read every frame, so kept with the job state rather than behind the parts below.
  Vec3 _fixPosition;  // position after this frame's ground clamp
  bool isBackup = false;  // restored from a save: keeps its saved name
  bool _isMe = false;     // tap flag: the worker's collider was pressed this frame

  // Found on the worker's object on its first frame. Bools: "isWalk", "isWorking",
  // "isFinishedWorking", "isCampfire", "isForge", "isHold", "isShoot"; the worker is the only one
  // to set them and sets only those that change.
  Ref<Animator> anim;
  Ref<NavAgent> agent;  // the worker only ever sets its destination

  // Visuals, each shown or hidden as a whole; children of the worker's own tree, any may be empty.
  // The worker remembers what it last showed and touches an item only when that changes: point
  // these at their objects before its first frame and show or hide them only through it (the
  // roasting cob, which the campfire puts away itself, it shows again while it still wants it).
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

  Ref<GameObject> objectTextName;  // floating name label (carries a Label); remembered like the parts
  float smoothRotationTextName = 10;  // degrees per second the label may turn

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
  // The animator bools, in the order ResetAnimation clears them.
  enum class Pose : uint8_t { Shoot, Walk, Working, FinishedWorking, Campfire, Forge, Hold };
  static constexpr int kPoses = 7;
  // What the worker shows on its own: the carried items and tools, in the order
  // HiddenAllPartResource hides them, then its name label.
  enum class Look : uint8_t {
    AsdiumOre, Corn, RoastedCorn, Barrel, Water, CobOnStick, ForgeHammer, ForgeOre, CornOil, Bowl, Grits,
    BlackOil, Grape, NameLabel
  };
  static constexpr int kCarried = 13;  // the looks before NameLabel
  static constexpr int kLooks = 14;

  // Gathers the asks of one step; the outermost one carries them out when it ends.
  class Step {
   public:
    explicit Step(VantorWorker& w) : w_(w) { ++w_.openSteps_; }
    ~Step() {
      if (--w_.openSteps_ == 0) w_.ApplyLooks();
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    VantorWorker& w_;
  };
  // The job door and its object, looked up once per step.
  struct Office {
    VantorIJobDoor* door = nullptr;
    GameObject* object = nullptr;
  };

  void OnContact(Collider& other);
  Office LookUpOffice() const;
  void FindRestArea(VantorDoorRestArea* home, const Office& office);
  void GoToOffice(VantorDoorRestArea* home, const Office& office);
  void StandStill();
  void WalkTo(Vec3 position);
  void SetAnim(Pose pose, bool value) { poses_.Ask(static_cast<uint16_t>(1u << static_cast<int>(pose)), value); }
  void Show(Look look, bool shown) { looks_.Ask(static_cast<uint16_t>(1u << static_cast<int>(look)), shown); }
  void ApplyLooks();
  void ShowCarriedProduct();  // walking back with the product
  void ShowCarriedInput();    // walking to the site with its input
  void ShowWorkingPose();
  void TurnNameLabel();

};

}  // namespace vantor
