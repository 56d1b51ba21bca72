// The stand's relay: fit events go out as install calls in table order, once, from the
// fitter's client; a fit over a replaced part hands that part back into the fitter's hand.
#include <gtest/gtest.h>

#include "engine_stand_yard.h"

namespace game::test {
namespace {

// The complete stage order: crankshaft, pistons, cylinder head, camshaft, then the rest.
constexpr Part kBuildOrder[] = {
    Part::Crunk, Part::czulindr, Part::CylHead, Part::CamVal, Part::Belt, Part::ValvesCover, Part::HeadCover,
    Part::IntMan, Part::ExMan, Part::Carbur, Part::AirFilter, Part::IgnSys, Part::Clutch, Part::OilPan,
};

struct StandRoom {
  wy::RoomHarness h;
  std::vector<wy::SceneObject*> players;

  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [](wy::World& w, int) {
      prepare(w, "Ru");
      add_stand(w);
    };
    return s;
  }
  StandRoom() : h(2, settings()) {
    EXPECT_TRUE(h.start_room("stand"));
    for (int i = 0; i < 2; ++i)
      players.push_back(h.net(i).instantiate(kPlayerTemplate, {5.0f * static_cast<float>(i), 0, -20}, {}));
    h.step(3);
    h.clear_calls();
  }
  MissionComplite& copy(int on, int whose) {
    const int id = players[static_cast<std::size_t>(whose)]->get_component<wy::NetworkView>()->id();
    return *h.net(on).find_view(id)->object().get_component<MissionComplite>();
  }
  MissionComplite& me(int i) { return copy(i, i); }
  EngineCollection& ec(int i) { return stand_of(h.world(i)); }
  // Calls client `i` sent on the view `view`, in order, since the last clear.
  std::vector<std::string> sent(int i, int view) {
    std::vector<std::string> out;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, i))
      if (c.view == view) out.push_back(c.method);
    return out;
  }
  void carry(int i, Part p) {
    me(i).pick(p);
    h.step();
  }
  void fit(int i, Part p) {
    me(i).fit(fit_row(p));
    h.step(2);  // relayed by the fitter's stand, then arrived everywhere
  }
};

TEST(EngineStandRelay, EachFitIsSentOnceInTableOrderFromTheFittersClient) {
  StandRoom r;
  // Every fit event set on client 1's player, on both clients' copies: only client 1's stand
  // is bound to that player, so only it relays.
  for (int on = 0; on < 2; ++on)
    for (const StandRow& row : kStandRows) r.copy(on, 1).fit_event(row.part) = true;
  r.h.step();
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < 15; ++i) expected.emplace_back(kStandInstallCalls[i]);  // one sport part
  EXPECT_EQ(r.sent(1, kStandView), expected);
  r.h.clear_calls();
  r.h.step();
  EXPECT_EQ(r.sent(1, kStandView), std::vector<std::string>{"Detal02Active"});
  r.h.clear_calls();
  r.h.step();
  EXPECT_EQ(r.sent(1, kStandView), std::vector<std::string>{"Detal03Active"});
  r.h.clear_calls();
  r.h.step(3);
  EXPECT_TRUE(r.sent(1, kStandView).empty());
  EXPECT_TRUE(r.sent(0, kStandView).empty());
  for (const StandRow& row : kStandRows) EXPECT_FALSE(r.me(1).fit_event(row.part));
  for (int on = 0; on < 2; ++on) {
    EXPECT_TRUE(r.ec(on).engine_flags()) << "client " << on;
    // One bonus each, once, though client 0's copy of the player held the events as well.
    EXPECT_EQ(car_of(r.h.world(on)).max_speed(), kBaseSpeed + 30 + 15 + 25) << "client " << on;
  }
}

TEST(EngineStandRelay, AFitOverAReplacedPartHandsItBackOnceIntoTheFittersHand) {
  StandRoom r;
  for (Part p : {Part::Crunk, Part::czulindr}) {
    r.carry(1, p);
    r.fit(1, p);
  }
  for (int on = 0; on < 2; ++on) ASSERT_TRUE(r.ec(on).model(StandModel::Czulindr)->active_self());
  r.carry(1, Part::Detal03);
  r.h.clear_calls();
  r.fit(1, Part::Detal03);

  const int own_view = r.players[1]->get_component<wy::NetworkView>()->id();
  EXPECT_EQ(r.sent(1, own_view), (std::vector<std::string>{"Collect03DetalPUN", "ClaimObject"}));
  EXPECT_EQ(r.sent(1, kStandView), std::vector<std::string>{"Detal03Active"});
  // The master sends nothing of its own on the players' views but its word on who holds a part.
  for (int i = 0; i < 2; ++i)
    for (const std::string& call : r.sent(0, r.players[static_cast<std::size_t>(i)]->get_component<wy::NetworkView>()->id()))
      EXPECT_EQ(call, kSettleClaimCall);
  EXPECT_TRUE(r.sent(0, kStandView).empty());
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    MissionComplite& fitter = r.copy(on, 1);
    EXPECT_EQ(fitter.part(Part::czulindr)->parent(), fitter.headtarget.get());
    EXPECT_FALSE(fitter.ruka);
    EXPECT_TRUE(r.ec(on).model(StandModel::PistonsSport)->active_self());
    EXPECT_FALSE(r.ec(on).model(StandModel::Czulindr)->active_self());
    EXPECT_EQ(car_of(r.h.world(on)).max_speed(), kBaseSpeed + 25);
    EXPECT_EQ(car_of(r.h.world(on)).gear_reinit_count(), 1);
  }
  EXPECT_TRUE(r.me(1).carried_flag(Part::czulindr));
  EXPECT_FALSE(r.copy(0, 1).carried_flag(Part::czulindr));
  EXPECT_FALSE(r.ec(1).swap_mark(swap_of(StandModel::Czulindr)));
}

// A player who carried a sport part to the stand and dropped it leaves a mark on his own
// client; another player's fit of that part is its next fit there too, and the replaced model
// stays hidden on both clients.
TEST(EngineStandRelay, AnotherPlayersFitEndsAMarkLeftByACarryThatWasDropped) {
  StandRoom r;
  for (Part p : {Part::Crunk, Part::czulindr}) {
    r.carry(1, p);
    r.fit(1, p);
  }
  r.carry(0, Part::Detal03);
  ASSERT_TRUE(r.ec(0).swap_mark(swap_of(StandModel::Czulindr)));
  r.me(0).drop(Part::Detal03);
  r.h.step(2);
  r.carry(1, Part::Detal03);
  r.fit(1, Part::Detal03);
  r.h.step(3);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    EXPECT_TRUE(r.ec(on).model(StandModel::PistonsSport)->active_self());
    EXPECT_FALSE(r.ec(on).model(StandModel::Czulindr)->active_self());
    EXPECT_FALSE(r.ec(on).swap_mark(swap_of(StandModel::Czulindr)));
  }
}

// A hand back fills the hand, but the rest of that tick's relay still goes out.
TEST(EngineStandRelay, TheRestOfTheRelayRunsInTheTickOfAHandBack) {
  OfflineStand y;
  EngineCollection& ec = y.ec();
  ec.model(StandModel::PistonsSport)->set_active(true);
  ec.swap_marks[swap_of(StandModel::PistonsSport)] = true;
  y.me->fit_event(Part::czulindr) = true;
  y.me->fit_event(Part::Crunk) = true;
  y.w.step();
  EXPECT_TRUE(y.in_hand(Part::Detal03));
  EXPECT_FALSE(y.me->ruka);
  EXPECT_TRUE(ec.model(StandModel::Czulindr)->active_self());
  EXPECT_TRUE(ec.model(StandModel::Crunk)->active_self());
  EXPECT_FALSE(ec.model(StandModel::PistonsSport)->active_self());
  EXPECT_FALSE(y.me->fit_event(Part::Crunk));
}

// Offline: the whole engine in stage order, then the swaps of the air filter and the
// compressor, back and forth, with the speed bounded and the gears re-initialised only when
// the speed changed.
TEST(EngineStandRelay, BuildingTheEngineAndSwappingSportParts) {
  OfflineStand y;
  EngineCollection& ec = y.ec();
  for (Part p : kBuildOrder) {
    SCOPED_TRACE(std::string(part_row(p).field));
    y.carry(p);
    ASSERT_TRUE(ec.tagCollection->active_self()) << "offered";
    y.fit(p);
    EXPECT_TRUE(y.me->ruka);
    EXPECT_FALSE(y.me->fit_event(p));
  }
  EXPECT_TRUE(ec.engine_flags());
  for (int n = 1; n <= 7; ++n) EXPECT_TRUE(ec.stage(n)) << n;
  for (std::size_t i = 0; i < 14; ++i) EXPECT_TRUE(ec.models[i]->active_self()) << kStandModelFields[i];
  EXPECT_EQ(y.me->part(Part::Belt)->parent(), y.me->part(Part::engine));
  EXPECT_EQ(y.car().max_speed(), kBaseSpeed);  // the stock parts at 160 change nothing
  const int reinits = y.car().gear_reinit_count();

  auto swap_in = [&](Part p, Part handed_back, float speed) {
    SCOPED_TRACE(std::string(part_row(p).field));
    if (!y.me->ruka) y.w.step();  // a part handed back is seen carried first
    if (!y.me->carried_flag(p)) y.carry(p);
    y.fit(p);
    EXPECT_EQ(y.car().max_speed(), speed);
    EXPECT_TRUE(y.in_hand(handed_back));
  };
  auto drop = [&](Part p) {
    y.me->drop(p);
    y.w.step();
    ASSERT_TRUE(y.me->ruka);
  };
  swap_in(Part::Detal01, Part::AirFilter, 190);
  EXPECT_TRUE(ec.model(StandModel::Compressor)->active_self());
  EXPECT_FALSE(ec.model(StandModel::AirFilter)->active_self());
  drop(Part::AirFilter);
  swap_in(Part::Detal02, Part::CamVal, 205);
  drop(Part::CamVal);
  swap_in(Part::AirFilter, Part::Detal01, 205);
  EXPECT_FALSE(ec.model(StandModel::Compressor)->active_self());
  EXPECT_TRUE(ec.model(StandModel::AirFilter)->active_self());
  for (int round = 0; round < 3; ++round) {
    swap_in(Part::Detal01, Part::AirFilter, 205);
    swap_in(Part::AirFilter, Part::Detal01, 205);
  }
  EXPECT_EQ(y.car().gear_reinit_count() - reinits, 2);
  EXPECT_TRUE(ec.engine_flags());
}

}  // namespace
}  // namespace game::test
