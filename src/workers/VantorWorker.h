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
#include <iterator>
#include <string_view>
#include <type_traits>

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

// What a worker carries or holds, one row per item or tool, in the order HiddenAllPartResource
// hides them: the look's name, the worker's field that holds its part, the part's name in
// templates/worker.json (and of its object in the worker's tree), and the product whose walk back
// to the job door shows it (None: a tool, or what is only carried out to a site). The look
// enumeration, the part fields, the template's part list, the cloning of the parts and the walk
// back's looks all come from these rows: a new carried item is one row here and its part (with its
// look) in templates/worker.json.
#define VANTOR_WORKER_CARRIED_PARTS(ROW)                              \
  ROW(AsdiumOre, part_ResourceAsdiumOre, "asdiumOre", AsdiumOre)       \
  ROW(Corn, part_ResourceCorn, "corn", Corn)                           \
  ROW(RoastedCorn, part_ResourceRoastedCorn, "roastedCorn", RoastedCorn) \
  ROW(Barrel, part_ResourceBarrel, "barrel", Barrel)                   \
  ROW(Water, part_ResourceWater, "water", Water)                       \
  /* the cob held over a campfire */                                  \
  ROW(CobOnStick, part_RoastedCorn, "cobOnStick", None)                \
  ROW(ForgeHammer, part_ForgeHammer, "forgeHammer", None)              \
  ROW(ForgeOre, part_ForgeAsdiumOre, "forgeOre", None)                 \
  ROW(CornOil, part_ResourceCornOil, "cornOil", CornOil)               \
  ROW(Bowl, part_ResourceBowl, "bowl", Bowl)                           \
  ROW(Grits, part_ResourceGrits, "grits", Grits)                       \
  ROW(BlackOil, part_ResourceBlackOil, "blackOil", BlackOil)           \
  ROW(Grape, part_ResourceGrape, "grape", Grape)

namespace worker_looks {

// The narrowest unsigned integer with a bit for each of `n` looks or poses.
template <int n>
using MaskFor = std::conditional_t<n <= 8, uint8_t, std::conditional_t<n <= 16, uint16_t,
                                   std::conditional_t<n <= 32, uint32_t, uint64_t>>>;

}  // namespace worker_looks

class VantorWorker : public ComponentOf<VantorWorker> {
  // One bit per look or pose: what was last given to the object or animator (where known), and
  // what the step in progress asks for. A step hides everything and then shows what it needs, so
  // the asks are gathered and only the bits that end up different from the given state are set.
  template <class Mask>
  struct Bits {
    Mask given = 0;
    Mask known = 0;  // none at first: the first ask of each bit is always carried out
    Mask wanted = 0;
    Mask asked = 0;
    void Ask(Mask mask, bool on) {
      asked |= mask;
      wanted = static_cast<Mask>(on ? wanted | mask : wanted & ~mask);
    }
    // The asked bits that must be carried out; `recheck`: bits given as on that others may turn off.
    Mask Stale(Mask recheck) const {
      return static_cast<Mask>(asked & (~known | (given ^ wanted) | (wanted & given & recheck)));
    }
    void Settle() {
      given = static_cast<Mask>((given & ~asked) | (wanted & asked));
      known |= asked;
      asked = 0;
    }
  };

 public:
  // What the worker shows on its own: the carried items and tools (VANTOR_WORKER_CARRIED_PARTS), then
  // its name label.
  enum class Look : uint8_t {
#define VANTOR_WORKER_LOOK(look, field, key, product) look,
    VANTOR_WORKER_CARRIED_PARTS(VANTOR_WORKER_LOOK)
#undef VANTOR_WORKER_LOOK
    NameLabel
  };
  static constexpr int kCarried = static_cast<int>(Look::NameLabel);  // the looks before NameLabel
  static constexpr int kLooks = kCarried + 1;
  // The animator bools, in the order ResetAnimation clears them.
  enum class Pose : uint8_t { Shoot, Walk, Working, FinishedWorking, Campfire, Forge, Hold };
  static constexpr int kPoses = 7;
  using LookMask = worker_looks::MaskFor<kLooks>;
  using PoseMask = worker_looks::MaskFor<kPoses>;
  static_assert(kLooks <= 64, "one bit per look: split the looks before there are more than 64");
  static_assert(sizeof(LookMask) * 8 >= kLooks && sizeof(PoseMask) * 8 >= kPoses, "every look and pose has its bit");

 private:
  // Read by every step and every contact, so kept first, next to the flags the scene reads of every
  // component, with the job fields, the animator and the home and office flags right after.
  Bits<LookMask> looks_;
  Bits<PoseMask> poses_;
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
#define VANTOR_WORKER_PART_FIELD(look, field, key, product) Ref<GameObject> field;
  VANTOR_WORKER_CARRIED_PARTS(VANTOR_WORKER_PART_FIELD)
#undef VANTOR_WORKER_PART_FIELD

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
  void SetAnim(Pose pose, bool value) { poses_.Ask(static_cast<PoseMask>(PoseMask{1} << static_cast<int>(pose)), value); }
  void Show(Look look, bool shown) { looks_.Ask(static_cast<LookMask>(LookMask{1} << static_cast<int>(look)), shown); }
  void ApplyLooks();
  void ShowCarriedProduct();  // walking back with the product
  void ShowCarriedInput();    // walking to the site with its input
  void ShowWorkingPose();
  void TurnNameLabel();

};

// One row of VANTOR_WORKER_CARRIED_PARTS, for the content that builds the worker's template.
struct WorkerCarriedPart {
  VantorWorker::Look look;
  Ref<GameObject> VantorWorker::*field;
  std::string_view key;     // its name in templates/worker.json and of its object
  TypeConsumable product;   // the product whose walk back shows it; None: none does
};

inline constexpr WorkerCarriedPart kWorkerCarriedParts[] = {
#define VANTOR_WORKER_CARRIED_ROW(look, field, key, product) \
  {VantorWorker::Look::look, &VantorWorker::field, key, TypeConsumable::product},
    VANTOR_WORKER_CARRIED_PARTS(VANTOR_WORKER_CARRIED_ROW)
#undef VANTOR_WORKER_CARRIED_ROW
};
static_assert(std::size(kWorkerCarriedParts) == VantorWorker::kCarried);
// Two rows for one product, or of one part name, would leave one of them never shown.
static_assert([] {
  for (size_t i = 0; i < std::size(kWorkerCarriedParts); ++i)
    for (size_t j = i + 1; j < std::size(kWorkerCarriedParts); ++j) {
      const WorkerCarriedPart &a = kWorkerCarriedParts[i], &b = kWorkerCarriedParts[j];
      if (a.key == b.key || (a.product == b.product && a.product != TypeConsumable::None)) return false;
    }
  return true;
}(), "every carried part has a name and a product of its own");

}  // namespace vantor
