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

TEST(CarRelayEngine, OutWhileCarriedOnceStandIsFullInAgainWhenFitted) {
  RelayYard y;
  // Before the stand has all fourteen parts the car offers nothing.
  y.stand().set_all(true);
  y.stand().engine[0] = false;
  y.carry(Part::engine);
  EXPECT_FALSE(y.shown("fakeEngine"));
  EXPECT_FALSE(y.shown("tagCollection"));
  EXPECT_EQ(y.logged("falseEngine"), 0);
  y.free_hand();

  y.stand().set_all(true);
  y.fit(Part::engine);
  ASSERT_TRUE(y.relay->engineComplite);
  EXPECT_TRUE(y.shown("Engine"));
  EXPECT_TRUE(y.shown("EngineCollider"));
  EXPECT_TRUE(y.shown("Filter")) << "the assembly carries the air filter";
  EXPECT_FALSE(y.shown("Compressor"));
  y.ctrl().start_engine();

  // Carried away from the car: out once per carry, the engine stops.
  y.carry(Part::engine);
  y.step(3);
  EXPECT_EQ(y.logged("falseEngine"), 1);
  EXPECT_FALSE(y.relay->engineComplite);
  EXPECT_FALSE(y.ctrl().engine_running());
  EXPECT_FALSE(y.shown("Engine"));
  EXPECT_TRUE(y.shown("fakeEngine"));
  EXPECT_TRUE(y.shown("tagCollection"));
  EXPECT_EQ(y.o("tagCollection").tag(), "PickEngine");
  y.free_hand();
  EXPECT_FALSE(y.shown("tagCollection"));
  EXPECT_EQ(y.o("tagCollection").tag(), "Untagged");
  y.carry(Part::engine);
  EXPECT_EQ(y.logged("falseEngine"), 2);

  // Back in with a compressor on the assembly.
  y.o("FilterEngine").set_active(false);
  y.o("CompressorEngine").set_active(true);
  y.fit(Part::engine);
  EXPECT_TRUE(y.relay->engineComplite);
  EXPECT_TRUE(y.shown("Compressor"));
  EXPECT_FALSE(y.shown("Filter"));
}

TEST(CarRelaySteering, TakingTheFittedWheelOffStopsTheSteeringButtons) {
  const struct {
    Part part;
    const char *model, *ghost, *removal;
  } cases[] = {{Part::StWheel, "StWheel", "fakeStWheel", "NewRulActive2Off"},
               {Part::NewRul, "NewRul", "fakeNewRul", "NewRulActiveOff"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    RelayYard y;
    y.carry(c.part);
    y.fit(c.part);
    EXPECT_TRUE(y.relay->steering_allowed());
    EXPECT_EQ(y.ctrl().steering_wheel(), &y.o(c.model));
    EXPECT_TRUE(y.shown(c.model));
    y.carry(c.part);
    y.step(3);
    EXPECT_EQ(y.calls().count(c.removal), 1);
    EXPECT_FALSE(y.relay->StWheelComplite);
    EXPECT_EQ(y.ctrl().steering_wheel(), nullptr);
    EXPECT_FALSE(y.shown(c.model));
    EXPECT_TRUE(y.shown(c.ghost));
  }
}

TEST(CarRelaySeatSwap, CarriedDriverSeatTradesItsSitHandlerForItsFitHandler) {
  RelayYard y;
  y.carry(Part::SeatDriver);
  y.fit(Part::SeatDriver);
  ASSERT_TRUE(y.shown("SeatDriver"));
  const bool sit_declared = y.me->type().method("PickUp") != nullptr;
  if (sit_declared) y.action().add_listener(*y.me, "PickUp");

  // Taken out of the car: off on every tick while carried, one fit binding however long.
  const int before = y.calls().count("SeatDriverOff");
  y.carry(Part::SeatDriver);
  y.step(2);
  EXPECT_EQ(y.calls().count("SeatDriverOff") - before, 3);
  EXPECT_FALSE(y.shown("SeatDriver"));
  EXPECT_TRUE(y.shown("fakeSeatDriver"));
  EXPECT_EQ(y.bound(y.action(), "SeatDriverCollect"), 1);
  if (sit_declared) {
    EXPECT_EQ(y.bound(y.action(), "PickUp"), 0);
  }

  // One press fits it once; the relay shows the seat model again.
  y.action().click();
  y.step(2);
  EXPECT_TRUE(y.me->ruka);
  EXPECT_TRUE(y.shown("SeatDriver"));
  EXPECT_FALSE(y.shown("fakeSeatDriver"));
  EXPECT_EQ(y.calls().count("SeatDriverActive"), 2);

  // With the new driver seat in its place, the stock seat takes nothing off.
  y.o("NewSeat").set_active(true);
  y.carry(Part::SeatDriver);
  EXPECT_EQ(y.calls().count("SeatDriverOff") - before, 3);
  EXPECT_FALSE(y.shown("fakeSeatDriver"));
}

}  // namespace
}  // namespace game::test
