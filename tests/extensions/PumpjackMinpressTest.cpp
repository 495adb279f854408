// The sites whose job spans several trips: the pumpjack's nine slots and its own pumping cycle,
// and the minpress's load of a barrel and five roasted corn.

#include <array>
#include <string>

#include "SiteFixture.h"
#include "extensions/VantorExtensionMinpress.h"
#include "extensions/VantorExtensionPumpjack.h"

namespace vantor::test {
namespace {

// Slots as text, one group of three each: empty barrels, corn oil, black oil ("100 110 001").
using SlotRow = std::array<const Ref<GameObject>*, 11>;
// The null entries at indexes 3 and 7 stand for the spaces in the text, so an index here is also a
// position in the string; the black-oil group starts at 8. The entries point into the pumpjack
// itself and hold only as long as it lives. Slots() and SetSlots() share this one order.
SlotRow SlotsOf(const VantorExtensionPumpjack& p) {
  return {&p.objectEmptyBarrel1,   &p.objectEmptyBarrel2,   &p.objectEmptyBarrel3,  nullptr,
          &p.objectCornOilBarrel1, &p.objectCornOilBarrel2, &p.objectCornOilBarrel3, nullptr,
          &p.objectBlackOilBarrel1, &p.objectBlackOilBarrel2, &p.objectBlackOilBarrel3};
}

std::string Slots(const VantorExtensionPumpjack& p) {
  std::string s;
  for (const Ref<GameObject>* r : SlotsOf(p)) s += r ? ((*r)->activeSelf() ? '1' : '0') : ' ';
  return s;
}

// A '1' switches a slot on and any other character switches it off; characters at the two gaps are
// ignored. The text may have at most 11 characters, because its positions index the row unchecked,
// and a shorter one leaves the remaining slots as they were.
void SetSlots(VantorExtensionPumpjack& p, const std::string& s) {
  SlotRow slots = SlotsOf(p);
  for (size_t i = 0; i < s.size(); ++i)
    if (slots[i]) (*slots[i])->SetActive(s[i] == '1');
}

// One trip to the pumpjack: the slots before and after in the text form above, and what the worker
// loses and reports. A report of None means that there was no black oil to carry out.
struct TripCase {
  std::string name;
  std::string before;
  int32_t barrels, cornOil;  // in stock
  std::string after;
  int32_t energyTaken;
  TypeConsumable report;
};

class PumpjackTrip : public SiteTest, public ::testing::WithParamInterface<TripCase> {};

// No black-oil slot is ever empty here, so the machine stays still and only the trip changes slots.
const TripCase kTrips[] = {
    {"EmptyBarrelIntoTheFirstFreeSlot", "010 000 111", 2, 2, "110 000 011", 3, TypeConsumable::BlackOil},
    {"CornOilOnceTheBarrelsAreFull", "111 100 111", 2, 2, "111 110 011", 3, TypeConsumable::BlackOil},
    {"NoBarrelInStockDeliversNothing", "000 000 111", 0, 5, "000 000 011", 0, TypeConsumable::BlackOil},
    {"AllSixFullTakesNothing", "111 111 111", 5, 5, "111 111 011", 0, TypeConsumable::BlackOil},
    {"NothingToCollectReportsNone", "011 000 000", 1, 0, "111 000 000", 3, TypeConsumable::None},
};

// In the first row, "010 000 111" becomes "110 000 011": the barrel fills the first gap, one black
// oil leaves its first slot, and the worker drops from 100 to 97 energy. With all six input slots
// full, the oil is still carried out but no energy is taken.
TEST_P(PumpjackTrip, DeliversAtMostOneBarrelAndCarriesOutOneBlackOil) {
  const TripCase& c = GetParam();
  auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack);
  pump.timeWorking = 1000;  // a cycle that starts is still running when the case looks
  SetSlots(pump, c.before);
  SetStock(TypeConsumable::Barrel, c.barrels);
  SetStock(TypeConsumable::CornOil, c.cornOil);
  // True only when the black-oil group has a free slot, as in "011 000 000"; for such a row the
  // test also checks that the machine did not start.
  bool machineMay = c.before.substr(8) != "111";
  VantorWorker& w = Worker(TypeExtension::Pumpjack, TypeConsumable::BlackOil);

  ASSERT_TRUE(Touch(pump, w));
  // Just one frame: the trip is settled in it, while on the next the freed black-oil slot could
  // let a loaded machine start and change the slots again.
  Run(kStep);
  if (machineMay) {
    ASSERT_FALSE(pump._nowWorking) << "the case needs a still machine";
  }

  EXPECT_EQ(Slots(pump), c.after);
  EXPECT_EQ(100 - w.currentEnergy, c.energyTaken);
  // The case puts no black oil in stock, so the one unit can only come from this trip.
  EXPECT_EQ(Stock(TypeConsumable::BlackOil), c.report == TypeConsumable::BlackOil ? 1 : 0);
  EXPECT_TRUE(w.job_Finished);
  EXPECT_EQ(w.job_TargetResource, c.report);
  EXPECT_FALSE(pump.HaveWorker());
}

INSTANTIATE_TEST_SUITE_P(Slots, PumpjackTrip, ::testing::ValuesIn(kTrips),
                         [](const auto& row) { return row.param.name; });

// Three pairs of barrel and corn oil make three cycles. A pair leaves its slots when its cycle
// starts, while the black oil appears only when that cycle ends, so the text shows both moments.
TEST_F(SiteTest, AFullPumpjackPumpsAtOnceWithoutAWorkerAndThenWantsMaterial) {
  auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack);
  SetSlots(pump, "111 111 000");
  Run(kStep);
  EXPECT_TRUE(pump._nowWorking);
  EXPECT_TRUE(pump.animator->enabled());
  EXPECT_EQ(Slots(pump), "011 011 000");
  Run(kStep);
  // The flag is already set with two pairs still waiting in "011 011 000", so it does not mean
  // that the slots are empty.
  EXPECT_TRUE(pump.isEmptyMaterial);

  Run(pump.timeWorking);
  EXPECT_EQ(Slots(pump), "001 001 100");  // the next cycle has begun with the second pair
  // Two more cycles for the two pairs left, plus two frames of slack, after which no input remains
  // and the machine and its animator stop.
  Run(2 * pump.timeWorking + 2 * kStep);
  EXPECT_EQ(Slots(pump), "000 000 111");
  EXPECT_FALSE(pump._nowWorking);
  EXPECT_FALSE(pump.animator->enabled());
}

TEST_F(SiteTest, APumpjackWithEveryBlackOilSlotFullWaitsForItsCarrier) {
  auto& pump = Place<VantorExtensionPumpjack>(sites.pumpjack);
  SetSlots(pump, "111 111 111");
  // Ten frames with all inputs present: only the lack of a free black-oil slot holds the machine
  // back.
  Run(1);
  EXPECT_FALSE(pump._nowWorking);
  EXPECT_FALSE(pump.isEmptyMaterial);

  VantorWorker& w = Worker(TypeExtension::Pumpjack, TypeConsumable::BlackOil);
  ASSERT_TRUE(Touch(pump, w));
  Run(kStep);
  EXPECT_EQ(Stock(TypeConsumable::BlackOil), 1);
  // The carrier freed a slot in the frame before; by the end of this one the machine has used it
  // to start.
  Run(kStep);
  EXPECT_TRUE(pump._nowWorking);
}

// Each case gets one fresh press. The member initializer can already use the site templates, since
// the base class constructor builds them first.
class MinpressTest : public SiteTest {
 public:
  VantorExtensionMinpress& press = Place<VantorExtensionMinpress>(sites.minpress);

  int ShownCorn() const {
    int n = 0;
    for (const Ref<GameObject>* r : {&press.objectResource1, &press.objectResource2, &press.objectResource3,
                                     &press.objectResource4, &press.objectResource5})
      n += (*r)->activeSelf() ? 1 : 0;
    return n;
  }
  // Sends a new worker and runs one frame, enough for a delivery to be over or a pressing to have
  // begun. The press must be free, or Touch() refuses the worker. EXPECT is used because a
  // GoogleTest ASSERT cannot stand in a function that returns a value.
  VantorWorker& Trip(TypeConsumable carrying) {
    VantorWorker& w = Worker(TypeExtension::Minpress, TypeConsumable::CornOil);
    w.job_TargetPreResource = carrying;
    EXPECT_TRUE(Touch(press, w));
    Run(kStep);
    return w;
  }
};

TEST_F(MinpressTest, ABarrelAndFiveCornOneATripPressOneCornOil) {
  SetStock(TypeConsumable::Barrel, 1);
  SetStock(TypeConsumable::RoastedCorn, 5);
  VantorWorker& barrel = Trip(TypeConsumable::Barrel);
  EXPECT_TRUE(barrel.job_Finished);
  EXPECT_EQ(barrel.job_TargetResource, TypeConsumable::None);
  EXPECT_TRUE(press.objectBarrel->activeSelf());
  // Only four of the five corn: these workers deliver and are done, whereas the fifth completes
  // the load and has to stay.
  for (int i = 1; i <= 4; ++i) {
    VantorWorker& corn = Trip(TypeConsumable::RoastedCorn);
    EXPECT_TRUE(corn.job_Finished);
    EXPECT_EQ(press.counterResource, i);
    EXPECT_EQ(ShownCorn(), i);
  }
  EXPECT_EQ(Stock(TypeConsumable::CornOil), 0);

  // The trip that brings the fifth corn stays to press it.
  VantorWorker& presser = Trip(TypeConsumable::RoastedCorn);
  EXPECT_TRUE(presser.job_Working);
  EXPECT_FALSE(presser.job_Finished);
  // The energy is charged as the pressing starts, before there is any oil.
  EXPECT_EQ(presser.currentEnergy, 100 - press.energyConsume);
  EXPECT_TRUE(press._readyToWork);
  float angle = press.objectRotation->localRotation().YawDegrees();
  Run(1);
  EXPECT_NE(press.objectRotation->localRotation().YawDegrees(), angle);  // the wheel turns

  // The pressing began over a second ago, so a full working time from here is sure to reach its
  // end.
  Run(press.timeWorking);
  EXPECT_EQ(Stock(TypeConsumable::CornOil), 1);
  EXPECT_EQ(Stock(TypeConsumable::RoastedCorn), 0);
  EXPECT_EQ(Stock(TypeConsumable::Barrel), 0);
  EXPECT_TRUE(presser.job_Finished);
  EXPECT_EQ(presser.job_TargetResource, TypeConsumable::CornOil);
  // Finishing uses up the whole load, the barrel included, so the next oil needs six deliveries
  // again.
  EXPECT_EQ(press.counterResource, 0);
  EXPECT_EQ(ShownCorn(), 0);
  EXPECT_FALSE(press.objectBarrel->activeSelf());
  EXPECT_FALSE(press._readyToWork);
}

TEST_F(MinpressTest, APressingLeftByItsWorkerKeepsTheLoadForTheNext) {
  press.objectBarrel->SetActive(true);
  press.counterResource = 5;
  press.SetActiveResource();
  VantorWorker& w = Trip(TypeConsumable::RoastedCorn);
  ASSERT_TRUE(w.job_Working);
  // The press is released in the middle of the job. The run that follows lasts a full working time
  // and must still yield no oil: the load is consumed on completion, not at the start.
  press.SetNoWorker();
  Run(press.timeWorking);
  EXPECT_EQ(Stock(TypeConsumable::CornOil), 0);
  EXPECT_EQ(press.counterResource, 5);
  EXPECT_TRUE(press.objectBarrel->activeSelf());

  VantorWorker& next = Trip(TypeConsumable::RoastedCorn);  // with no corn in stock
  EXPECT_TRUE(next.job_Working);
  Run(press.timeWorking);
  EXPECT_EQ(Stock(TypeConsumable::CornOil), 1);
}

}  // namespace
}  // namespace vantor::test
