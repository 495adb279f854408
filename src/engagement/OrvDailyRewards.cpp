/*
 * Each fixed step reads the clock, decides whether an offer stands and keeps the answer in
 * `offered_`. Update acts on that answer between steps: it hides the dialog while another panel
 * covers its place and shows it again afterwards. ClaimReward relies on neither: it reads the
 * clock anew, compares it with the manager's stored ticks, then pays or refuses. Start fills the
 * tiles once from the reward fields, so a later change of those fields needs another ShowTiles to
 * be seen.
 */
#include "engagement/OrvDailyRewards.h"

#include <string>

#include "core/OrvGlobalSprite.h"
#include "core/VantorConsumables.h"
#include "core/VantorManager.h"
#include "engagement/LumoAudioController.h"
#include "engagement/VantorDateTicks.h"
#include "engagement/VantorTutorialHint.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Ui.h"

namespace vantor {
namespace {

void Cue(int cue) {
  if (LumoAudioController* audio = LumoAudioController::current.get()) audio->Play(cue);
}

// The later of the stored claim's date and the first reward day.
LocalDateTime LastClaimDay(int64_t stored) {
  // Stored ticks of 0 read as 0001-01-01, which lies before 2022-01-01, so the first reward day is
  // returned instead.
  const LocalDateTime last = DateTimeOfTicks(stored);
  return EarlierDate(last, OrvDailyRewards::kFirstRewardDay) ? OrvDailyRewards::kFirstRewardDay : last;
}

// The term key of a resource's name, as its catalog record holds it.
std::string NameTerm(TypeConsumable kind) {
  if (const VantorConsumables* catalog = VantorConsumables::current.get())
    for (const VantorDataConsumable& r : catalog->consumables)
      if (r.typeConsumable == kind) return r.name;
  return {};
}

}  // namespace

void OrvItemDailyReward::RemapRefs(CloneMap& map) {
  map.Remap(imagePlace);
  map.Remap(icon);
  map.Remap(textValue);
  map.Remap(textResource);
}

void OrvDailyRewards::RemapRefs(CloneMap& map) {
  map.Remap(dialogDailyReward);
  for (auto& r : rewards) map.Remap(r);
}

LocalDateTime OrvDailyRewards::Now() const {
  const LocalClock* clock = scene().platform().clock;
  // Without a platform clock the last known value stands, so `currentDateTime` keeps whatever was
  // set in it.
  return clock ? clock->Now() : currentDateTime;
}

void OrvDailyRewards::Start() {
  currentDateTime = Now();
  ShowTiles();
}

void OrvDailyRewards::ShowTiles() {
  const VantorManager* manager = VantorManager::current.get();
  for (Ref<OrvItemDailyReward>& ref : rewards) {
    OrvItemDailyReward* tile = ref.get();
    if (!tile) continue;
    tile->targetResource = rewardResource;
    tile->targetValue = rewardValue;
    if (Label* value = tile->textValue.get()) value->SetTerm("dailyreward.amount", {std::to_string(rewardValue)});
    if (Label* name = tile->textResource.get()) name->SetTerm(NameTerm(rewardResource));
    if (Image* icon = tile->icon.get(); icon && manager) icon->sprite = manager->GetIcon(rewardResource);
  }
}

bool OrvDailyRewards::OfferDue(const LocalDateTime& today) const {
  const VantorManager* manager = VantorManager::current.get();
  // Until the manager has started, its `theFirst` and `dailyReward` are not relied on.
  if (!manager || !manager->IsStarted() || manager->theFirst) return false;
  return EarlierDate(LastClaimDay(manager->dailyReward), today);
}

void OrvDailyRewards::FixedUpdate() {
  currentDateTime = Now();
  GameObject* dialog = dialogDailyReward.get();
  offered_ = dialog && OfferDue(currentDateTime);
  // An active dialog is left alone, so the tiles' markers are reset when it opens and not on every
  // step.
  if (!offered_ || dialog->activeSelf() || Covered()) return;
  ResetRewardsPlace();
  dialog->SetActive(true);
}

void OrvDailyRewards::Update() {
  GameObject* dialog = dialogDailyReward.get();
  if (!dialog || !offered_) return;
  const bool covered = Covered();
  // The two being unequal means the dialog is already right: shown and uncovered, or hidden and
  // covered.
  if (dialog->activeSelf() != covered) return;
  if (!covered) ResetRewardsPlace();
  dialog->SetActive(!covered);
}

bool OrvDailyRewards::Covered() const {
  const GameObject* dialog = dialogDailyReward.get();
  const Panel* face = dialog ? dialog->GetComponent<Panel>() : nullptr;
  return face && PanelOver(scene(), gameObject(), face->ScreenRect());
}

void OrvDailyRewards::ResetRewardsPlace() {
  const OrvGlobalSprite* sprites = OrvGlobalSprite::current.get();
  for (Ref<OrvItemDailyReward>& ref : rewards)
    if (OrvItemDailyReward* tile = ref.get())
      if (Image* place = tile->imagePlace.get()) place->sprite = sprites ? sprites->placeRed : nullptr;
}

void OrvDailyRewards::ClaimReward() {
  VantorManager* manager = VantorManager::current.get();
  if (!manager) return;
  const LocalDateTime now = Now();
  // The raised date is saved even if the claim below is then refused.
  if (EarlierDate(DateTimeOfTicks(manager->dailyReward), kFirstRewardDay)) {
    manager->dailyReward = TicksOf(kFirstRewardDay);
    manager->SaveGameData();
  }
  GameObject* dialog = dialogDailyReward.get();
  // Dates decide, not hours: a claim at 23:00 followed by a press at 23:30 is refused, while one
  // at 00:05 the next day is paid.
  if (!EarlierDate(DateTimeOfTicks(manager->dailyReward), now)) {
    offered_ = false;  // until the next step asks again
    if (dialog) dialog->SetActive(false);
    Cue(LumoAudioController::kRefused);
    return;
  }
  manager->dailyReward = TicksOf(now);
  manager->AddResource(rewardResource, rewardValue);
  Cue(LumoAudioController::kPress);
  // Cleared before the next fixed step, or Update would bring the closed dialog back.
  offered_ = false;
  if (dialog) dialog->SetActive(false);
  // Saving comes last, so that the new date and the added resource go into the same save.
  manager->SaveGameData();
}

}  // namespace vantor
