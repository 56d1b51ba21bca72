// Scene sync: the master's networked loads reach the room, late joiners load the room's
// level, and room events wait for the level they were sent from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net_fixture.h"
#include "platform/net/register.h"
#include "platform/scene/scene_manager.h"

namespace wy::test {
namespace {

namespace fs = std::filesystem;

struct Project {
  fs::path root;
  Project() {
    std::string pattern = (fs::temp_directory_path() / "wy-net-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    write("scenes/build-list.json", R"({"scenes": [
      {"index": 0, "name": "Lobby", "file": "lobby.json"},
      {"index": 1, "name": "Loading", "file": "loading.json"},
      {"index": 2, "name": "World", "file": "world.json"}]})");
    write("scenes/lobby.json", R"({"objects": [{"id": 1, "name": "LobbyRoot"}]})");
    write("scenes/loading.json", R"({"objects": [{"id": 1, "name": "LoadingRoot"}]})");
    write("scenes/world.json", R"({"objects": [{"id": 1, "name": "WorldRoot"},
      {"id": 2, "name": "Car", "components": [{"type": "NetworkView", "fields": {"view_id": 5}},
                                               {"type": "Probe", "fields": {"label": "Car"}}]}]})");
  }
  ~Project() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  void write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
};

struct SceneSync : ::testing::Test {
  Project project;
  std::unique_ptr<RoomHarness> h;
  void SetUp() override {
    register_net_types();
    TypeRegistry::instance().add<Probe>();
    RoomHarness::Settings s = with_templates();
    auto base = s.setup;
    fs::path root = project.root;
    s.setup = [base, root](World& w, int i) {
      base(w, i);
      ASSERT_TRUE(w.get<SceneManager>().open_project(root)) << w.get<SceneManager>().last_error();
      w.get<SceneManager>().load_now(0);
      w.get<Network>().settings().automatically_sync_scene = true;
    };
    h = std::make_unique<RoomHarness>(3, s);
  }
  SceneManager& scenes(int i) { return h->world(i).get<SceneManager>(); }
  bool all_at(int level, int n) {
    for (int i = 0; i < n; ++i)
      if (scenes(i).active_index() != level) return false;
    return true;
  }
};

TEST_F(SceneSync, TheMastersLoadReachesEveryClientAndOthersLoadOnlyForThemselves) {
  ASSERT_TRUE(h->start_room("r"));
  ASSERT_NE(h->net(0).load_level(1), nullptr);
  EXPECT_LT(h->net(0).level_load_progress(), 1.0f);
  ASSERT_TRUE(h->run_until([&] { return all_at(1, 3); }));
  h->step();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(h->net(i).level_load_progress(), 1.0f) << i;
    EXPECT_EQ(h->net(i).room_level(), 1) << i;
  }
  // A non-master's networked load is its own.
  h->net(1).load_level(2);
  h->step(10);
  EXPECT_EQ(scenes(1).active_index(), 2);
  EXPECT_EQ(scenes(0).active_index(), 1);
  EXPECT_EQ(scenes(2).active_index(), 1);
  EXPECT_EQ(h->net(0).room_level(), 1);
}

TEST_F(SceneSync, ALevelAlreadyShownIsNotLoadedAgain) {
  ASSERT_TRUE(h->start_room("r"));
  h->net(1).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return scenes(1).active_index() == 2; }));
  SceneObject& marker = h->world(1).create_object("Marker");
  h->net(0).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return all_at(2, 3); }));
  h->step(5);
  EXPECT_FALSE(marker.destroyed());
}

TEST_F(SceneSync, ALateJoinerLoadsTheRoomsLevelBeforeItsEventsArrive) {
  ASSERT_TRUE(h->start_room("r", {}, 2));
  h->net(0).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return all_at(2, 2); }));
  ASSERT_NE(h->net(0).instantiate("NetTemplates/Thing", {}, {}), nullptr);
  h->world(0).find("Car")->get_component<NetworkView>()->rpc("HitInt", RpcTarget::all_buffered, 5);
  h->step(2);
  ASSERT_TRUE(h->join(2, "r"));
  // Loading: the cached events wait.
  EXPECT_EQ(h->world(2).find("Thing(Clone)"), nullptr);
  ASSERT_TRUE(h->run_until([&] { return scenes(2).active_index() == 2; }));
  h->step();
  SceneObject* thing = h->world(2).find("Thing(Clone)");
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(journal(h->world(2)), std::vector<std::string>{"Car:HitInt 5 from 1"});
  h->step(30);
  EXPECT_FALSE(thing->destroyed());
}

// A client joining a running room gets the master's shared scene state before the room's
// events: what calls changed there (here: set by hand on both) shows on the joiner as well,
// and a call another client sends while the state is on its way runs after it.
TEST_F(SceneSync, ALateJoinerGetsTheRoomsStateBeforeTheEventsAfterItsEntry) {
  for (int i = 0; i < 3; ++i) h->net(i).settings().hand_over_room_state = true;
  ASSERT_TRUE(h->start_room("r", {}, 2));
  h->net(0).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return all_at(2, 2); }));
  for (int i = 0; i < 2; ++i) {
    SceneObject* car = h->world(i).find("Car");
    car->set_tag("Moved");
    car->set_position({1, 2, 3});
    h->world(i).create_object("Wheel").set_parent(car);
  }
  ASSERT_TRUE(h->net(2).connect({}) || h->net(2).connecting());
  ASSERT_TRUE(h->run_until([&] { return h->net(2).connected(); }));
  ASSERT_TRUE(h->net(2).join_room("r"));
  // Client 1 calls as the joiner's entry goes round; the joiner runs the call after the state.
  h->step();
  h->world(1).find("Car")->get_component<NetworkView>()->rpc("HitInt", RpcTarget::all, 9);
  ASSERT_TRUE(h->run_until([&] { return scenes(2).active_index() == 2 && h->log(2).contains("the room's state from actor 1"); }));
  h->step(2);
  SceneObject* car = h->world(2).find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->tag(), "Moved");
  EXPECT_TRUE(approx(car->position(), Vec3{1, 2, 3}));
  EXPECT_EQ(journal(h->world(2)), std::vector<std::string>{"Car:HitInt 9 from 2"});
  // The object below the car that the joiner's scene does not have is counted, not made up.
  EXPECT_TRUE(h->log(2).contains("1 names unknown here"));
  EXPECT_EQ(car->find_child("Wheel"), nullptr);
  EXPECT_TRUE(h->log(0).contains("handed the room's state to actor 3"));
}

// A joiner whose master hands nothing over goes on after the wait, with a warning.
TEST_F(SceneSync, AJoinerStopsWaitingForAStateThatDoesNotCome) {
  h->net(2).settings().hand_over_room_state = true;
  h->net(2).settings().room_state_wait = 0.5f;
  ASSERT_TRUE(h->start_room("r", {}, 2));
  h->net(0).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return all_at(2, 2); }));
  h->world(0).find("Car")->get_component<NetworkView>()->rpc("HitInt", RpcTarget::all_buffered, 4);
  ASSERT_TRUE(h->join(2, "r"));
  ASSERT_TRUE(h->run_until([&] { return scenes(2).active_index() == 2; }));
  h->step(5);
  EXPECT_TRUE(journal(h->world(2)).empty());
  h->step(40);
  EXPECT_TRUE(h->log(2).contains("the room's state did not arrive"));
  EXPECT_EQ(journal(h->world(2)), std::vector<std::string>{"Car:HitInt 4 from 1"});
}

TEST_F(SceneSync, AnObjectSentAsTheReceiverSwitchesScenesLandsInTheNewScene) {
  ASSERT_TRUE(h->start_room("r", {}, 2));
  h->net(0).load_level(1);
  ASSERT_TRUE(h->run_until([&] { return all_at(1, 2); }));
  // B's load of the world is held just short of activation until we say so.
  bool let_go = false;
  scenes(1).set_pacing_hook([&](const SceneLoad&, float p) { return let_go ? p : std::min(p, 0.5f); });
  h->net(0).load_level(2);
  ASSERT_TRUE(h->run_until([&] { return scenes(0).active_index() == 2 && scenes(1).is_loading(2); }));
  // A creates its player; it reaches B in the frame in which B activates the world.
  ASSERT_NE(h->net(0).instantiate("NetTemplates/Thing", {}, {}), nullptr);
  let_go = true;
  h->step();
  EXPECT_EQ(scenes(1).active_index(), 2);
  EXPECT_EQ(h->world(1).find("Thing(Clone)"), nullptr);  // held, not built in the old scene
  h->step();
  SceneObject* thing = h->world(1).find("Thing(Clone)");
  ASSERT_NE(thing, nullptr);
  h->step(10);
  EXPECT_FALSE(thing->destroyed());
}

TEST_F(SceneSync, LevelRecordsComeOnlyFromTheMasterAndOnlyForBuildListScenes) {
  // A raw master that records a level the build list does not have.
  auto raw = h->relay().open();
  raw->send(net::encode(net::Hello{"1", "eu", "raw"}));
  raw->send(net::encode(net::CreateRoom{"r", 4, true, true}));
  h->step();
  ASSERT_TRUE(h->join(1, "r"));
  raw->send(net::encode(net::SetLevel{0, 99}));
  h->step(3);
  EXPECT_TRUE(h->log(1).contains("not in the build list"));
  EXPECT_EQ(scenes(1).active_index(), 0);
  // A non-master's record never leaves the relay.
  raw->send(net::encode(net::SetMaster{2}));  // hand the role to client 1
  h->step(2);
  ASSERT_TRUE(h->net(1).is_master_client());
  ASSERT_TRUE(h->join(2, "r"));
  raw->send(net::encode(net::SetLevel{0, 2}));
  h->step(5);
  EXPECT_EQ(scenes(2).active_index(), 0);
  EXPECT_TRUE(h->relay().relay().log().contains("sender is not the master"));
}

}  // namespace
}  // namespace wy::test
