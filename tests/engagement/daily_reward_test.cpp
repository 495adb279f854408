// The daily reward on the real colony: the tick count of the save against the calendar, the offer
// over a table of last claims and dates, and the claim, each read back from the save file written
// into the case's own data folder.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "buildings/BuildingsFixture.h"
#include "market/UIDigitalMarket.h"
#include "core/VantorSaveCodec.h"
#include "core/VantorSaveSystem.h"
#include "engagement/OrvDailyRewards.h"
#include "engagement/VantorDateTicks.h"
#include "engagement/VantorTutorial.h"
#include "platform/Ui.h"

namespace vantor::test {
namespace {

// --- Ticks and dates.

TEST(DateTicks, EveryDayFromYear1To9999ComesBackAsItself) {
  // Each day's midnight, its last second and the tick just before the next day.
  int64_t expected = 0;
  for (int64_t day = LocalDateTime{1, 1, 1}.DayNumber(); day <= LocalDateTime{9999, 12, 31}.DayNumber(); ++day) {
    const LocalDateTime midnight = DateTimeOfTicks(expected);
    ASSERT_EQ(midnight.DayNumber(), day) << expected;
    ASSERT_EQ(TicksOf(midnight), expected) << midnight.year << "-" << midnight.month << "-" << midnight.day;
    LocalDateTime last = midnight;
    last.hour = 23, last.minute = 59, last.second = 59;
    ASSERT_EQ(TicksOf(last), expected + kTicksPerDay - kTicksPerSecond);
    ASSERT_EQ(DateTimeOfTicks(expected + kTicksPerDay - 1), last);
    expected += kTicksPerDay;
  }
  EXPECT_EQ(expected - 1, kLastTick);
}

struct KnownTicks {
  LocalDateTime moment;
  int64_t ticks;  // as a .NET DateTime counts them
};

TEST(DateTicks, KnownMomentsHaveTheTicksTheSaveFormatGivesThem) {
  const KnownTicks cases[] = {
      {{1, 1, 1, 0, 0, 0}, 0},
      {{1970, 1, 1, 0, 0, 0}, 621355968000000000},
      {{2000, 2, 29, 12, 30, 15}, 630874242150000000},
      {{2022, 1, 1, 0, 0, 0}, 637765920000000000},
      {{9999, 12, 31, 23, 59, 59}, 3155378975990000000},
  };
  for (const KnownTicks& c : cases) {
    EXPECT_EQ(TicksOf(c.moment), c.ticks) << c.moment.year;
    EXPECT_EQ(DateTimeOfTicks(c.ticks), c.moment) << c.ticks;
  }
}

TEST(DateTicks, TicksOutsideTheCalendarReadAsItsEnds) {
  EXPECT_EQ(DateTimeOfTicks(-5), (LocalDateTime{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(DateTimeOfTicks(INT64_MAX), (LocalDateTime{9999, 12, 31, 23, 59, 59}));
  EXPECT_EQ(TicksOf({0, 6, 1, 0, 0, 0}), 0);
  EXPECT_EQ(TicksOf({12000, 1, 1, 0, 0, 0}), TicksOf({9999, 12, 31, 23, 59, 59}));
}

TEST(DateTicks, EarlierGoesByYearThenMonthThenDayAndNeverByTheHour) {
  EXPECT_TRUE(EarlierDate({2026, 12, 31, 23, 59, 0}, {2027, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(EarlierDate({2026, 11, 30}, {2026, 12, 1}));
  EXPECT_TRUE(EarlierDate({2026, 5, 9}, {2026, 5, 10}));
  EXPECT_FALSE(EarlierDate({2026, 5, 10, 0, 0, 0}, {2026, 5, 10, 23, 59, 59}));
  EXPECT_FALSE(EarlierDate({2027, 1, 1}, {2026, 12, 31}));
  EXPECT_FALSE(EarlierDate({2026, 12, 1}, {2026, 11, 30}));
}

// --- The offer and the claim.

class DailyReward : public ::testing::Test, public ColonyFixture {
 public:
  DailyReward() {
    // The tutorial is over: the colony is no longer new.
    VantorTutorial::current->FinishedTutorial();
    Frames(1);
    Rewards().dialogDailyReward->SetActive(false);  // the offer of the fixture's own day
  }
  ~DailyReward() override { platform.files->RemoveAll(platform.headlessDevice.dataPath, nullptr); }

  OrvDailyRewards& Rewards() const { return *OrvDailyRewards::current; }
  bool Offered() const { return Rewards().dialogDailyReward->activeSelf(); }
  int32_t Credit() const { return Manager().GetDataResource(TypeConsumable::CloudCredit); }
  void Today(LocalDateTime now) { platform.headlessClock.now = now; }

  // The claim button as the player presses it.
  void PressClaim() {
    GameObject* button = Rewards().dialogDailyReward->FindChild("body/dailyreward.claim");
    Button* claim = button ? button->GetComponent<Button>() : nullptr;
    ASSERT_NE(claim, nullptr);
    claim->Click();
  }

  // The last claim as the save file in the data folder holds it.
  std::optional<int64_t> SavedClaim() const {
    std::string error;
    auto bytes = platform.files->ReadFile(VantorSaveSystem::SavePath(), &error, 1u << 26);
    if (!bytes) return std::nullopt;
    SaveFileError problem;
    auto decoded = DecodeSave(*bytes, &problem);
    if (!decoded) return std::nullopt;
    return decoded->record.game_dailyReward;
  }
};

struct OfferCase {
  const char* name;
  std::optional<LocalDateTime> lastClaim;  // empty: the 0 of a colony that never claimed
  LocalDateTime today;
  bool offered;
};

TEST_F(DailyReward, IsOfferedWhenTheLastClaimsDateLiesBeforeTodaysAndPaysOnceForTheDay) {
  const OfferCase cases[] = {
      {"never claimed", std::nullopt, {2026, 3, 4, 9, 0, 0}, true},
      {"same day, a minute later", LocalDateTime{2026, 3, 4, 23, 58, 0}, {2026, 3, 4, 23, 59, 0}, false},
      {"next day", LocalDateTime{2026, 3, 4, 23, 59, 0}, {2026, 3, 5, 0, 0, 1}, true},
      {"month change", LocalDateTime{2026, 11, 30, 18, 0, 0}, {2026, 12, 1, 8, 0, 0}, true},
      {"year change", LocalDateTime{2026, 12, 31, 23, 59, 0}, {2027, 1, 1, 0, 0, 0}, true},
      {"a later day of an earlier month", LocalDateTime{2026, 1, 31}, {2026, 2, 1}, true},
      {"clock set back a day", LocalDateTime{2026, 5, 10, 8, 0, 0}, {2026, 5, 9, 8, 0, 0}, false},
      {"clock set back a year", LocalDateTime{2026, 5, 10}, {2025, 12, 31}, false},
      {"clock before the first reward day", std::nullopt, {2021, 6, 1}, false},
  };
  for (const OfferCase& c : cases) {
    SCOPED_TRACE(c.name);
    Rewards().dialogDailyReward->SetActive(false);
    const int64_t stored = c.lastClaim ? TicksOf(*c.lastClaim) : 0;
    Manager().dailyReward = stored;
    Today(c.today);
    Frames(1);
    EXPECT_EQ(Offered(), c.offered);

    const int32_t before = Credit();
    const int refusedBefore = Played("cue.refused");
    // Where nothing is offered the claim still reaches the controller (a dialog left open from
    // the day before, say).
    if (c.offered)
      PressClaim();
    else
      Rewards().ClaimReward();
    Frames(1);
    EXPECT_FALSE(Offered()) << "a claim closes the dialog, and nothing offers it again that day";
    if (c.offered) {
      EXPECT_EQ(Credit(), before + 5);
      EXPECT_EQ(Manager().dailyReward, TicksOf(c.today));
      EXPECT_EQ(SavedClaim(), TicksOf(c.today));
      // A second claim that day pays nothing.
      Rewards().ClaimReward();
      EXPECT_EQ(Credit(), before + 5);
      EXPECT_EQ(Played("cue.refused"), refusedBefore + 1);
    } else {
      EXPECT_EQ(Credit(), before);
      EXPECT_EQ(Played("cue.refused"), refusedBefore + 1);
      EXPECT_GE(DateTimeOfTicks(Manager().dailyReward).DayNumber(), DateTimeOfTicks(stored).DayNumber());
    }
  }
}

TEST_F(DailyReward, TheFirstClaimOfAGameStoresTheFirstRewardDayThenToday) {
  Manager().dailyReward = 0;
  Today({2026, 7, 1, 10, 0, 0});
  Frames(1);
  ASSERT_TRUE(Offered());
  const int32_t before = Credit();
  PressClaim();
  EXPECT_EQ(Credit(), before + 5);
  EXPECT_EQ(SavedClaim(), TicksOf({2026, 7, 1, 10, 0, 0}));
  // The save before it, the backup, holds the first reward day.
  std::string error;
  auto backup = platform.files->ReadFile(VantorSaveSystem::BackupPath(), &error, 1u << 26);
  ASSERT_TRUE(backup) << error;
  SaveFileError problem;
  auto decoded = DecodeSave(*backup, &problem);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->record.game_dailyReward, TicksOf(OrvDailyRewards::kFirstRewardDay));
}

TEST_F(DailyReward, AGameLeftOpenOverMidnightIsOfferedTheNextDaysReward) {
  Today({2026, 8, 14, 23, 59, 58});
  Manager().dailyReward = TicksOf({2026, 8, 14, 7, 0, 0});
  Frames(50);
  EXPECT_FALSE(Offered());
  Today({2026, 8, 15, 0, 0, 0});
  Frames(1);
  EXPECT_TRUE(Offered());
}

TEST_F(DailyReward, AClockSetBackAndForwardAgainNeverPaysADayTwice) {
  const int32_t start = Credit();
  Manager().dailyReward = TicksOf({2026, 5, 9, 12, 0, 0});
  const LocalDateTime days[] = {{2026, 5, 10, 9, 0, 0}, {2026, 5, 9, 9, 0, 0}, {2026, 5, 10, 20, 0, 0},
                                {2026, 5, 8, 9, 0, 0},  {2026, 5, 10, 23, 0, 0}, {2026, 5, 11, 1, 0, 0}};
  for (const LocalDateTime& d : days) {
    Today(d);
    Frames(1);
    Rewards().ClaimReward();
    Frames(1);
  }
  EXPECT_EQ(Credit(), start + 10) << "the 10th and the 11th, once each";
  EXPECT_EQ(SavedClaim(), TicksOf({2026, 5, 11, 1, 0, 0}));
}

TEST_F(DailyReward, TheTileShowsWhatTheClaimPays) {
  ASSERT_FALSE(Rewards().rewards.empty());
  for (const Ref<OrvItemDailyReward>& ref : Rewards().rewards) {
    const OrvItemDailyReward& tile = *ref;
    EXPECT_EQ(tile.targetResource, Rewards().rewardResource);
    EXPECT_EQ(tile.targetValue, Rewards().rewardValue);
    EXPECT_EQ(tile.textValue->args, std::vector<std::string>{std::to_string(Rewards().rewardValue)});
    EXPECT_EQ(tile.textResource->ShownText(platform.localization), Manager().GetName(Rewards().rewardResource));
    EXPECT_EQ(tile.textValue->ShownText(platform.localization), "+5");
  }
  EXPECT_EQ(Rewards().rewardResource, TypeConsumable::CloudCredit);
  EXPECT_EQ(Rewards().rewardValue, 5);
}

// A new colony: while the tutorial runs there is no offer, whatever the date; once it is skipped
// the reward is offered (the stored claim is year 1).
TEST(DailyRewardInANewColony, WaitsForTheTutorialToEnd) {
  ColonyFixture colony;
  for (const LocalDateTime d : {LocalDateTime{2026, 1, 1}, LocalDateTime{2030, 6, 15}}) {
    colony.platform.headlessClock.now = d;
    colony.Frames(2);
    EXPECT_TRUE(colony.Manager().theFirst);
    EXPECT_FALSE(OrvDailyRewards::current->dialogDailyReward->activeSelf());
  }
  VantorTutorial::current->FinishedTutorial();
  colony.Frames(1);
  EXPECT_TRUE(OrvDailyRewards::current->dialogDailyReward->activeSelf());
  colony.platform.files->RemoveAll(colony.platform.headlessDevice.dataPath, nullptr);
}

// The offer never lies over a panel the player opened: it steps aside while the market stands over
// its place and comes back, still to be claimed, once the market closes.
TEST_F(DailyReward, TheOfferStepsAsideForAPanelOverItsPlace) {
  Today({2026, 8, 14, 9, 0, 0});
  Manager().dailyReward = TicksOf({2026, 8, 13, 9, 0, 0});
  Frames(2);
  ASSERT_TRUE(Offered());
  UIDigitalMarket::current->ShowDigitalMarketing();
  Frames(2);
  EXPECT_FALSE(Offered()) << "the dialog lies over the market";
  UIDigitalMarket::current->HiddenDigitalMarketing();
  Frames(2);
  EXPECT_TRUE(Offered()) << "the offer did not come back";
  const int32_t before = Credit();
  PressClaim();
  Frames(2);
  EXPECT_FALSE(Offered());
  EXPECT_EQ(Credit(), before + Rewards().rewardValue);
}

}  // namespace
}  // namespace vantor::test
