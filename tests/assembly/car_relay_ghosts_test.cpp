// The car relay on one client: ghosts while a part is carried, the engine going in and out,
// the steering wheel, and the seat swap.
#include <gtest/gtest.h>

#include "car_relay_fixture.h"

namespace game::test {
namespace {

TEST(CarRelayGhosts, GhostOnlyWhileCarried) {
  struct Case {
    Part part;
    const char* ghost;
  };
  const Case cases[] = {
      {Part::DoorFL, "fakeDoor1"},       {Part::DoorFR, "fakeDoor2"},     {Part::DoorRL, "fakeDoor3"},
      {Part::DoorRR, "fakeDoor4"},       {Part::kapot, "fakeKapot"},      {Part::bagajnik, "fakeBagajnik"},
      {Part::SeatRear, "fakeSeatRear"},  {Part::BamperF, "fakeBamperF"},  {Part::BamperR, "fakeBamperR"},
      {Part::LeftLight, "fakeLeftLight"}, {Part::RightLight, "fakeRightLight"}, {Part::ZadFaraL, "fakeZadFaraL"},
      {Part::ZadFaraR, "fakeZadFaraR"},  {Part::Benz, "fakeBenz"},        {Part::Barrel, "BarrelFake"},
      {Part::StWheel, "fakeStWheel"},    {Part::NewRul, "fakeNewRul"},    {Part::SeatDriver, "fakeSeatDriver"},
      {Part::SeatTwo, "fakeSeatTwo"},    {Part::newSeat1, "fakeNewSeat"}, {Part::newSeat2, "fakeNewSPas"},
  };
  RelayYard y;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ghost);
    y.carry(c.part);
    EXPECT_TRUE(y.shown(c.ghost));
    y.free_hand();
    EXPECT_FALSE(y.shown(c.ghost));
  }
  // Not while the part's own fit event is still pending.
  y.me->fit_event(Part::DoorFL) = true;
  y.me->carried_flag(Part::DoorFL) = true;
  y.me->ruka = false;
  y.step();
  EXPECT_FALSE(y.shown("fakeDoor1"));
}

TEST(CarRelayGhosts, ConditionalGhosts) {
  RelayYard y;
  // The spoiler goes only onto a fitted trunk lid.
  y.carry(Part::NewSpoiler);
  EXPECT_FALSE(y.shown("NewSpoilerFake"));
  y.free_hand();
  y.o("Bagajnik").set_active(true);
  y.carry(Part::NewSpoiler);
  EXPECT_TRUE(y.shown("NewSpoilerFake"));
  y.free_hand();

  // The new driver seat only while neither driver seat is in.
  y.o("SeatDriver").set_active(true);
  y.carry(Part::newSeat1);
  EXPECT_FALSE(y.shown("fakeNewSeat"));
  y.free_hand();
  // A stock steering wheel shows no ghost while the new one is in.
  y.o("NewRul").set_active(true);
  y.carry(Part::StWheel);
  EXPECT_FALSE(y.shown("fakeStWheel"));
}

}  // namespace
}  // namespace game::test
