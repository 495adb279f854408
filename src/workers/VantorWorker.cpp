#include "workers/VantorWorker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "buildings/OrvBuildingController.h"
#include "buildings/VantorDoorRestArea.h"
#include "buildings/VantorIJobDoor.h"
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

void VantorWorker::RemapRefs(CloneMap& map) {
  for (Ref<GameObject>* part : {&part_Pointer, &part_ResourceAsdiumOre, &part_ResourceCorn, &part_ResourceRoastedCorn,
                                &part_ResourceBarrel, &part_ResourceWater, &part_RoastedCorn, &part_ForgeHammer,
                                &part_ForgeAsdiumOre, &part_ResourceCornOil, &part_ResourceBowl, &part_ResourceGrits,
                                &part_ResourceBlackOil, &part_ResourceGrape, &objectTextName})
    map.Remap(*part);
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
  if (GameObject* label = objectTextName.get()) {
    bool shown = settings && settings->setting_ShowWorkerName;
    label->SetActive(shown);
    if (shown) TurnNameLabel();
  }

  if (ConsumeTap(*this, _isMe))
    if (VantorIWorkerPanel* panel = VantorIWorkerPanel::current.get()) panel->ShowWorker(self);

  if (job_Working && !targetJobPlace) {
    HiddenAllPartResource();
    ResetJobStatus();
  }

  VantorIJobDoor* door = targetJob.get();
  if (!door || !door->GetDoor()) job_Finished = false;

  if (OrvIJobPlace* place = targetJobPlace.get()) {
    std::optional<std::string> holder = place->GetNameWorker();
    if (!holder || *holder != self.name()) {
      // Another worker holds the place, or nobody does.
      HiddenAllPartResource();
      targetJobPlace.Reset();
      ResetJobStatus();
    } else if (door && targetDoorRestArea) {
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
    FindRestArea();
  } else {
    targetJobPlace.Reset();  // the place is not told; it sees the worker gone by name
    HiddenAllPartResource();
    ResetJobStatus();
    FindEat();
  }
}

void VantorWorker::FindRestArea() {
  VantorDoorRestArea* home = targetDoorRestArea.get();
  if (!home) {
    if (VantorIJobDoor* door = targetJob.get()) door->SetTargetWorker(nullptr);
    targetJob.Reset();
    job_Ready = false;
    const OrvBuildingController* homes = OrvBuildingController::current.get();
    GameObject* open = homes && homes->TotalOpenRestArea() > 0 ? homes->GetOpenRestArea() : nullptr;
    if (open) {
      SetAnim("isWalk", true);
      WalkTo(open->Position());
    } else {
      StandStill();
    }
    return;
  }
  const VantorWorker* resident = home->targetWorker.get();
  if (resident && resident->gameObject().name() == gameObject().name()) {
    GoToOffice();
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
  const VantorManager* manager = VantorManager::current.get();
  if (!manager || !manager->AvailabelStorage()) {
    // A full storage halts every worker where it stands.
    HiddenAllPartResource();
    StandStill();
    return;
  }
  VantorIJobDoor* door = targetJob.get();
  VantorDoorRestArea* home = targetDoorRestArea.get();
  if (!door || !home) {
    ResetJobStatus();
    HiddenAllPartResource();
    if (home) {
      if (_inHome) {
        StandStill();
      } else {
        SetAnim("isWalk", true);
        WalkTo(home->gameObject().Position());
      }
    }
    return;
  }
  _inHome = false;
  GameObject* office = door->GetDoor();
  if (job_Finished) {
    HiddenAllPartResource();
    ShowCarriedProduct();
    if (office) WalkTo(office->Position());
    return;
  }
  if (!office) {
    targetJob.Reset();
    ResetJobStatus();
    return;
  }
  HiddenAllPartResource();
  if (!job_Ready) {
    SetAnim("isWalk", true);
    WalkTo(office->Position());
  } else if (job_Working) {
    ShowWorkingPose();
  } else if (!_inOffice) {
    // Walking to the site the dispatcher chose; the destination is theirs to set.
    ShowCarriedInput();
  }
}

void VantorWorker::FindEat() {
  VantorDoorRestArea* home = targetDoorRestArea.get();
  if (home && !_inHome) {
    SetAnim("isWalk", true);
    WalkTo(home->gameObject().Position());
  } else {
    StandStill();
  }
}

void VantorWorker::EatAnything() {
  if (const VantorRecipes* recipes = VantorRecipes::current.get()) recipes->EatSomething(*this);
  currentEnergy = std::max(currentEnergy, 1);  // a worker always leaves the table able to walk
  job_NoEnergy = false;
  VantorIJobDoor* door = targetJob.get();
  if (GameObject* office = door ? door->GetDoor() : nullptr) {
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
  for (const char* name : {"isShoot", "isWalk", "isWorking", "isFinishedWorking", "isCampfire", "isForge", "isHold"})
    SetAnim(name, false);
}

void VantorWorker::HiddenAllPartResource() {
  for (const Ref<GameObject>* part :
       {&part_ResourceAsdiumOre, &part_ResourceCorn, &part_ResourceRoastedCorn, &part_ResourceBarrel,
        &part_ResourceWater, &part_RoastedCorn, &part_ForgeHammer, &part_ForgeAsdiumOre, &part_ResourceCornOil,
        &part_ResourceBowl, &part_ResourceGrits, &part_ResourceBlackOil, &part_ResourceGrape})
    Show(*part, false);
}

// --- What the worker shows.

void VantorWorker::ShowCarriedProduct() {
  const Ref<GameObject>* part = nullptr;
  switch (job_TargetResource) {
    case TypeConsumable::None: SetAnim("isWalk", true); return;
    case TypeConsumable::AsdiumOre: part = &part_ResourceAsdiumOre; break;
    case TypeConsumable::Corn: part = &part_ResourceCorn; break;
    case TypeConsumable::RoastedCorn: part = &part_ResourceRoastedCorn; break;
    case TypeConsumable::Bowl: part = &part_ResourceBowl; break;
    case TypeConsumable::Barrel: part = &part_ResourceBarrel; break;
    case TypeConsumable::Water: part = &part_ResourceWater; break;
    case TypeConsumable::CornOil: part = &part_ResourceCornOil; break;
    case TypeConsumable::BlackOil: part = &part_ResourceBlackOil; break;
    case TypeConsumable::Grits: part = &part_ResourceGrits; break;
    case TypeConsumable::Grape: part = &part_ResourceGrape; break;
    default: return;  // currencies, Trash and SolidAsdium are never carried
  }
  SetAnim("isFinishedWorking", true);
  Show(*part, true);
}

void VantorWorker::ShowCarriedInput() {
  const Ref<GameObject>* part = nullptr;
  switch (job_TargetExtension) {
    case TypeExtension::Campfire:
      part = job_TargetPreResource == TypeConsumable::Water  ? &part_ResourceWater
             : job_TargetPreResource == TypeConsumable::Bowl ? &part_ResourceBowl
                                                             : &part_ResourceCorn;
      break;
    case TypeExtension::Anvil: part = &part_ResourceAsdiumOre; break;
    case TypeExtension::Cactus: part = &part_ResourceBarrel; break;
    case TypeExtension::Minpress:
      part = job_TargetPreResource == TypeConsumable::RoastedCorn ? &part_ResourceRoastedCorn : &part_ResourceBarrel;
      break;
    case TypeExtension::Pumpjack:
      if (job_TargetPreResource == TypeConsumable::Barrel) part = &part_ResourceBarrel;
      if (job_TargetPreResource == TypeConsumable::CornOil) part = &part_ResourceCornOil;
      break;
    default: break;  // field jobs carry nothing there
  }
  if (!part) {
    SetAnim("isWalk", true);
    return;
  }
  SetAnim("isFinishedWorking", true);  // the carrying pose
  Show(*part, true);
}

void VantorWorker::ShowWorkingPose() {
  switch (job_TargetExtension) {
    case TypeExtension::Minpress: SetAnim("isHold", true); break;
    case TypeExtension::Anvil:
      SetAnim("isForge", true);
      Show(part_ForgeHammer, true);
      Show(part_ForgeAsdiumOre, true);
      break;
    case TypeExtension::Campfire:
      if (job_TargetPlanResource == TypeConsumable::Grits) {
        ResetAnimation();  // stirring the pot has no pose of its own
      } else {
        SetAnim("isCampfire", true);
        Show(part_RoastedCorn, true);
      }
      break;
    default: SetAnim("isWorking", true); break;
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
  GameObject& touched = other.gameObject();
  const std::string& myName = gameObject().name();

  if (!targetDoorRestArea && touched.CompareTag(VantorDoorRestArea::kOpenTag))
    if (VantorDoorRestArea* door = touched.GetComponent<VantorDoorRestArea>(); door && !door->targetWorker)
      door->targetWorker = this;  // the door makes itself this worker's home on its next frame

  if (VantorDoorRestArea* home = targetDoorRestArea.get(); home && touched.name() == home->gameObject().name()) {
    if (job_NoEnergy) EatAnything();
    _inHome = true;
  }

  VantorIJobDoor* door = targetJob.get();
  GameObject* office = door ? door->GetDoor() : nullptr;
  if (!office) return;

  if (touched.name() == office->name()) {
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
  if (!targetJobPlace && !job_Finished && job_Ready) {
    OrvIJobPlace* place = touched.GetComponent<OrvIJobPlace>();
    if (place && !place->HaveWorker()) {
      place->SetWorker(*this);  // the place decides whether it takes this worker
      std::optional<std::string> holder = place->GetNameWorker();
      if (holder && *holder == myName)
        targetJobPlace = RefToInterface(place);
    }
  }
}

void VantorWorker::OnTriggerExit(Collider& other) {
  VantorIJobDoor* door = targetJob.get();
  GameObject* office = door ? door->GetDoor() : nullptr;
  if (office && other.gameObject().name() == office->name()) _inOffice = false;
}

// --- Small helpers.

void VantorWorker::StandStill() {
  if (NavAgent* a = agent.get()) a->SetDestination(gameObject().Position());
}

void VantorWorker::WalkTo(Vec3 position) {
  if (NavAgent* a = agent.get()) a->SetDestination(position);
}

void VantorWorker::SetAnim(const char* name, bool value) {
  if (Animator* a = anim.get()) a->SetBool(name, value);
}

void VantorWorker::Show(const Ref<GameObject>& part, bool shown) {
  if (GameObject* o = part.get()) o->SetActive(shown);
}

}  // namespace vantor
