// The hand in a room of two clients ("Ru" and "Eng"): a take seen everywhere, a drop, a fit
// whose event only the fitter's client raises, a leaver's part left behind, forged claims.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "yard.h"

namespace game::test {
namespace {

constexpr const char* kLanguages[] = {"Ru", "Eng", "Ru"};

struct Room {
  wy::RoomHarness h;
  std::vector<wy::SceneObject*> players;  // each client's own player, on its own world

  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [](wy::World& w, int i) {
      prepare(w, kLanguages[i]);
      add_target(w, by_name("Ground"), {0, -0.5f, 0}).get_component<wy::BoxCollider>()->set_size({200, 1, 200});
      add_part(w, Part::Crunk, {0, 1, 0});
      add_part(w, Part::Clutch, {10, 1, 0});
      add_part(w, Part::wheel1, {20, 1, 0});
      add_part(w, Part::engine, {30, 1, 0});
      add_target(w, by_tag("crunkk"), {0, 1, 6});
    };
    return s;
  }

  explicit Room(int clients = 2) : h(clients, settings()) {
    EXPECT_TRUE(h.start_room("yard"));
    for (int i = 0; i < clients; ++i) spawn(i);
    h.step(3);
  }
  void spawn(int i) {
    players.push_back(h.net(i).instantiate(kPlayerTemplate, {10.0f * static_cast<float>(i), 0, -20}, {}));
  }
  wy::World& w(int i) { return h.world(i); }
  // Client `on`'s copy of client `whose`'s player.
  MissionComplite& copy(int on, int whose) {
    const int id = players[whose]->get_component<wy::NetworkView>()->id();
    return *h.net(on).find_view(id)->object().get_component<MissionComplite>();
  }
  MissionComplite& me(int i) { return copy(i, i); }
  wy::SceneObject& part(int on, Part p) { return h.net(on).find_view(view_of(p))->object(); }
  wy::Button& button(int i, const char* tag) { return hud_button(w(i), tag); }
  int sent(int client, const std::string& method) {
    int n = 0;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, client)) n += c.method == method;
    return n;
  }
};

void expect_held(Room& r, Part p, int carrier) {
  for (int on = 0; on < r.h.size(); ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    wy::SceneObject& part = r.part(on, p);
    MissionComplite& hand = r.copy(on, carrier);
    EXPECT_EQ(part.parent(), hand.headtarget.get());
    EXPECT_EQ(part.get_component<wy::RigidBody>()->constraints(), wy::freeze_all);
    EXPECT_FALSE(part.get_component<wy::MeshCollider>()->enabled());
    EXPECT_FALSE(hand.ruka);
    // The carried flag is the carrier's own client's.
    EXPECT_EQ(hand.carried_flag(p), on == carrier);
  }
}

TEST(Room, TakeCarryDropAndFitSeenOnBothClients) {
  Room r;
  aim(r.me(0), r.part(0, Part::Crunk));
  aim(r.me(1), r.part(1, Part::Clutch));
  r.h.step(5);
  EXPECT_EQ(hud_label(r.w(0), "butt4").text, "Взять");
  EXPECT_EQ(r.w(0).find_with_tag("TextHelp")->get_component<wy::RichLabel>()->text, "Коленвал");
  EXPECT_EQ(hud_label(r.w(1), "butt4").text, "Take");
  EXPECT_EQ(r.w(1).find_with_tag("TextHelp")->get_component<wy::RichLabel>()->text, "Clutch");
  ASSERT_TRUE(r.button(0, "butt4").press());
  ASSERT_TRUE(r.button(1, "butt4").press());
  r.h.step();
  expect_held(r, Part::Crunk, 0);
  expect_held(r, Part::Clutch, 1);
  EXPECT_EQ(r.sent(0, "ClaimObject"), 1);  // one binding, one call, after five frames of looking

  // Client 0 drops the crankshaft; client 1 still carries the clutch and keeps its drop button.
  aim_at_nothing(r.me(0));
  aim_at_nothing(r.me(1));
  r.h.step();
  ASSERT_TRUE(r.button(0, "butt5").press());
  r.h.step();
  for (int on = 0; on < 2; ++on) {
    wy::SceneObject& crank = r.part(on, Part::Crunk);
    EXPECT_EQ(crank.parent(), nullptr);
    EXPECT_TRUE(crank.get_component<wy::MeshCollider>()->enabled());
    EXPECT_TRUE(r.copy(on, 0).ruka);
  }
  EXPECT_TRUE(r.button(1, "butt5").object().active_self());
  EXPECT_FALSE(r.button(0, "butt5").object().active_self());
  EXPECT_EQ(r.part(1, Part::Clutch).parent(), r.me(1).headtarget.get());
  // It falls to the ground and can be taken again.
  r.h.run_until([&] { return r.part(0, Part::Crunk).position().y < 0.3f; }, 400);
  r.h.step(30);
  aim(r.me(0), r.part(0, Part::Crunk));
  r.h.step();
  ASSERT_TRUE(r.button(0, "butt4").press());
  r.h.step();
  expect_held(r, Part::Crunk, 0);

  // Fitting: the end state everywhere, the fit event on the fitter's client only.
  aim(r.me(0), *r.w(0).find_with_tag("crunkk"));
  r.h.step();
  EXPECT_EQ(hud_label(r.w(0), "butt4").text, "Действие");
  ASSERT_TRUE(r.button(0, "butt4").press());
  r.h.step();
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    wy::SceneObject& crank = r.part(on, Part::Crunk);
    EXPECT_EQ(crank.parent(), &r.part(on, Part::engine));
    EXPECT_FALSE(crank.active_self());
    EXPECT_EQ(crank.tag(), "Untagged");
    EXPECT_TRUE(r.copy(on, 0).ruka);
    EXPECT_FALSE(r.copy(on, 0).carried_flag(Part::Crunk));
    EXPECT_EQ(r.copy(on, 0).fit_event(Part::Crunk), on == 0);
  }
}

TEST(Room, ALeaversPartStaysInTheWorld) {
  Room r;
  aim(r.me(1), r.part(1, Part::Clutch));
  r.h.step();
  ASSERT_TRUE(r.button(1, "butt4").press());
  r.h.step();
  expect_held(r, Part::Clutch, 1);
  const int leaver_view = r.players[1]->get_component<wy::NetworkView>()->id();
  r.h.net(1).leave_room();
  r.h.run_until([&] { return r.h.net(0).find_view(leaver_view) == nullptr; });
  ASSERT_NE(r.h.net(0).find_view(view_of(Part::Clutch)), nullptr);  // not gone with the leaver
  wy::SceneObject& clutch = r.part(0, Part::Clutch);
  EXPECT_EQ(clutch.parent(), nullptr);
  EXPECT_TRUE(clutch.active_in_hierarchy());
  EXPECT_TRUE(clutch.get_component<wy::MeshCollider>()->enabled());
  EXPECT_TRUE(clutch.get_component<wy::RigidBody>()->use_gravity());
  r.h.step(120);
  aim(r.me(0), clutch);
  r.h.step();
  ASSERT_TRUE(r.button(0, "butt4").press());
  EXPECT_EQ(clutch.parent(), r.me(0).headtarget.get());
}

TEST(Room, ForgedClaimsChangeNothing) {
  Room r;
  const int other_player = r.players[0]->get_component<wy::NetworkView>()->id();
  const int own = r.players[1]->get_component<wy::NetworkView>()->id();
  struct Forgery {
    const char* call;
    int view;
  };
  // Another player, the car, the claimant itself, and a loose part through another row's call.
  const Forgery forged[] = {{"ClaimObject", other_player},
                            {"ClaimObject", kCarView},
                            {"ClaimBenz", own},
                            {"ClaimObject", view_of(Part::wheel1)},
                            {"ClaimObjectWheel", 12345}};
  for (const Forgery& f : forged) ASSERT_TRUE(r.me(1).PV->rpc(f.call, wy::RpcTarget::all, f.view));
  r.h.step(2);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    EXPECT_EQ(r.copy(on, 0).object().parent(), nullptr);
    EXPECT_EQ(r.w(on).find_with_tag("PVCAR")->parent(), nullptr);
    EXPECT_EQ(r.part(on, Part::wheel1).parent(), nullptr);
    EXPECT_EQ(r.copy(on, 1).object().parent(), nullptr);
    EXPECT_TRUE(r.copy(on, 1).ruka);
    EXPECT_TRUE(r.h.log(on).contains("refused", wy::LogLevel::warning));
  }
}

// Two takes of one part cross: each taker holds it at once on its own client, the master's
// word then gives it to the later taker at the master on both, with the loser's HUD put back.
TEST(Room, CrossingTakesEndWithTheMastersHolder) {
  Room r;
  aim(r.me(0), r.part(0, Part::Crunk));
  aim(r.me(1), r.part(1, Part::Crunk));
  r.h.step();
  ASSERT_TRUE(r.button(0, "butt4").press());
  ASSERT_TRUE(r.button(1, "butt4").press());
  r.h.step(3);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    EXPECT_EQ(r.part(on, Part::Crunk).parent(), r.copy(on, 1).headtarget.get());
    EXPECT_TRUE(r.copy(on, 0).ruka);
    EXPECT_FALSE(r.copy(on, 1).ruka);
  }
  EXPECT_FALSE(r.me(0).carried_flag(Part::Crunk));
  EXPECT_TRUE(r.me(1).carried_flag(Part::Crunk));
  EXPECT_FALSE(r.button(0, "butt5").object().active_self());
  EXPECT_TRUE(r.button(1, "butt5").object().active_self());
}

// The master's word is taken only when well formed, from the master, and about the very takes
// this client has seen; anything else leaves the hand as it is.
TEST(Room, VerdictsThatDoNotHoldChangeNothing) {
  Room r;
  aim(r.me(1), r.part(1, Part::Crunk));
  r.h.step();
  ASSERT_TRUE(r.button(1, "butt4").press());
  r.h.step(2);
  expect_held(r, Part::Crunk, 1);
  const std::string crank = std::to_string(view_of(Part::Crunk));
  const std::string master = std::to_string(r.h.net(0).local_actor());
  const char* from_client_1[] = {"{0} 1 {1}", "{0} 1 0"};
  for (const char* f : from_client_1)
    ASSERT_TRUE(r.me(1).PV->rpc("SettleClaim", wy::RpcTarget::all, fmt::format(fmt::runtime(f), crank, master)));
  const char* from_master[] = {"", "1 2", "a b c", "{0} 1 -1", "{0} 0 {1}", "12345 1 {1}", "{0} 1 {1} 7",
                               "{0} 9 {1}", "{0} 9 0"};
  for (const char* f : from_master)
    ASSERT_TRUE(r.me(0).PV->rpc("SettleClaim", wy::RpcTarget::all, fmt::format(fmt::runtime(f), crank, master)));
  r.h.step(2);
  expect_held(r, Part::Crunk, 1);
  EXPECT_TRUE(r.h.log(0).contains("who is not the master, ignored", wy::LogLevel::warning));
  EXPECT_TRUE(r.h.log(1).contains("names no loose part; ignored", wy::LogLevel::warning));
}

TEST(Room, OnlyTheLocalPlayerHidesTheVehicleCamera) {
  Room r;
  for (int on = 0; on < 2; ++on) EXPECT_FALSE(r.w(on).find_with_tag("CarCamera", true)->active_self());
  // Client 1 shows the camera (someone drives); a joiner's player arriving there leaves it.
  wy::SceneObject& camera = *r.w(1).find_with_tag("CarCamera", true);
  camera.set_active(true);
  const int late = r.h.add_client();
  ASSERT_TRUE(r.h.join(late, "yard"));
  r.spawn(late);
  r.h.step(3);
  EXPECT_TRUE(camera.active_self());
  EXPECT_FALSE(r.w(late).find_with_tag("CarCamera", true)->active_self());
  EXPECT_NE(r.me(late).CarCamera.get(), nullptr);
  EXPECT_NE(r.copy(1, late).CarCamera.get(), nullptr);
}

}  // namespace
}  // namespace game::test
