// The car relay in a room: each client's relay bound to its own player, the relay order and
// its exceptions, a fit relayed once and seen everywhere, and the canister taken out of the
// filler by another player.
#include <gtest/gtest.h>

#include "car_relay_fixture.h"

namespace game::test {
namespace {

TEST(CarRelayRoom, FitEventsGoOutInRelayOrderWithTheirExceptions) {
  RelayRoom r(1);
  MissionComplite& me = r.me(0);
  r.car(0).stand().set_all(true);
  r.car(0).stand().engine[8] = false;  // engine9 is not in yet
  std::vector<std::string> expected;
  for (std::string_view call : kCarInstallCalls) {
    me.fit_event(find_part_by_fit_event(call)->part) = true;
    if (call != "EngineActive") expected.emplace_back(call);
  }
  r.h.clear_calls();
  r.h.step();
  EXPECT_EQ(r.car_calls(0), expected);
  for (std::string_view call : kCarInstallCalls)
    EXPECT_EQ(me.fit_event(find_part_by_fit_event(call)->part), call == "EngineActive" || call == "BenzActive")
        << call;
  EXPECT_FALSE(r.car(0).shown("Engine"));

  // The held-back engine goes in on the first tick after the stand has engine6 to engine14;
  // the canister's event is never cleared, so it goes out on every tick.
  r.car(0).stand().engine[8] = true;
  r.h.clear_calls();
  r.h.step();
  EXPECT_EQ(r.car_calls(0), (std::vector<std::string>{"EngineActive", "BenzActive"}));
  EXPECT_TRUE(r.car(0).shown("Engine"));
  EXPECT_TRUE(r.car(0).relay->engineComplite);
  r.h.clear_calls();
  r.h.step(3);
  EXPECT_EQ(r.car_calls(0), (std::vector<std::string>(3, "BenzActive")));
}

TEST(CarRelayRoom, EachRelayBindsToItsOwnPlayerAndRebindsWhenItGoes) {
  RelayRoom r;
  EXPECT_EQ(r.car(0).relay->playerRepair.get(), &r.me(0));
  EXPECT_EQ(r.car(1).relay->playerRepair.get(), &r.me(1));

  ASSERT_TRUE(r.h.net(1).destroy(*r.players[1]));
  r.h.step(2);
  EXPECT_EQ(r.car(1).relay->playerRepair.get(), nullptr) << "no player of its own: unbound";
  EXPECT_EQ(r.car(0).relay->playerRepair.get(), &r.me(0));
  r.players[1] = r.h.net(1).instantiate(kPlayerTemplate, {10, 0, -20}, {});
  r.h.step(3);
  EXPECT_EQ(r.car(1).relay->playerRepair.get(), &r.me(1));
}

TEST(CarRelayRoom, DoorGhostOnTheCarriersClientThenFittedEverywhere) {
  RelayRoom r;
  r.me(0).pick(Part::DoorFL);
  r.h.step(2);
  EXPECT_TRUE(r.car(0).shown("fakeDoor1"));
  EXPECT_FALSE(r.car(1).shown("fakeDoor1")) << "the other client's own player carries nothing";

  r.h.clear_calls();
  r.me(0).fit(fit_row(Part::DoorFL));
  r.h.step(3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(r.car(i).shown("Door1Orig"));
    EXPECT_FALSE(r.car(i).shown("fakeDoor1"));
  }
  EXPECT_EQ(r.sent(0, "doorFLActive"), 1);
  EXPECT_EQ(r.sent(1, "doorFLActive"), 0);

  // The other client fits a wheel; both cars drive on it.
  r.me(1).pick(Part::wheel2);
  r.h.step(2);
  EXPECT_TRUE(r.car(1).shown("fakeWheel1"));
  EXPECT_FALSE(r.car(0).shown("fakeWheel1"));
  r.me(1).fit(fit_row(Part::wheel2));
  r.h.step(3);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CarView car = r.car(i);
    EXPECT_EQ(car.ctrl().wheel_visual(wy::Corner::front_right), &car.o("Wheel1"));
    EXPECT_EQ(car.ctrl().wheel_collider(wy::Corner::front_right), car.collider("Wheel1Colliders"));
  }
}

TEST(CarRelayRoom, CanisterTakenByAnotherPlayerStopsEveryClientPouring) {
  RelayRoom r;
  for (int i = 0; i < 2; ++i) r.car(i).gas().FloatGas = 30;
  r.h.step();
  r.me(0).pick(Part::Benz);
  r.h.step(2);
  r.me(0).fit(fit_row(Part::Benz));
  r.h.step(10);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(r.car(i).ctrl().fuel(), 0.3f);
    EXPECT_NEAR(r.car(i).ctrl().fuel() + r.car(i).gas().FloatGas, 30.0f, 1e-4f);
  }
  EXPECT_EQ(r.sent(1, "BenzActive"), 0) << "only the fitter's client relays";

  // Client 1 takes it out of the filler: nobody pours, nothing pulls it back.
  r.me(1).pick(Part::Benz);
  r.h.step(3);
  EXPECT_FALSE(r.me(0).fit_event(Part::Benz));
  float tank[2];
  for (int i = 0; i < 2; ++i) tank[i] = r.car(i).ctrl().fuel();
  r.h.clear_calls();
  r.h.step(10);
  EXPECT_EQ(r.sent(0, "BenzActive"), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.car(i).ctrl().fuel(), tank[i]);
    ASSERT_NE(r.part(i, Part::Benz).parent(), nullptr);
    EXPECT_TRUE(r.part(i, Part::Benz).parent()->is_descendant_of(r.copy(i, 1).object()))
        << "still in client 1's player's hand";
  }

  // Dropped elsewhere: it stays where it falls.
  r.me(1).drop(Part::Benz);
  r.h.step(3);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(r.part(i, Part::Benz).parent(), nullptr);
    EXPECT_EQ(r.car(i).ctrl().fuel(), tank[i]);
  }

  // Fitted again, by client 1 this time: pouring resumes, relayed by client 1 alone.
  r.me(1).pick(Part::Benz);
  r.h.step(2);
  r.me(1).fit(fit_row(Part::Benz));
  r.h.clear_calls();
  r.h.step(10);
  EXPECT_GT(r.sent(1, "BenzActive"), 0);
  EXPECT_EQ(r.sent(0, "BenzActive"), 0);
  for (int i = 0; i < 2; ++i) EXPECT_GT(r.car(i).ctrl().fuel(), tank[i]);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The take and the drop reach the fitter's client in one frame (a faster client, or a late
// burst): the fitter never sees the canister in a hand, yet must stop pouring all the same.
TEST(CarRelayRoom, CanisterTakenAndDroppedBetweenTwoFramesOfTheFitterStopsItPouring) {
  RelayRoom r;
  for (int i = 0; i < 2; ++i) r.car(i).gas().FloatGas = 30;
  r.h.step();
  r.me(0).pick(Part::Benz);
  r.h.step(2);
  r.me(0).fit(fit_row(Part::Benz));
  r.h.step(5);

  r.h.hold(0);
  r.me(1).pick(Part::Benz);
  r.h.step();
  r.me(1).drop(Part::Benz);
  r.h.step();
  r.h.release(0);
  r.h.step(3);
  EXPECT_FALSE(r.me(0).fit_event(Part::Benz));
  float tank[2];
  for (int i = 0; i < 2; ++i) tank[i] = r.car(i).ctrl().fuel();
  r.h.clear_calls();
  r.h.step(10);
  EXPECT_EQ(r.sent(0, "BenzActive"), 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.car(i).ctrl().fuel(), tank[i]);
    EXPECT_EQ(r.part(i, Part::Benz).parent(), nullptr);
    EXPECT_NE(r.part(i, Part::Benz).position(), r.car(i).o("fakeBenz").position()) << "not pulled back";
  }

  // Fitted again by client 1: every client pours from client 1's relay alone.
  r.me(1).pick(Part::Benz);
  r.h.step(2);
  r.me(1).fit(fit_row(Part::Benz));
  r.h.clear_calls();
  r.h.step(10);
  EXPECT_GT(r.sent(1, "BenzActive"), 0);
  EXPECT_EQ(r.sent(0, "BenzActive"), 0);
  for (int i = 0; i < 2; ++i) EXPECT_GT(r.car(i).ctrl().fuel(), tank[i]) << "client " << i;
}

}  // namespace
}  // namespace game::test
