/*
 * Runs the exit from a game scene to the menu as a routine hosted by a panel of the scene being
 * left, then checks the room's master, the stored splash key and the scene that follows. The
 * two-player tests use a harness with one world per client, and the last one a single offline
 * world. Effects of the exit itself are checked right after the call, while the scene change and
 * the news of a new master need further steps. enter_game() has to run before panel(), which looks
 * up the component that the game scene brought in.
 */
#include <gtest/gtest.h>

#include "frontend/exit_to_menu.h"
#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/net/testing/room_harness.h"
#include "platform/prefs/preferences.h"
#include "platform/scene/scene_manager.h"
#include "rooms/room_manager.h"
#include "tests/platform/scene/temp_dir.h"

namespace game {
namespace {

// The performer: a panel of the game scene that the menu's load destroys.
class ExitPanel : public wy::Component {
  WY_COMPONENT(ExitPanel)
 public:
  // The caller keeps the handle, so done can still be read after the panel is gone.
  wy::RoutineHandle exit(ExitFrom from) { return start_routine(exit_to_main_menu(world(), from)); }
  static void describe(wy::TypeBuilder<ExitPanel>&) {}
};

class ExitToMenu : public ::testing::Test {
 protected:
  // The game scene's file names ExitPanel as a string, so the type must be registered before that
  // scene is loaded.
  static void SetUpTestSuite() {
    wy::TypeRegistry::instance().add<RoomManager>();
    wy::TypeRegistry::instance().add<ExitPanel>();
  }
  ExitToMenu() {
    dir.write("scenes/build-list.json", R"({"scenes": [{"index": 0, "name": "Menu", "file": "menu.json"},
                                                       {"index": 3, "name": "Game", "file": "game.json"}]})");
    // The menu is empty, so no ExitPanel exists once it has replaced the game scene.
    dir.write("scenes/menu.json", R"({"objects": []})");
    dir.write("scenes/game.json", R"({"objects": [{"id": 1, "name": "Panel", "components": [{"type": "ExitPanel"}]}]})");
  }
  // A world in a game scene, with the room manager of the lobby (scene-persistent) when asked.
  void enter_game(wy::World& w, bool room_manager = true) {
    w.get<wy::Preferences>().use_memory();
    auto& scenes = w.get<wy::SceneManager>();
    // The ASSERT macros need a void function, because on failure they leave it with a bare return.
    ASSERT_TRUE(scenes.open_project(dir.path()));
    ASSERT_TRUE(scenes.load_now("Game"));
    if (room_manager) {
      w.create_object("RoomManager").add_component<RoomManager>();
      ASSERT_NE(RoomManager::Instance(w), nullptr);
    }
  }
  // Dereferences the search result directly, so it may be called only while the world is in the
  // game scene.
  static ExitPanel& panel(wy::World& w) { return *w.find_component<ExitPanel>(); }
  static bool room_manager_lives(wy::World& w) { return RoomManager::Instance(w) != nullptr; }
  static bool in_menu(wy::World& w) { return w.get<wy::SceneManager>().active_name() == "Menu"; }

  wy::test::TempDir dir;
};

TEST_F(ExitToMenu, TheMastersPausePanelExitHandsTheRoomToTheSecondPlayer) {
  wy::RoomHarness h(2);
  ASSERT_TRUE(h.start_room("yard"));
  for (int i = 0; i < 2; ++i) enter_game(h.world(i));
  // Taken before the exit, so that later master numbers can be compared with a fixed value.
  const int second = h.net(1).local_actor();
  ASSERT_TRUE(h.net(0).is_master_client());

  wy::RoutineHandle r = panel(h.world(0)).exit(ExitFrom::pause_panel);
  // Steps 1 to 4 in the frame of the call.
  EXPECT_FALSE(room_manager_lives(h.world(0)));
  EXPECT_TRUE(room_manager_lives(h.world(1)));
  EXPECT_EQ(read_pref(h.world(0), prefkey::ExitSplashScreen), 1);
  EXPECT_FALSE(r->done);
  // The menu load and the hand-over finish independently, so the wait covers both before anything
  // else is checked.
  ASSERT_TRUE(h.run_until([&] { return in_menu(h.world(0)) && h.net(1).master_actor() == second; }, 30));
  EXPECT_EQ(h.net(0).master_actor(), second);
  EXPECT_TRUE(h.net(1).is_master_client());
  // The menu's load destroyed the panel, and its routine with it; the client stays in the room.
  EXPECT_TRUE(r->done);
  EXPECT_TRUE(h.net(0).in_room());
  EXPECT_FALSE(in_menu(h.world(1)));
  // The splash key goes into the leaving client's own preferences and not into those of the player
  // who stays.
  EXPECT_FALSE(pref_present(h.world(1), prefkey::ExitSplashScreen));

  // The new master is itself the second entry: it hands nothing on.
  panel(h.world(1)).exit(ExitFrom::death_screen);
  // The request is still made, but it names the asking client itself, so it is refused and the
  // master stays the same.
  EXPECT_TRUE(h.log(1).contains("set master client " + std::to_string(second) + " refused: not another player"));
  h.step(5);
  EXPECT_EQ(h.net(0).master_actor(), second);
}

TEST_F(ExitToMenu, ANonMastersDeathScreenExitAsksInVainAndWritesNoSplashKey) {
  wy::RoomHarness h(2);
  ASSERT_TRUE(h.start_room("yard"));
  for (int i = 0; i < 2; ++i) enter_game(h.world(i));
  const int master = h.net(0).local_actor();

  panel(h.world(1)).exit(ExitFrom::death_screen);
  EXPECT_FALSE(room_manager_lives(h.world(1)));
  EXPECT_FALSE(pref_present(h.world(1), prefkey::ExitSplashScreen));
  // The second entry is again the asking client, but this time the refusal rests on its role: it
  // is not the master, so it may not hand the role on.
  EXPECT_TRUE(h.log(1).contains("set master client " + std::to_string(h.net(1).local_actor()) +
                                " refused: only the master client hands the role on"));
  // Ten steps finish the menu load and give a wrong hand-over time to reach both clients.
  h.step(10);
  EXPECT_TRUE(in_menu(h.world(1)));
  EXPECT_EQ(h.net(0).master_actor(), master);
  EXPECT_EQ(h.net(1).master_actor(), master);
}

TEST_F(ExitToMenu, AloneOfflineNoHandOverIsAskedAndTheMenuStillLoads) {
  wy::World w;
  auto& net = w.get<wy::Network>();
  // Offline mode gives a room with one player and no harness.
  net.set_offline_mode(true);
  ASSERT_TRUE(net.create_room("solo"));
  w.step();
  enter_game(w, false);  // no room manager: its step is skipped
  wy::RoutineHandle r = panel(w).exit(ExitFrom::pause_panel);
  EXPECT_EQ(read_pref(w, prefkey::ExitSplashScreen), 1);
  w.step();
  w.step();
  EXPECT_TRUE(in_menu(w));
  EXPECT_TRUE(r->done);
  // With no second player the request is not made at all, which is different from being made and
  // refused.
  EXPECT_FALSE(w.log().contains("set master client"));
  EXPECT_TRUE(net.is_master_client());
}

}  // namespace
}  // namespace game
