/*
 * Drives the pause menu, the focus and pause saver, the spawn restore and the exit caption in real
 * worlds whose preferences stay in memory. The Pause fixture puts partner components on a player,
 * points the panel at them by hand and steps once, so tests meet a panel that has already run.
 * Buttons are pressed by calling the panel's methods directly, and results are read back from
 * active flags, stored keys, the save store and the log. The two tests after the fixture's own
 * build a fresh world for each table row, because their components act at the first step.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "frontend/exit_label.h"
#include "frontend/pause_menu.h"
#include "frontend/save_manager.h"
#include "frontend/stored_prefs.h"
#include "platform/app/application.h"
#include "platform/app/storage.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/prefs/preferences.h"
#include "platform/save/save_components.h"
#include "platform/save/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "shared/tags.h"

namespace game {
namespace {

// Stand-ins for the partners the panel reaches by registered name and declared field.
class MissionStandIn : public wy::Component {
  WY_COMPONENT_NAMED(MissionStandIn, "MissionComplite")
 public:
  bool inCar = false;
  wy::ObjectRef player;
  static void describe(wy::TypeBuilder<MissionStandIn>& t) {
    // The strings must match the names the panel asks for; the C++ member names carry no weight in
    // that lookup.
    t.field("inCar", &MissionStandIn::inCar);
    t.field("player", &MissionStandIn::player);
  }
};

class VitalsStandIn : public wy::Component {
  WY_COMPONENT_NAMED(VitalsStandIn, "healthPlayer")
 public:
  // Tests that check a save overwrite these defaults with 55 and 66, so a stored 100 would show
  // that the wrong values were read.
  float health = 100, water = 100;
  static void describe(wy::TypeBuilder<VitalsStandIn>& t) {
    t.field("health", &VitalsStandIn::health);
    t.field("water", &VitalsStandIn::water);
  }
};

class ShopStandIn : public wy::Component {
  WY_COMPONENT_NAMED(ShopStandIn, "BuyManager")
 public:
  int coinsCount = 0;
  static void describe(wy::TypeBuilder<ShopStandIn>& t) { t.field("coinsCount", &ShopStandIn::coinsCount); }
};

// Counts the pause changes a quit delivers.
class PauseCounter : public wy::Component {
  WY_COMPONENT(PauseCounter)
 public:
  int pauses = 0;
  // Starts true, so the quit test's false can only come from on_pause having run before the quit
  // flag was set.
  bool quit_seen = true;
  // The argument is ignored: entering and leaving pause both count, which lets a test prove that
  // exactly one change was delivered.
  void on_pause(bool) override {
    ++pauses;
    quit_seen = world().quit_requested();
  }
  static void describe(wy::TypeBuilder<PauseCounter>&) {}
};

// One player with the panel's objects, alone in an offline room unless told.
class Pause : public ::testing::Test {
 protected:
  // Runs once before the first fixture is constructed. That order matters because the member
  // initialisers below already add these components to a world.
  static void SetUpTestSuite() {
    auto& r = wy::TypeRegistry::instance();
    r.add<MissionStandIn>();
    r.add<VitalsStandIn>();
    r.add<ShopStandIn>();
    r.add<PauseCounter>();
  }
  // The members below are built before this body, so the panel exists by now. The body swaps in
  // the memory backends and sets all references before the single step at its end, so the panel's
  // first tick sees a complete scene.
  Pause() {
    w.get<wy::Preferences>().use_memory();
    w.get<wy::Storage>().use_memory();
    w.get<wy::Network>().set_offline_mode(true);
    // Three different coordinates, so an axis stored under another axis's key fails the checks for
    // 3, 2 and 4.
    root.set_position({3, 2, 4});
    mission.player = &root;
    panel.MC = &mission;
    panel.healts = &vitals;
    // The car canvas is only tagged, never handed to the panel. The panel has to find it by
    // itself, which the first test confirms through canvasCar.
    auto& car_canvas = w.create_object("CanvasCar");
    car_canvas.set_tag(std::string(tag::CanvasCar));
    car = &car_canvas.add_component<wy::Canvas>();
    using Slot = std::pair<wy::ObjectRef*, const char*>;
    // Each pair ties a panel reference to the name of the object made for it; failure messages
    // print that name.
    for (auto [field, name] : {Slot{&panel.pp, "pp"}, Slot{&panel.menu, "menu"}, Slot{&panel.settings123, "settings123"},
                               Slot{&panel.joystick, "joystick"}, Slot{&panel.settiggg, "settiggg"},
                               Slot{&panel.chatButton, "chat1"}, Slot{&panel.voiceButton, "voiceButton"},
                               Slot{&panel.map, "map"}, Slot{&panel.savingPanel, "savingPanel"}})
      *field = &w.create_object(name);
    // These three start hidden, so a later check that one is shown proves that the panel turned it
    // on.
    panel.pp->set_active(false);
    panel.settings123->set_active(false);
    panel.savingPanel->set_active(false);
    w.step();
  }
  static bool shown(const wy::ObjectRef& o) { return o->active_self(); }
  // Declaration order is load-bearing: members initialise from top to bottom, and each one below
  // uses the world or the player made above it. The world is also destroyed last.
  wy::World w;
  wy::SceneObject& root = w.create_object("Player");
  MissionStandIn& mission = root.add_component<MissionStandIn>();
  VitalsStandIn& vitals = root.add_component<VitalsStandIn>();
  paauseMenu& panel = w.create_object("PauseCanvas", &root).add_component<paauseMenu>();
  wy::Canvas* car = nullptr;
};

TEST_F(Pause, OpeningHidesTheControlsAndContinueBringsThemBackSeatedOrNot) {
  // Both passes use the same panel, so the seated pass also shows that nothing is left over from
  // the walking one. Walking must end with the joystick shown and the car canvas hidden; seated
  // must end the other way round.
  for (bool in_car : {false, true}) {
    SCOPED_TRACE(in_car ? "seated" : "walking");
    mission.inCar = in_car;
    // Puts the canvas in the state that fits the pass. Seated, PauseOn has something to hide;
    // walking, _continue must not show a canvas that was hidden before.
    car->object().set_active(in_car);
    panel.PauseOn();
    EXPECT_TRUE(panel.isPaused);
    EXPECT_TRUE(shown(panel.pp));
    for (const wy::ObjectRef* o : {&panel.joystick, &panel.settiggg, &panel.chatButton, &panel.voiceButton, &panel.map})
      EXPECT_FALSE(shown(*o)) << (*o)->name();
    EXPECT_FALSE(car->object().active_self());
    // Several frames pass with inCar still set, so a per-frame refresh that brought the canvas
    // back while paused would be caught here.
    w.run_frames(3);
    EXPECT_FALSE(car->object().active_self()) << "stays hidden until continue";
    panel._continue();
    EXPECT_FALSE(panel.isPaused);
    EXPECT_FALSE(shown(panel.pp));
    EXPECT_EQ(shown(panel.joystick), !in_car) << "driving keeps the joystick hidden";
    for (const wy::ObjectRef* o : {&panel.settiggg, &panel.chatButton, &panel.voiceButton, &panel.map})
      EXPECT_TRUE(shown(*o)) << (*o)->name();
    EXPECT_EQ(car->object().active_self(), in_car);
  }
  EXPECT_EQ(panel.canvasCar.get(), car);
}

TEST_F(Pause, ThePagesSwap) {
  panel._settings();
  EXPECT_FALSE(shown(panel.menu));
  EXPECT_TRUE(shown(panel.settings123));
  panel._settingsnazad();
  EXPECT_TRUE(shown(panel.menu));
  EXPECT_FALSE(shown(panel.settings123));
}

TEST_F(Pause, TheAutoSaveManagerIsTakenFromItsTaggedHolderOnceItExists) {
  // The panel has already been running without a manager. Finding one that appears later means it
  // keeps looking instead of searching once at its start.
  w.run_frames(2);
  EXPECT_FALSE(panel.autoSave);
  auto& holder = w.create_object("SaveHolder");
  holder.set_tag("SaveManagerr");
  auto& manager = holder.add_component<wy::AutoSave>();
  w.run_frames(2);
  EXPECT_EQ(panel.autoSave.get(), &manager);
}

TEST_F(Pause, OfflineExitStoresEverythingOnceAndLeavesOnlineUnstored) {
  auto& shop = w.create_object("Shop").add_component<ShopStandIn>();
  shop.coinsCount = 120;
  auto& holder = w.create_object("SaveHolder");
  holder.set_tag("SaveManagerr");
  holder.add_component<wy::AutoSave>();
  vitals.health = 55;
  vitals.water = 66;
  // The save itself would write 1, so a 7 that survives proves the existing marker was left alone.
  write_pref(w, prefkey::offlineMode, 7);
  // Gives the panel frames to find the tagged auto-save manager; without it the exit would have no
  // save file to write.
  w.run_frames(2);

  panel.ExitToMenu();
  EXPECT_TRUE(shown(panel.savingPanel));
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerX), 3);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerY), 2);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerZ), 4);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::health), 55);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::water), 66);
  EXPECT_EQ(read_pref(w, prefkey::offlineMode), 7) << "the marker is written only when absent";
  EXPECT_EQ(read_pref(w, prefkey::coinsCount), 120);
  EXPECT_TRUE(w.get<wy::SaveStore>().exists());
  EXPECT_EQ(read_pref(w, prefkey::ExitSplashScreen), 1);

  // A second press while the exit runs takes no second save.
  panel.savingPanel->set_active(false);
  // The saving panel was just hidden by hand, so if this call ran the exit again it would show up
  // as visible.
  panel.ExitToMenu();
  EXPECT_FALSE(shown(panel.savingPanel));
  EXPECT_TRUE(panel.exiting());

  // This world is never switched to offline mode, and its panel has no partners. The exit must
  // still store the splash key.
  wy::World online;
  online.get<wy::Preferences>().use_memory();
  online.get<wy::Storage>().use_memory();
  auto& p = online.create_object("Panel").add_component<paauseMenu>();
  online.step();
  p.ExitToMenu();
  // Walks the whole key table instead of a chosen few, so any key written by an online exit fails,
  // including one added to the table later.
  for (const PrefKey& k : kPrefKeys)
    EXPECT_EQ(pref_present(online, k), k.key == pref::ExitSplashScreen) << k.key;
}

TEST_F(Pause, TheOfflineSaveSkipsOnlyTheStepsWhosePartnerIsMissing) {
  // The mission and vitals are removed here, and this world has no shop and no auto-save manager
  // either, so four steps of the save lack their partner at once.
  panel.MC = nullptr;
  panel.healts = nullptr;
  panel.ExitToMenu();
  EXPECT_FALSE(pref_present(w, prefkey::PlayerX));
  EXPECT_FALSE(pref_present(w, prefkey::health));
  EXPECT_FALSE(pref_present(w, prefkey::coinsCount));
  // The marker depends on no partner. It was absent, so it is written as 1, unlike the 7 kept in
  // the test above.
  EXPECT_EQ(read_pref(w, prefkey::offlineMode), 1);
  EXPECT_FALSE(w.get<wy::SaveStore>().exists());
  // Lines are joined so that one search covers them all and a failure prints the whole log.
  std::string log;
  for (const auto& l : w.log().lines()) log += l.text + "\n";
  for (const char* part : {"`MC` is not set", "`healts` is not set", "no auto-save manager", "\"coinsCount\" is not stored"})
    EXPECT_NE(log.find(part), std::string::npos) << part << " in\n" << log;
}

TEST_F(Pause, FocusAndPauseChangesStoreThePositionAndMarkerOfflineOnly) {
  auto& saver = root.add_component<SaveManager>();
  saver.MC = &mission;
  // The online half comes first, while no key exists yet, so absence afterwards proves that
  // neither event stored anything.
  w.get<wy::Network>().set_offline_mode(false);
  w.notify_focus(false);
  w.notify_pause(true);
  EXPECT_FALSE(pref_present(w, prefkey::PlayerX));
  EXPECT_FALSE(pref_present(w, prefkey::offlineMode));

  // The same saver now stores, so it checks the network mode at each event and not once at its
  // start.
  w.get<wy::Network>().set_offline_mode(true);
  w.notify_focus(true);  // the new state does not matter
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerZ), 4);
  EXPECT_EQ(read_pref(w, prefkey::offlineMode), 1);
  // X and Z change while Y stays 2, so only those two can prove that the second event stored a
  // fresh position.
  root.set_position({-1, 2, 9});
  w.notify_pause(false);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerX), -1);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerZ), 9);

  // Without its player the marker is still written, with one warning however often it asks.
  delete_pref(w, prefkey::offlineMode);
  // The marker was deleted just above, so finding it again shows it is written even when the
  // position cannot be.
  saver.MC = nullptr;
  const size_t before = w.log().lines().size();
  w.notify_focus(false);
  w.notify_focus(true);
  EXPECT_EQ(read_pref(w, prefkey::offlineMode), 1);
  // A missing player leaves the last stored position, -1, in place and does not overwrite it with
  // zeros.
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerX), -1);
  EXPECT_EQ(w.log().lines().size(), before + 1);
}

TEST_F(Pause, QuitDeliversOnePauseChangeBeforeTheWorldStops) {
  auto& counter = w.create_object("Counter").add_component<PauseCounter>();
  auto& saver = root.add_component<SaveManager>();
  saver.MC = &mission;
  w.step();
  w.get<wy::Application>().quit();
  // A second quit must deliver nothing more, which is why the count below is 1 and not 2.
  w.get<wy::Application>().quit();
  EXPECT_EQ(counter.pauses, 1);
  EXPECT_FALSE(counter.quit_seen) << "delivered before the world is told to stop";
  EXPECT_TRUE(w.quit_requested());
  // The saver hangs on the same pause change, so quitting the application is enough to store the
  // position.
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::PlayerY), 2);
}

TEST(PositionSpawnTest, MovesThePointOnlyOfflineWithAMarker) {
  struct Case {
    bool offline, marker, moved;
  };
  // Offline mode and the marker are both needed: each of the last two rows drops one condition and
  // expects the point to stay.
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "offline " << c.offline << " marker " << c.marker);
    wy::World w;
    w.get<wy::Preferences>().use_memory();
    w.get<wy::Network>().set_offline_mode(c.offline);
    if (c.marker) write_pref(w, prefkey::offlineMode, 1);
    // The position is stored in every row, so a point that stays put is due to the mode or the
    // marker, not to missing coordinates.
    write_pref(w, prefkey::PlayerX, 12.5f);
    write_pref(w, prefkey::PlayerY, 2.0f);
    write_pref(w, prefkey::PlayerZ, -3.0f);
    auto& point = w.create_object("OfflineSpawn");
    // Shares no coordinate with the stored 12.5, 2, -3, so the comparison after the step can only
    // hold if the point was moved.
    point.set_position({1, 1, 1});
    w.create_object("Restore").add_component<PositionSpawn>().spawnPoint = &point;
    w.step();
    EXPECT_EQ(point.position() == wy::Vec3(12.5f, 2, -3), c.moved);
  }
}

TEST(ExitLabel, TextAndSizeByLanguageReadOnceAndMode) {
  struct Case {
    const char* language;
    bool offline;
    const char* text;
    int size;
  };
  // With no stored language the Russian caption is used. Russian and English change with the mode
  // and use size 55; Portuguese and Ukrainian use size 48, and the Portuguese caption is the same
  // in both modes. An unknown language such as Fr leaves the scene's text and its size 20
  // untouched.
  const Case cases[] = {
      {nullptr, true, "Сохранить и выйти", 55}, {"Ru", false, "Выйти в меню", 55},
      {"Eng", true, "Save and exit", 55},       {"Eng", false, "Exit to menu", 55},
      {"Por", true, "Sair", 48},                {"Por", false, "Sair", 48},
      {"Ukr", false, "Вийти", 48},              {"Fr", true, "scene text", 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.language ? c.language : "none") << " offline " << c.offline);
    wy::World w;
    w.get<wy::Preferences>().use_memory();
    w.get<wy::Network>().set_offline_mode(c.offline);
    if (c.language) write_pref(w, prefkey::Language, c.language);
    auto& o = w.create_object("Exit");
    auto& label = o.add_component<wy::Label>();
    label.text = "scene text";
    label.fontSize = 20;
    auto& l = o.add_component<textlang1>();
    // The Russian and English captions do not come from the component's fields, so these decoys
    // must never appear. The Portuguese and Ukrainian fields below are what the label shows.
    l.textRu = "not shown";
    l.textEng = "not shown";
    l.textPor = "Sair";
    l.textUkr = "Вийти";
    w.step();
    write_pref(w, prefkey::Language, "Eng");  // followed only when the scene loads again
    // Were the language read every frame, this step would turn each row that is not English into
    // the English caption.
    w.step();
    EXPECT_EQ(label.text, c.text);
    EXPECT_EQ(label.fontSize, c.size);
  }
}

}  // namespace
}  // namespace game
