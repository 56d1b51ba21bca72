/*
 * Walks through the menus as a player would: title screen, main menu, lobby and back, loading
 * screens, quit buttons and frame rate setup. The tests call a button's handler or inject a key,
 * check what changes at once, then step the world and compare the active scene's name. Scene
 * changes need at least one step after the request, and delayed ones are measured from a time
 * taken just before the press. The main menu tests write preferences or network state before the
 * first step, because the launcher acts on them there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frontend/main_menu.h"
#include "frontend/scene_loaders.h"
#include "frontend/small_components.h"
#include "frontend/stored_prefs.h"
#include "frontend/title_menu.h"
#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/audio/audio_record.h"
#include "platform/audio/sound_source.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/network.h"
#include "platform/prefs/preferences.h"
#include "platform/render/quality_settings.h"
#include "platform/scene/scene_manager.h"
#include "rooms/room_manager.h"
#include "tests/platform/scene/temp_dir.h"

namespace game {
namespace {

// One client in the menus' scene layout, every scene empty; each test puts its components
// into the scene it starts in.
class Menus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { wy::TypeRegistry::instance().add<RoomManager>(); }
  Menus() {
    // All five scenes share one empty file, so only their names and indices tell them apart. Index
    // order matters: the title opens the scene after its own, and the background loader is checked
    // through index 2.
    dir.write("scenes/build-list.json", R"({"scenes": [
        {"index": 0, "name": "SchoolSceneMenu", "file": "empty.json"},
        {"index": 1, "name": "Lobby", "file": "empty.json"},
        {"index": 2, "name": "World", "file": "empty.json"},
        {"index": 3, "name": "Loading", "file": "empty.json"},
        {"index": 4, "name": "Menu", "file": "empty.json"}]})");
    dir.write("scenes/empty.json", R"({"objects": []})");
    w.get<wy::Preferences>().use_memory();
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a constructor.
    EXPECT_TRUE(scenes().open_project(dir.path()));
  }
  void start_in(std::string_view scene) { ASSERT_TRUE(scenes().load_now(scene)); }
  wy::SceneManager& scenes() { return w.get<wy::SceneManager>(); }
  wy::Network& net() { return w.get<wy::Network>(); }
  const std::string& scene() { return scenes().active_name(); }
  // Steps until `seconds` of game time have passed since `from`.
  void run_to(double from, double seconds) {
    // The cap of 1000 steps ends the loop even if game time stops advancing. The caller's own
    // checks then report the problem.
    for (int i = 0; i < 1000 && w.time() < from + seconds; ++i) w.step();
  }

  wy::test::TempDir dir;
  wy::World w;
};

TEST_F(Menus, TitleStartStopsTheMusicClicksFadesAndOpensTheNextSceneOneSecondLater) {
  start_in("SchoolSceneMenu");
  auto& title = w.create_object("Title");
  auto& fade = title.add_component<wy::Animator>();
  auto& click = title.add_component<wy::SoundSource>();
  auto& loader = title.add_component<MenuLoader>();
  auto& music = w.create_object("Music").add_component<wy::SoundSource>();
  music.clip = "theme";
  music.loop = true;
  auto& logo = w.create_object("Logo").add_component<wy::Animator>();
  // Only the music, the logo and the click's name are assigned. The loader finds the Animator and
  // SoundSource on its own object during the step below.
  loader.audio1 = &music;
  loader.animtwo = &logo;
  loader.din = "click";
  music.play();
  w.step();
  EXPECT_EQ(loader.anim.get(), &fade);
  EXPECT_EQ(loader.audio.get(), &click);

  const double pressed = w.time();
  loader.OnClickStart();
  // The music, the click and both animations respond inside the call, before any step.
  EXPECT_FALSE(music.is_playing());
  EXPECT_EQ(w.get<wy::AudioRecord>().count("click"), 1);
  EXPECT_EQ(fade.last_state(), "zatuhanie");
  EXPECT_EQ(logo.last_state(), "alphaa");
  // Just short of the full second, so a change that comes too early is caught.
  run_to(pressed, 0.98);
  EXPECT_EQ(scene(), "SchoolSceneMenu");
  run_to(pressed, 1.0);
  // The load is requested at the one-second mark, and one more step lets it complete.
  w.step();
  EXPECT_EQ(scene(), "Lobby");
  EXPECT_FALSE(w.get<wy::Application>().quit_requested());
}

TEST_F(Menus, TitleExitAndExitGameQuit) {
  start_in("SchoolSceneMenu");
  auto& o = w.create_object("Buttons");
  // Clicked without a prior step, so quitting does not depend on the component having started.
  o.add_component<MenuLoader>().OnClickExit();
  EXPECT_TRUE(w.get<wy::Application>().quit_requested());
  // Both buttons quit, but only ExitGame writes "exit" to the log.
  EXPECT_FALSE(w.log().contains("exit"));

  // A second world is needed because the quit request is already set in the first.
  wy::World other;
  other.create_object("Quit").add_component<ExitGame>().ExitGame1();
  EXPECT_TRUE(other.get<wy::Application>().quit_requested());
  EXPECT_TRUE(other.log().contains("exit"));
}

// The main menu with its continue button, confirmation panel and animated canvas.
class MainMenu : public Menus {
 protected:
  // Loads the menu scene and wires a launcher but does not step, so a test can still arrange state
  // before the launcher's first frame.
  launcher2& enter_menu() {
    start_in("Menu");
    auto& canvas = w.create_object("Canvas");
    canvas.add_component<wy::Canvas>();
    auto& anim = canvas.add_component<wy::Animator>();
    // Declares the flag that the launcher sets when a game starts and that
    // expect_single_player_start() reads back.
    anim.boolParameters = {"isPlay"};
    auto& cont = w.create_object("Continue");
    auto& panel = w.create_object("NewGamePanel");
    panel.set_active(false);
    auto& menu = w.create_object("Launcher").add_component<launcher2>();
    menu.canvas = canvas.get_component<wy::Canvas>();
    menu.buttonContinue = &cont;
    menu.newGamePanel = &panel;
    menu.newsLink = "https://news.example/wrenchyard";
    return menu;
  }
  wy::Animator& canvas_anim(launcher2& m) { return *m.canvas->object().get_component<wy::Animator>(); }
  // The single-player start common to new game and continue: offline room "test", "isPlay"
  // at the press, the loading scene one second later and not before.
  void expect_single_player_start(launcher2& m, double pressed) {
    // These checks come before any step, so the helper must be called straight after the press,
    // with pressed taken just before it.
    EXPECT_TRUE(net().offline_mode());
    EXPECT_TRUE(net().in_room());
    EXPECT_EQ(net().room().name, "test");
    EXPECT_TRUE(canvas_anim(m).get_bool("isPlay"));
    EXPECT_TRUE(w.log().contains("Connected to Master"));
    run_to(pressed, 0.98);
    EXPECT_EQ(scene(), "Menu");
    run_to(pressed, 1.0);
    w.step();
    EXPECT_EQ(scene(), "Loading");
  }
};

TEST_F(MainMenu, ContinueShowsExactlyWhenTheOfflineMarkerExistsInAnyType) {
  struct Case {
    const char* what;
    void (*store)(wy::World&);
    bool shown;
  };
  // The cases vary value and type to show that only the key's existence counts: a stored 0 and
  // even a string make the button appear. The lambdas capture nothing, so they convert to plain
  // function pointers.
  const Case cases[] = {
      {"absent", [](wy::World&) {}, false},
      {"0", [](wy::World& x) { write_pref(x, prefkey::offlineMode, 0); }, true},
      {"1", [](wy::World& x) { write_pref(x, prefkey::offlineMode, 1); }, true},
      {"a string", [](wy::World& x) { x.get<wy::Preferences>().set_string("offlineMode", "yes"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases share one world, so the marker of the previous case has to be removed first.
    w.get<wy::Preferences>().delete_all();
    c.store(w);
    // Each pass loads the menu again and checks the launcher built for that pass.
    launcher2& m = enter_menu();
    w.step();
    EXPECT_EQ(m.buttonContinue->active_self(), c.shown);
    EXPECT_EQ(m.anim.get(), &canvas_anim(m));
  }
}

TEST_F(MainMenu, FirstTickEndsARoomKeptFromTheGame) {
  // The room is opened before the menu, as if it had been left over from a game. The launcher's
  // first frame leaves it and switches offline mode off again.
  net().set_offline_mode(true);
  ASSERT_TRUE(net().create_room("test"));
  enter_menu();
  w.step();
  EXPECT_FALSE(net().in_room());
  EXPECT_FALSE(net().offline_mode());
}

TEST_F(MainMenu, NewGameAsksThenWipesTheOfflineGameAndStarts) {
  write_pref(w, prefkey::offlineMode, 1);
  write_pref(w, prefkey::health, 50.0f);
  write_pref(w, prefkey::water, 40.0f);
  write_pref(w, prefkey::coinsCount, 300);
  write_pref(w, prefkey::PlayerX, 5.0f);
  launcher2& m = enter_menu();
  w.step();
  m.StartNewGame1();
  EXPECT_TRUE(m.newGamePanel->active_self());
  // Declining only hides the panel: no room is opened, and the saved values are still there for
  // the confirmed start below.
  m.StartNewOff();
  EXPECT_FALSE(m.newGamePanel->active_self());
  EXPECT_FALSE(net().in_room());

  m.StartNewGame1();
  const double pressed = w.time();
  m.StartNewGame2();
  // The wipe happens inside the call, so the marker and the saved values are gone before the
  // loading scene is reached.
  EXPECT_FALSE(pref_present(w, prefkey::offlineMode));
  EXPECT_FALSE(pref_present(w, prefkey::coinsCount));
  EXPECT_FALSE(pref_present(w, prefkey::health));
  EXPECT_FALSE(pref_present(w, prefkey::water));
  // The player's position is left alone, which shows that selected keys are removed and not the
  // whole store.
  EXPECT_EQ(read_pref(w, prefkey::PlayerX), 5.0f);
  expect_single_player_start(m, pressed);
}

TEST_F(MainMenu, ContinueKeepsTheSavedGameAndStarts) {
  write_pref(w, prefkey::offlineMode, 1);
  write_pref(w, prefkey::coinsCount, 120);
  launcher2& m = enter_menu();
  w.step();
  const double pressed = w.time();
  m.Continue();
  // Continue shares the start sequence with a new game but leaves the marker and the coins as they
  // were.
  EXPECT_TRUE(pref_present(w, prefkey::offlineMode));
  EXPECT_EQ(read_pref(w, prefkey::coinsCount), 120);
  expect_single_player_start(m, pressed);
}

TEST_F(MainMenu, DisconnectLeavesTheRoomAndNewsOpensTheLink) {
  launcher2& m = enter_menu();
  w.step();
  // The offline room is joined within the call, so no step is needed before leaving it.
  m.ConnectStart();
  ASSERT_TRUE(net().in_room());
  m.DisconnectPlayer();
  EXPECT_FALSE(net().in_room());
  EXPECT_FALSE(net().offline_mode());

  m.OpenTelegram();
  // ASSERT, because the next line indexes the list and must not run when it is empty.
  ASSERT_EQ(w.get<wy::Application>().opened_urls().size(), 1u);
  EXPECT_EQ(w.get<wy::Application>().opened_urls()[0], "https://news.example/wrenchyard");
}

TEST_F(Menus, MultiplayerMenuOpensTheLobbyAndComesBackWithOrWithoutARoomManager) {
  start_in("Menu");
  w.create_object("Multiplayer").add_component<MultiplayerMenu>().Open();
  w.step();
  EXPECT_EQ(scene(), "Lobby");

  for (bool with_manager : {true, false}) {
    SCOPED_TRACE(with_manager ? "with a room manager" : "without one");
    // The first pass leaves this key behind. Without the delete, the second pass could succeed on
    // the old value.
    delete_pref(w, prefkey::ExitSplashScreen);
    start_in("Lobby");
    if (with_manager) w.create_object("RoomManager").add_component<RoomManager>();
    w.step();
    w.create_object("Back").add_component<MultiplayerMenu>().DisconnectPlayer();
    // The manager is already gone before the step that changes the scene. In the second pass there
    // was none, and the handler must manage without it.
    EXPECT_EQ(RoomManager::Instance(w), nullptr);
    EXPECT_EQ(read_pref(w, prefkey::ExitSplashScreen), 1);
    w.step();
    EXPECT_EQ(scene(), "Menu");
  }
}

TEST(LoadProgress, FillIsProgressOverNineTenthsClampedAndTheLabelRoundsHalvesToEven) {
  struct Case {
    float progress;
    float fill;
  };
  // The fill is the progress divided by 0.9 and limited to 0 to 1: 0.45 gives 0.5, while 1.0 would
  // give about 1.11 and is cut to 1. NaN needs its own case because comparisons with it are false;
  // it has to end as 0.
  const Case fills[] = {{0.0f, 0.0f}, {0.45f, 0.5f}, {0.9f, 1.0f}, {1.0f, 1.0f}, {-0.2f, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : fills) EXPECT_NEAR(load_fill(c.progress), c.fill, 1e-6f) << c.progress;

  struct Label {
    float fill;
    const char* text;
  };
  // 0.125, 0.375 and 0.625 are exact in binary, so they give true halves: 12.5 goes to 12, 37.5 to
  // 38 and 62.5 to 62. 0.126 is no tie and rounds up to 13.
  const Label labels[] = {{0.0f, "0%"}, {0.5f, "50%"}, {1.0f, "100%"}, {0.125f, "12%"},
                          {0.375f, "38%"}, {0.625f, "62%"}, {0.126f, "13%"}};
  for (const Label& l : labels) EXPECT_EQ(percent_label(l.fill), l.text) << l.fill;
}

TEST_F(Menus, BackgroundLoaderShowsTheHeldProgressThenReachesTheWorld) {
  start_in("Loading");
  // The bar outlives the loading scene, so its last values stay readable.
  auto& shown = w.create_object("Bar");
  w.set_persistent(shown);
  auto& bar = shown.add_component<wy::Image>();
  auto& text = shown.add_component<wy::Label>();
  auto& loader = w.create_object("Loader").add_component<loadme>();
  loader.LoadBar = &bar;
  loader.BarTxt = &text;
  float held = 0.45f;
  // The hook captures held by reference, so assigning to held later changes the progress reported
  // for a load already under way.
  scenes().set_pacing_hook([&](const wy::SceneLoad&, float) { return held; });
  const double start = w.time();
  run_to(start, 0.08);
  EXPECT_FALSE(scenes().is_loading(2));  // not before 0.1 s
  // Enough frames to pass the 0.1 s delay, start the load and let the bar show the held value.
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_TRUE(scenes().is_loading(2));
  EXPECT_NEAR(bar.fill_amount(), 0.5f, 1e-6f);
  EXPECT_EQ(text.text, "50%");

  // A reported 0.9 activates the load in its own frame, so the last value the bar sees is
  // just under it; the exact 0.9 is the table's case above.
  held = 0.8996f;
  w.step();
  w.step();
  EXPECT_EQ(scene(), "Loading");
  // 0.8996 / 0.9 is about 0.99956, which the label rounds to 100% although the load is still held.
  EXPECT_GT(bar.fill_amount(), 0.999f);
  EXPECT_EQ(text.text, "100%");
  held = 0.9f;
  // The loop ends as soon as the world is active, and the limit of 30 turns a load that never
  // finishes into a failed check.
  for (int i = 0; i < 30 && scene() != "World"; ++i) w.step();
  EXPECT_EQ(scene(), "World");
  EXPECT_FALSE(scenes().is_loading(2));
}

TEST_F(Menus, MenuLoaderToTheFirstSceneThroughTheNetwork) {
  start_in("Loading");
  w.create_object("Loader").add_component<LoadMenuScene>();
  for (int i = 0; i < 30 && scene() != "SchoolSceneMenu"; ++i) w.step();
  EXPECT_EQ(scene(), "SchoolSceneMenu");
  // The network's own progress value reads complete, so this load is tracked there as well as by
  // the scene manager.
  EXPECT_EQ(net().level_load_progress(), 1.0f);
}

TEST_F(Menus, SceneButtonsLoadTheirSceneAndAHeldEscapeQuits) {
  start_in("SchoolSceneMenu");
  auto& button = w.create_object("SinglePlayer").add_component<MenuButton>();
  button.SceneName = "Menu";
  // A frame without the key shows that the button does not quit by itself.
  w.step();
  EXPECT_FALSE(w.get<wy::Application>().quit_requested());
  button.ButtonClick();
  w.step();
  EXPECT_EQ(scene(), "Menu");

  // The earlier button went away with its scene, so the menu scene needs one of its own. It has no
  // scene name, because only the key is tested here.
  w.create_object("Button").add_component<MenuButton>();
  w.get<wy::Input>().inject().key_down(wy::KeyCode::escape);
  w.step();
  EXPECT_TRUE(w.get<wy::Application>().quit_requested());
}

TEST_F(Menus, AnEscapePressAtASceneExitLoadsTheMenuScene) {
  start_in("World");
  w.create_object("Exit").add_component<SceneExit>();
  // A first frame without input shows that the exit waits for the key.
  w.step();
  EXPECT_EQ(scene(), "World");
  // A tap is enough here. The two steps that follow leave time for the press to be read and the
  // load to complete.
  w.get<wy::Input>().inject().key_tap(wy::KeyCode::escape);
  w.step();
  w.step();
  // The target is the scene at index 0, not the one that is named "Menu".
  EXPECT_EQ(scene(), "SchoolSceneMenu");
}

TEST_F(Menus, BothFrameRateFixersTurnVerticalSyncOffAtSixty) {
  auto& q = w.get<wy::QualitySettings>();
  w.create_object("Unlock").add_component<FPSUnlock>();
  EXPECT_EQ(q.vsync_count, 0);  // at creation
  EXPECT_EQ(q.target_frame_rate, 60);

  // The first world's settings are already changed, so the second component gets a world that
  // still has the defaults.
  wy::World other;
  auto& q2 = other.get<wy::QualitySettings>();
  other.create_object("Lock").add_component<fpslock>();
  // Unlike FPSUnlock, this component changes nothing when it is created and acts in its first
  // frame.
  EXPECT_EQ(q2.vsync_count, 1);
  other.step();
  EXPECT_EQ(q2.vsync_count, 0);
  EXPECT_EQ(q2.target_frame_rate, 60);
}

}  // namespace
}  // namespace game
