#include "workers/VantorWorker.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "buildings/OrvBuildingController.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIJobDoor.h"
#include "buildings/VantorJobDoor.h"
#include "buildings/VantorTap.h"
#include "core/VantorManager.h"
#include "extensions/OrvIJobPlace.h"
#include "platform/Physics.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "production/VantorRecipes.h"
#include "ui/VantorSettings.h"
#include "workers/NameGenerator.h"
#include "workers/VantorIWorkerPanel.h"

namespace vantor {
namespace {

float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Normalized(Quat q) {
  float length = std::sqrt(Dot(q, q));
  if (length < 1e-12f) return {};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quat Slerp(Quat a, Quat b, float t) {
  float cosine = Dot(a, b);
  if (cosine < 0) {  // the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  if (cosine > 0.9995f)
    return Normalized({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
  float angle = std::acos(cosine);
  float sa = std::sin(angle);
  float wa = std::sin((1 - t) * angle) / sa, wb = std::sin(t * angle) / sa;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Turns `from` toward `to` by at most `maxDegrees`. The angle between them is measured on the
// components as given (a target that is not of unit length reads as reached and is taken whole).
Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float cosine = std::min(std::fabs(Dot(from, to)), 1.0f);
  float angle = std::acos(cosine) * 2.0f * Quat::kRadToDeg;
  Quat target = Normalized(to);
  if (angle < 1e-3f) return target;
  return Slerp(from, target, std::min(1.0f, maxDegrees / angle));
}

}  // namespace

// --- First frame.

void VantorWorker::Start() {
  if (VantorManager* manager = VantorManager::current.get()) {
    // Recruitment lists a worker before its first frame.
    if (!manager->IsRegistered(*this)) manager->RegisterWorker(*this);
  }
  if (!isBackup) {
    std::string name = NameGenerator::GiveAName(scene().platform().random, NameGenerator::kMaleFirstNames, false);
    if (!name.empty()) gameObject().SetName(std::move(name));
  }
  if (!anim) anim = gameObject().GetComponentInChildren<Animator>(true);
  if (!agent) agent = gameObject().GetComponent<NavAgent>();
  if (GameObject* label = objectTextName.get())
    if (Label* text = label->GetComponentInChildren<Label>(true)) text->text = gameObject().name();
}

void VantorWorker::OnDestroy() {
  if (VantorManager* manager = VantorManager::current.get()) manager->UnregisterWorker(*this);
}

// A copy's parts and label are copies of this worker's, shown or hidden as these are, so what it
// remembers of its looks holds for the copy too. Its animator is another one: the copy sets its
// poses afresh on its first step.
void VantorWorker::RemapRefs(CloneMap& map) {
  map.Remap(part_Pointer);
  for (const WorkerCarriedPart& part : kWorkerCarriedParts) map.Remap(this->*part.field);
  map.Remap(objectTextName);
  map.Remap(anim);
  map.Remap(agent);
}

// --- The frame step.

void VantorWorker::Update() {
  currentHealth = std::min(currentHealth, maxHealth);
  currentEnergy = std::min(currentEnergy, maxEnergy);

  if (currentHealth < 1) {
    // Gone at the end of the frame; the rest of this frame still runs.
    if (VantorManager* manager = VantorManager::current.get()) manager->UnregisterWorker(*this);
    scene().Destroy(gameObject());
  }

  GameObject& self = gameObject();
  _fixPosition = self.Position();
  if (_fixPosition.y < 0) {
    _fixPosition.y = 0;
    self.SetPosition(_fixPosition);
  }

  const VantorSettings* settings = VantorSettings::current.get();
  const bool nameShown = settings && settings->setting_ShowWorkerName;
  {
    Step label(*this);  // the label is switched before it turns
    Show(Look::NameLabel, nameShown);
  }
  if (nameShown) TurnNameLabel();

  if (ConsumeTap(*this, _isMe))
    if (VantorIWorkerPanel* panel = VantorIWorkerPanel::current.get()) panel->ShowWorker(self);

  Step step(*this);
  if (job_Working && !targetJobPlace) {
    HiddenAllPartResource();
    ResetJobStatus();
  }

  const Office office = LookUpOffice();
  if (!office.object) job_Finished = false;
  VantorDoorRestArea* home = targetDoorRestArea.get();

  if (OrvIJobPlace* place = targetJobPlace.get()) {
    if (!place->HeldBy(*this)) {
      // Another worker holds the place, or nobody does.
      HiddenAllPartResource();
      targetJobPlace.Reset();
      ResetJobStatus();
    } else if (office.door && home) {
      if (GameObject* at = place->GetPlace()) {
        WalkTo(at->Position());
      } else {
        targetJobPlace.Reset();
        ResetJobStatus();
      }
    } else {
      place->SetNoWorker();
      targetJobPlace.Reset();
      HiddenAllPartResource();
      ResetJobStatus();
    }
  }

  ResetAnimation();

  if (!job_NoEnergy) {
    FindRestArea(home, office);
  } else {
    targetJobPlace.Reset();  // the place is not told; it sees the worker gone by name
    HiddenAllPartResource();
    ResetJobStatus();
    FindEat();
  }
}

VantorWorker::Office VantorWorker::LookUpOffice() const {
  Office office;
  office.door = targetJob.get();
  if (!office.door) return office;
  // A job door stays on its object for its whole life, and its GetDoor is that object unless it is
  // being torn down: asked every contact, the door itself need not be read for it.
  if (targetJob.id() != officeOf_) {
    officeOf_ = targetJob.id();
    const auto* jobDoor = dynamic_cast<const VantorJobDoor*>(office.door);
    officeObject_ = jobDoor ? &jobDoor->gameObject() : nullptr;
  }
  if (!officeObject_) {
    office.object = office.door->GetDoor();
  } else if (!officeObject_->IsDestroyed()) {
    office.object = officeObject_;
  }
  return office;
}

void VantorWorker::FindRestArea() {
  Step step(*this);
  FindRestArea(targetDoorRestArea.get(), LookUpOffice());
}

void VantorWorker::FindRestArea(VantorDoorRestArea* home, const Office& office) {
  if (!home) {
    if (office.door) office.door->SetTargetWorker(nullptr);
    targetJob.Reset();
    job_Ready = false;
    const OrvBuildingController* homes = OrvBuildingController::current.get();
    GameObject* open = homes && homes->TotalOpenRestArea() > 0 ? homes->GetOpenRestArea() : nullptr;
    if (open) {
      SetAnim(Pose::Walk, true);
      WalkTo(open->Position());
    } else {
      StandStill();
    }
    return;
  }
  // A door that names this very worker (alive: it runs) names it by its own name too.
  const Ref<VantorWorker>& claimed = home->targetWorker;
  const VantorWorker* resident = claimed.id() == refId() ? this : claimed.get();
  if (resident && resident->gameObject().SameNameAs(gameObject())) {
    GoToOffice(home, office);
    return;
  }
  // The home door now names another worker: homeless from the next frame.
  job_TargetResource = TypeConsumable::None;
  job_TargetExtension = TypeExtension::None;
  job_Ready = false;
  job_Finished = false;
  job_Working = false;
  targetDoorRestArea.Reset();
}

void VantorWorker::GoToOffice() {
  Step step(*this);
  GoToOffice(targetDoorRestArea.get(), LookUpOffice());
}

void VantorWorker::GoToOffice(VantorDoorRestArea* home, const Office& office) {
  const VantorManager* manager = VantorManager::current.get();
  if (!manager || !manager->AvailabelStorage()) {
    // A full storage halts every worker where it stands.
    HiddenAllPartResource();
    StandStill();
    return;
  }
  if (!office.door || !home) {
    ResetJobStatus();
    HiddenAllPartResource();
    if (home) {
      if (_inHome) {
        StandStill();
      } else {
        SetAnim(Pose::Walk, true);
        WalkTo(home->gameObject().Position());
      }
    }
    return;
  }
  _inHome = false;
  if (job_Finished) {
    HiddenAllPartResource();
    ShowCarriedProduct();
    if (office.object) WalkTo(office.object->Position());
    return;
  }
  if (!office.object) {
    targetJob.Reset();
    ResetJobStatus();
    return;
  }
  HiddenAllPartResource();
  if (!job_Ready) {
    SetAnim(Pose::Walk, true);
    WalkTo(office.object->Position());
  } else if (job_Working) {
    ShowWorkingPose();
  } else if (!_inOffice) {
    // Walking to the site the dispatcher chose; the destination is theirs to set.
    ShowCarriedInput();
  }
}

void VantorWorker::FindEat() {
  Step step(*this);
  VantorDoorRestArea* home = targetDoorRestArea.get();
  if (home && !_inHome) {
    SetAnim(Pose::Walk, true);
    WalkTo(home->gameObject().Position());
  } else {
    StandStill();
  }
}

void VantorWorker::EatAnything() {
  Step step(*this);
  if (const VantorRecipes* recipes = VantorRecipes::current.get()) recipes->EatSomething(*this);
  currentEnergy = std::max(currentEnergy, 1);  // a worker always leaves the table able to walk
  job_NoEnergy = false;
  if (GameObject* office = LookUpOffice().object) {
    ResetAnimation();
    ResetJobStatus();
    HiddenAllPartResource();
    WalkTo(office->Position());
  }
}

void VantorWorker::ResetJobStatus() {
  job_TargetResource = TypeConsumable::None;
  job_TargetExtension = TypeExtension::None;
  job_Ready = false;
  job_Finished = false;
  job_Working = false;
}

void VantorWorker::ResetAnimation() {
  Step step(*this);
  poses_.Ask(static_cast<PoseMask>((uint64_t{1} << kPoses) - 1), false);
}

void VantorWorker::HiddenAllPartResource() {
  Step step(*this);
  looks_.Ask(static_cast<LookMask>((uint64_t{1} << kCarried) - 1), false);
}

// Carries out what the step asked for: only the looks and poses that differ from what was last
// given are touched. Everything a step asks ends up as asked; the order in which a step hides and
// then shows its items and sets its poses is not seen by anyone.
void VantorWorker::ApplyLooks() {
  static constexpr auto kLookFields = [] {
    std::array<Ref<GameObject> VantorWorker::*, kLooks> fields{};
    for (const WorkerCarriedPart& part : kWorkerCarriedParts) fields[static_cast<size_t>(part.look)] = part.field;
    fields[static_cast<size_t>(Look::NameLabel)] = &VantorWorker::objectTextName;
    return fields;
  }();
  static constexpr std::string_view kPoseNames[kPoses] = {"isShoot",    "isWalk",  "isWorking", "isFinishedWorking",
                                                          "isCampfire", "isForge", "isHold"};
  // The campfire puts the roasting cob away itself when the roast ends.
  constexpr LookMask kPutAwayByOthers = LookMask{1} << static_cast<int>(Look::CobOnStick);

  for (LookMask stale = looks_.Stale(kPutAwayByOthers); stale != 0; stale &= static_cast<LookMask>(stale - 1)) {
    const int i = std::countr_zero(stale);
    if (GameObject* o = (this->*kLookFields[i]).get()) o->SetActive((looks_.wanted >> i) & 1u);
  }
  looks_.Settle();

  if (anim.id() != posesOf_) {  // a new animator (the first, or one of a copy) knows none of them
    posesOf_ = anim.id();
    poses_.known = 0;
  }
  if (PoseMask stale = poses_.Stale(0)) {
    if (Animator* a = anim.get())
      for (; stale != 0; stale &= static_cast<PoseMask>(stale - 1)) {
        const int i = std::countr_zero(stale);
        a->SetBool(kPoseNames[i], (poses_.wanted >> i) & 1u);
      }
  }
  poses_.Settle();
}

// --- What the worker shows.

void VantorWorker::ShowCarriedProduct() {
  // Product kind -> the look that shows it (or -1), from the rows of the carried parts.
  static constexpr auto kProductLooks = [] {
    std::array<int8_t, VantorConstant::kConsumableCount + 1> looks{};
    looks.fill(-1);
    for (const WorkerCarriedPart& part : kWorkerCarriedParts)
      if (part.product != TypeConsumable::None) looks[static_cast<size_t>(part.product)] = static_cast<int8_t>(part.look);
    return looks;
  }();
  if (job_TargetResource == TypeConsumable::None) {
    SetAnim(Pose::Walk, true);
    return;
  }
  const auto kind = static_cast<size_t>(job_TargetResource);
  // Currencies, Trash and SolidAsdium are never carried.
  if (kind >= kProductLooks.size() || kProductLooks[kind] < 0) return;
  SetAnim(Pose::FinishedWorking, true);
  Show(static_cast<Look>(kProductLooks[kind]), true);
}

void VantorWorker::ShowCarriedInput() {
  std::optional<Look> look;
  switch (job_TargetExtension) {
    case TypeExtension::Campfire:
      look = job_TargetPreResource == TypeConsumable::Water  ? Look::Water
             : job_TargetPreResource == TypeConsumable::Bowl ? Look::Bowl
                                                             : Look::Corn;
      break;
    case TypeExtension::Anvil: look = Look::AsdiumOre; break;
    case TypeExtension::Cactus: look = Look::Barrel; break;
    case TypeExtension::Minpress:
      look = job_TargetPreResource == TypeConsumable::RoastedCorn ? Look::RoastedCorn : Look::Barrel;
      break;
    case TypeExtension::Pumpjack:
      if (job_TargetPreResource == TypeConsumable::Barrel) look = Look::Barrel;
      if (job_TargetPreResource == TypeConsumable::CornOil) look = Look::CornOil;
      break;
    default: break;  // field jobs carry nothing there
  }
  if (!look) {
    SetAnim(Pose::Walk, true);
    return;
  }
  SetAnim(Pose::FinishedWorking, true);  // the carrying pose
  Show(*look, true);
}

void VantorWorker::ShowWorkingPose() {
  switch (job_TargetExtension) {
    case TypeExtension::Minpress: SetAnim(Pose::Hold, true); break;
    case TypeExtension::Anvil:
      SetAnim(Pose::Forge, true);
      Show(Look::ForgeHammer, true);
      Show(Look::ForgeOre, true);
      break;
    case TypeExtension::Campfire:
      if (job_TargetPlanResource == TypeConsumable::Grits) {
        ResetAnimation();  // stirring the pot has no pose of its own
      } else {
        SetAnim(Pose::Campfire, true);
        Show(Look::CobOnStick, true);
      }
      break;
    default: SetAnim(Pose::Working, true); break;
  }
}

void VantorWorker::TurnNameLabel() {
  GameObject* label = objectTextName.get();
  if (!label) return;
  const Quat q = gameObject().Rotation();
  const Quat goal{0, 180 - q.y, -50, 0};
  const float step = smoothRotationTextName * scene().time().deltaTime;
  label->SetRotation(RotateTowards(label->Rotation(), goal, step));
}

// --- Contacts.

void VantorWorker::OnTriggerEnter(Collider& other) { OnContact(other); }
void VantorWorker::OnTriggerStay(Collider& other) { OnContact(other); }

void VantorWorker::OnContact(Collider& other) {
  Step step(*this);
  GameObject& touched = PhysicsWorld::ObjectOf(other);

  // Checks that usually fail come first, and what their outcome cannot depend on is not read.
  if (!targetDoorRestArea && touched.CompareTag(VantorDoorRestArea::kOpenTag))
    if (VantorDoorRestArea* door = touched.GetComponent<VantorDoorRestArea>(); door && !door->targetWorker)
      door->targetWorker = this;  // the door makes itself this worker's home on its next frame

  // Doors are known by name: an object of the same name counts as the door itself. A worker that
  // is home already and not hungry has nothing more to do there.
  if (job_NoEnergy || !_inHome)
    if (VantorDoorRestArea* home = targetDoorRestArea.get()) {
      if (targetDoorRestArea.id() != homeOf_) {  // a door stays on its object for its whole life
        homeOf_ = targetDoorRestArea.id();
        homeObject_ = &home->gameObject();
      }
      if (touched.SameNameAs(*homeObject_)) {
        if (job_NoEnergy) EatAnything();
        _inHome = true;
      }
    }

  GameObject* office = LookUpOffice().object;
  if (!office) return;

  if (touched.SameNameAs(*office)) {
    _inOffice = true;
    ResetAnimation();
    HiddenAllPartResource();
    if (job_Finished) {
      ResetJobStatus();  // the delivery is complete
    } else {
      job_Ready = true;
      job_Working = false;
      targetJobPlace.Reset();
    }
  }

  // Every place takes only a ready worker, so a worker that is not ready need not look.
  if (job_Ready && !job_Finished && !targetJobPlace) {
    OrvIJobPlace* place = touched.GetComponent<OrvIJobPlace>();
    if (place && !place->HaveWorker()) {
      place->SetWorker(*this);  // the place decides whether it takes this worker
      if (place->HeldBy(*this)) targetJobPlace = RefToInterface(place);
    }
  }
}

void VantorWorker::OnTriggerExit(Collider& other) {
  GameObject* office = LookUpOffice().object;
  GameObject& touched = PhysicsWorld::ObjectOf(other);
  if (office && touched.SameNameAs(*office)) _inOffice = false;
}

// --- Small helpers.

void VantorWorker::StandStill() {
  if (NavAgent* a = agent.get()) a->SetDestination(gameObject().Position());
}

void VantorWorker::WalkTo(Vec3 position) {
  if (NavAgent* a = agent.get()) a->SetDestination(position);
}

}  // namespace vantor
