#pragma once
// The daily reward: once per calendar day a dialog offers the reward, and claiming it adds the
// reward to the ledger and saves the colony. The day of the last claim is the game state's
// `dailyReward` (ticks, see VantorDateTicks.h). A scene singleton.
//
// The offer is judged every fixed step against the local date read then, so a game left open over
// midnight is offered the new day's reward. It is made when the colony is not new (`theFirst`
// false: the tutorial is over) and the last claim's date lies before today's, the last claim
// being taken as 2022-01-01 at least (the first claim of a game starts from there). A device clock
// set back before the last claim is offered nothing and paid nothing until its date passes the
// last claim's: one day is never paid twice.

#include <cstdint>
#include <vector>

#include "core/VantorConstant.h"
#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace vantor {

class Image;
class Label;

// One tile of the dialog. It shows the reward the claim pays: the controller writes its
// `targetResource` and `targetValue` and its labels.
class OrvItemDailyReward : public ComponentOf<OrvItemDailyReward> {
 public:
  Ref<Image> imagePlace;   // the tile's background marker
  Ref<Image> icon;         // the resource's icon
  Ref<Label> textValue;    // the amount
  Ref<Label> textResource; // the resource's name
  TypeConsumable targetResource = TypeConsumable::None;
  int32_t targetValue = 0;

  void RemapRefs(CloneMap& map) override;
};

class OrvDailyRewards : public ComponentOf<OrvDailyRewards> {
 public:
  static inline Ref<OrvDailyRewards> current;
  // The first day a claim can pay for: a stored claim before it counts as this day.
  static constexpr LocalDateTime kFirstRewardDay{2022, 1, 1, 0, 0, 0};

  Ref<GameObject> dialogDailyReward;
  LocalDateTime currentDateTime;  // the local date and time, read again every fixed step
  std::vector<Ref<OrvItemDailyReward>> rewards;
  // What one claim pays (data: engagement/dailyreward.json).
  TypeConsumable rewardResource = TypeConsumable::CloudCredit;
  int32_t rewardValue = 5;

  void Awake() override { current = this; }
  void Start() override;
  void FixedUpdate() override;
  // While the offer stands, the dialog steps aside for a panel the player opened over its place
  // (the market, a building's panel) and comes back when that closes.
  void Update() override;
  void RemapRefs(CloneMap& map) override;

  // Bound to the dialog's claim button.
  void ClaimReward();
  // Frames every tile with the inactive (red) marker.
  void ResetRewardsPlace();
  // Whether the dialog should be offered at `today` with the colony's present state.
  bool OfferDue(const LocalDateTime& today) const;

 private:
  LocalDateTime Now() const;
  void ShowTiles();
  // Whether a panel of the game's own lies over the dialog's place.
  bool Covered() const;
  bool offered_ = false;  // the offer stands (the dialog may be aside behind a panel meanwhile)
};

}  // namespace vantor
