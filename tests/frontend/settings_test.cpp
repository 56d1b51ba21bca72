/*
 * Exercises the settings components: quality, shadows, post-processing, sensitivity, volumes,
 * panel buttons, the map's health display and its screenshots. Components are added to an
 * in-memory world, given their references by hand and then stepped, since many of them read the
 * store at their first tick. Sliders are bound by method name, so moving one runs the same path as
 * a player's drag: the component's method, then the store and, for volumes, the mixer. Where
 * start-up behaviour is under test, a second world or a second component plays the part of the
 * next start.
 */
#include <gtest/gtest.h>

#include <string>

#include "frontend/settings_panels.h"
#include "frontend/settings_register.h"
#include "frontend/settings_screens.h"
#include "frontend/stored_prefs.h"
#include "platform/app/storage.h"
#include "platform/audio/audio_mixer.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/render/minimap_overlay.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/screenshot.h"
#include "platform/ui/slider.h"

namespace game {
namespace {

class SettingsScreens : public ::testing::Test {
 protected:
  // Runs once before the first fixture is built, so the component types are registered before any
  // test adds one.
  static void SetUpTestSuite() { register_frontend_settings_types(); }
  SettingsScreens() {
    w.get<wy::Preferences>().use_memory();
    w.get<wy::Storage>().use_memory();
  }
  wy::QualitySettings& quality() { return w.get<wy::QualitySettings>(); }
  // Searches everything the fixture's world has logged since the test began; worlds created inside
  // a test have logs of their own.
  bool logged(std::string_view text) {
    for (const auto& l : w.log().lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // A slider bound to `method` of `target`, as scene data binds it.
  template <class T> wy::Slider& slider_for(T& target, const char* method, float scene_value) {
    auto& s = w.create_object("Slider").add_component<wy::Slider>();
    // The value is set before the listener is added, so the scene value itself does not call the
    // target's method.
    s.set_value(scene_value);
    s.on_value_changed().add(target, method);
    return s;
  }
  wy::World w;
};

TEST_F(SettingsScreens, QualityIsReappliedEveryFrameAndAButtonAppliesAtOnceAndStoresItsArgument) {
  auto& q = w.create_object("Quality").add_component<setquality>();
  w.step();
  EXPECT_EQ(quality().level(), 0);  // nothing stored reads 0
  q.High(2);
  EXPECT_EQ(quality().level(), 2);
  EXPECT_EQ(read_pref(w, prefkey::QualityS), 2);
  // The stored 2 is applied again here and must leave the level where the button put it.
  w.step();
  EXPECT_EQ(quality().level(), 2);
  q.Low(7);  // the level is the button's own; the argument is what is stored
  EXPECT_EQ(quality().level(), 0);
  EXPECT_EQ(read_pref(w, prefkey::QualityS), 7);
  // Sets a level that neither button chose. Reapplying anything on the next frame would move it
  // away from 1 or raise the change count.
  quality().set_level(1);
  // Read after the manual change, so that change is not counted against the component.
  const int changes = quality().level_changes();
  w.step();
  EXPECT_EQ(quality().level(), 1);  // 7 applies nothing
  EXPECT_EQ(quality().level_changes(), changes);
}

TEST_F(SettingsScreens, ShadowsFollowTheStoredSwitchAtTheFirstTickAndTheButtons) {
  struct Case {
    int stored;  // -100: nothing stored
    wy::ShadowMode mode;
  };
  for (const Case c : {Case{-100, wy::ShadowMode::off}, Case{0, wy::ShadowMode::off}, Case{1, wy::ShadowMode::all},
                       Case{2, wy::ShadowMode::hard_only}}) {
    // Each row needs its own world because the switch is read at the component's first tick.
    wy::World sw;
    sw.get<wy::Preferences>().use_memory();
    // Starts from a mode that the switch itself never selects. 0 or nothing stored must turn
    // shadows off, 1 must turn them all on, and 2 must leave hard_only untouched.
    sw.get<wy::QualitySettings>().shadows = wy::ShadowMode::hard_only;
    if (c.stored != -100) write_pref(sw, prefkey::SettingShadow, c.stored);
    sw.create_object("Shadows").add_component<shadowsSettings>();
    sw.step();
    EXPECT_EQ(sw.get<wy::QualitySettings>().shadows, c.mode) << c.stored;
  }
  auto& s = w.create_object("Shadows").add_component<shadowsSettings>();
  // This world has not been stepped, so the buttons are shown to work before the component's first
  // tick.
  s.SettingsEnable();
  EXPECT_EQ(quality().shadows, wy::ShadowMode::all);
  EXPECT_EQ(read_pref(w, prefkey::SettingShadow), 1);
  s.SettingsDisable();
  EXPECT_EQ(quality().shadows, wy::ShadowMode::off);
  EXPECT_EQ(read_pref(w, prefkey::SettingShadow), 0);
}

TEST_F(SettingsScreens, PostProcessingSwitchActsFromTheNextStartOnly) {
  auto& enb = w.create_object("enb");
  auto& cam = w.create_object("Camera");
  auto& layer = cam.add_component<wy::PostProcessLayer>();
  auto& turn = w.create_object("Turn").add_component<enbturn>();
  turn.enb = wy::ObjectRef(&enb);
  auto& player = cam.add_component<enbturnplayer>();
  player.volume = wy::Ref<wy::PostProcessLayer>(&layer);
  auto& sw = w.create_object("Switch").add_component<enbsettings>();
  // Nothing is stored yet, and that counts as off: both the object and the layer are switched off
  // at the first tick.
  w.step();
  EXPECT_FALSE(enb.active_self());
  EXPECT_FALSE(layer.enabled());
  sw.OnEnb();
  w.step();
  EXPECT_EQ(read_pref(w, prefkey::EnbOn), 1);
  EXPECT_FALSE(enb.active_self());  // until they start again
  // A second pair of components aimed at the same targets stands in for the next start. The first
  // pair has already read the store and does not look again.
  auto& turn2 = w.create_object("Turn2").add_component<enbturn>();
  turn2.enb = wy::ObjectRef(&enb);
  auto& player2 = cam.add_component<enbturnplayer>();
  player2.volume = wy::Ref<wy::PostProcessLayer>(&layer);
  w.step();
  EXPECT_TRUE(enb.active_self());
  EXPECT_TRUE(layer.enabled());
  // Switching off removes the key instead of storing 0, so the check is for absence.
  sw.OffEnb();
  EXPECT_FALSE(pref_present(w, prefkey::EnbOn));
}

TEST_F(SettingsScreens, SensitivityStoresOnlyAfterItsFirstTickAndLogsTheValueShort) {
  // Seeded so that their absence after the first step proves the component deletes these three
  // keys when it starts.
  for (IntPref key : {prefkey::PLAYER1, prefkey::PLAYER3, prefkey::DiePlayer2}) write_pref(w, key, 1);
  auto& sens = w.create_object("Sens").add_component<sensivitysettings>();
  auto& slider = slider_for(sens, "SetMouseSensitivity", 0.8f);
  slider.set_value(0.7f);  // before the first tick: not stored
  sens.mouseSensitivitySlider = wy::Ref<wy::Slider>(&slider);
  w.step();
  EXPECT_TRUE(sens.initialized);
  // Neither the early slider move nor the start itself may create the key; only a move made after
  // the first tick does.
  EXPECT_FALSE(pref_present(w, prefkey::Sens));
  // With nothing stored, the start leaves the slider where it was, at 0.7, not at some default.
  EXPECT_FLOAT_EQ(slider.value(), 0.7f);
  for (IntPref key : {prefkey::PLAYER1, prefkey::PLAYER3, prefkey::DiePlayer2}) EXPECT_FALSE(pref_present(w, key));
  slider.set_value(0.5f);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::Sens), 0.5f);
  EXPECT_TRUE(logged("Set sens to 0.5"));
  // The short form drops trailing zeros, keeps a large number such as 1234567 out of exponent
  // notation, and prints 0.1f as 0.1 although the nearest float is slightly off.
  EXPECT_EQ(format_sensitivity(1.0f), "1");
  EXPECT_EQ(format_sensitivity(0.25f), "0.25");
  EXPECT_EQ(format_sensitivity(1234567.0f), "1234567");
  EXPECT_EQ(format_sensitivity(0.1f), "0.1");
}

TEST_F(SettingsScreens, AStoredSensitivityMovesTheSliderWithoutBeingStoredAgainAndZeroIsHonoured) {
  // The 0 row matters because a zero could be mistaken for a missing value, which would leave the
  // slider at its scene value of 0.8.
  for (float stored : {0.25f, 0.0f}) {
    wy::World sw;
    sw.get<wy::Preferences>().use_memory();
    write_pref(sw, prefkey::Sens, stored);
    auto& sens = sw.create_object("Sens").add_component<sensivitysettings>();
    auto& slider = sw.create_object("Slider").add_component<wy::Slider>();
    slider.set_value(0.8f);
    // Bound before the first step, so moving the slider to the stored value can call
    // SetMouseSensitivity while the component is still starting.
    slider.on_value_changed().add(sens, "SetMouseSensitivity");
    sens.mouseSensitivitySlider = wy::Ref<wy::Slider>(&slider);
    sw.step();
    EXPECT_FLOAT_EQ(slider.value(), stored);
    // The store could not reveal a second write, since the value would be the same. The log line
    // that accompanies a real store is the witness.
    for (const auto& l : sw.log().lines()) EXPECT_EQ(l.text.find("Set sens to"), std::string::npos);
  }
}

// A missing volume is full on the mixer too, not silent.
TEST_F(SettingsScreens, VolumesStartFromTheStoreAtFullWhenMissingAndFollowTheSliders) {
  // Both components share one mixer but use separate parameters, "volume" and "music", and
  // separate keys.
  auto& master = w.create_object("Master");
  auto& mixer = master.add_component<wy::AudioMixer>();
  auto& vol = master.add_component<Settings>();
  auto& music = master.add_component<musicvoume>();
  auto& vs = slider_for(vol, "ChangeVol", 1.0f);
  auto& ms = slider_for(music, "Changevolume", 1.0f);
  vol.volSlider = wy::Ref<wy::Slider>(&vs);
  vol.mainMixer = wy::Ref<wy::AudioMixer>(&mixer);
  music.volsSlider = wy::Ref<wy::Slider>(&ms);
  music.musicMixer = wy::Ref<wy::AudioMixer>(&mixer);
  w.step();
  // Starts outside the expected range, so a value that was never filled in cannot pass for full
  // volume.
  float v = -1;
  ASSERT_TRUE(mixer.get_float("volume", v));
  EXPECT_FLOAT_EQ(v, 1.0f);
  ASSERT_TRUE(mixer.get_float("music", v));
  EXPECT_FLOAT_EQ(v, 1.0f);
  // The two sliders get different values, so a swapped key or mixer parameter shows up as 0.3
  // where 0.7 belongs.
  vs.set_value(0.3f);
  ms.set_value(0.7f);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::Volumee), 0.3f);
  EXPECT_FLOAT_EQ(read_pref(w, prefkey::MVolume), 0.7f);
  mixer.get_float("volume", v);
  EXPECT_FLOAT_EQ(v, 0.3f);
  mixer.get_float("music", v);
  EXPECT_FLOAT_EQ(v, 0.7f);

  wy::World next;  // a stored volume reaches slider and mixer at the next start
  next.get<wy::Preferences>().use_memory();
  write_pref(next, prefkey::MVolume, 0.4f);
  auto& o = next.create_object("Music");
  auto& m2 = o.add_component<wy::AudioMixer>();
  auto& mv = o.add_component<musicvoume>();
  auto& s2 = next.create_object("Slider").add_component<wy::Slider>();
  // No listener is bound to this slider, so the mixer's 0.4 must come from the component's own
  // start and not from the slider's callback.
  s2.set_value(1.0f);
  mv.volsSlider = wy::Ref<wy::Slider>(&s2);
  mv.musicMixer = wy::Ref<wy::AudioMixer>(&m2);
  next.step();
  EXPECT_FLOAT_EQ(s2.value(), 0.4f);
  m2.get_float("music", v);
  EXPECT_FLOAT_EQ(v, 0.4f);
}

TEST_F(SettingsScreens, PanelButtonsShowAndHideTheirObjects) {
  // Objects are made in the state opposite to the one the next button should give, so a button
  // that does nothing fails. No step is taken: the buttons act at once.
  auto obj = [&](const char* n, bool on) {
    auto& o = w.create_object(n);
    o.set_active(on);
    return wy::ObjectRef(&o);
  };
  auto& en = w.create_object("Enable").add_component<EnableSettings>();
  en.SettingsPanel = obj("SettingsPanel", false);
  en.buttMenu = obj("buttMenu", true);
  en.IconMenu = obj("IconMenu", true);
  en.ColorSettings = obj("ColorSettings", true);
  en.EnabledSettings();
  EXPECT_TRUE(en.SettingsPanel->active_self());
  EXPECT_FALSE(en.buttMenu->active_self() || en.IconMenu->active_self() || en.ColorSettings->active_self());
  en.DisabledSettings();
  EXPECT_FALSE(en.SettingsPanel->active_self());
  EXPECT_TRUE(en.buttMenu->active_self() && en.IconMenu->active_self() && en.ColorSettings->active_self());

  auto& ok = w.create_object("Ok").add_component<Ok>();
  ok.settings = obj("s", false);
  ok.menu = obj("m", true);
  ok.stats = obj("st", true);
  // Ok and Ok1 share a method name but do opposite things: this Close shows the settings and hides
  // the menu and stats, while the one on Ok1 brings those two back.
  ok.Close();
  EXPECT_TRUE(ok.settings->active_self());
  EXPECT_FALSE(ok.menu->active_self() || ok.stats->active_self());
  auto& ok1 = w.create_object("Ok1").add_component<Ok1>();
  ok1.settings1 = obj("s1", true);
  ok1.menu1 = obj("m1", false);
  ok1.stats1 = obj("st1", false);
  ok1.Close();
  EXPECT_FALSE(ok1.settings1->active_self());
  EXPECT_TRUE(ok1.menu1->active_self() && ok1.stats1->active_self());

  auto& colors = w.create_object("Colors").add_component<setcolorr>();
  colors.Panel1 = obj("p1", true);
  colors.Panel2 = obj("p2", false);
  colors.SetColors();
  EXPECT_FALSE(colors.Panel1->active_self());
  EXPECT_TRUE(colors.Panel2->active_self());
  colors.SetColors2();
  EXPECT_TRUE(colors.Panel1->active_self());
  EXPECT_FALSE(colors.Panel2->active_self());
}

// A child's enable hook counts the list's rebuilds.
class EnableCounter : public wy::Component {
  WY_COMPONENT(EnableCounter)
 public:
  static void describe(wy::TypeBuilder<EnableCounter>&) {}
  int enables = 0;
  void on_enable() override { ++enables; }
};

TEST_F(SettingsScreens, TheButtonListIsRebuiltOnce006SecondsAfterTheFirstTick) {
  auto& list = w.create_object("BUTTONLIST");
  auto& counter = list.add_component<EnableCounter>();
  auto& fix = w.create_object("Fix").add_component<fixedposition>();
  fix.BUTTONLIST = wy::ObjectRef(&list);
  // Taken as a baseline because adding the component may already have run its enable hook.
  const int at_start = counter.enables;
  while (w.time() < 0.05) w.step();
  // Still inside the 0.06 second delay, so the list must not have been touched yet.
  EXPECT_EQ(counter.enables, at_start);
  while (w.time() < 0.2) w.step();
  // The wait runs well past the delay: one more enable means the list went off and on once, and
  // was not rebuilt on later frames.
  EXPECT_EQ(counter.enables, at_start + 1);
  EXPECT_TRUE(list.active_self());
}

TEST_F(SettingsScreens, TheHealthHudHidesUnderTheFullScreenMap) {
  auto& map = w.create_object("map");
  auto& overlay = map.add_component<wy::MinimapOverlay>();
  auto& mh = map.add_component<mapHealth>();
  auto& sss = w.create_object("sss");
  mh.sss = wy::ObjectRef(&sss);
  w.step();
  overlay.fullScreen = true;
  // The method reads the overlay's flag at each call and handles both directions: despite its
  // name, it shows the object again once the map is no longer full screen.
  mh.disableHealth();
  EXPECT_FALSE(sss.active_self());
  overlay.fullScreen = false;
  mh.disableHealth();
  EXPECT_TRUE(sss.active_self());
}

TEST_F(SettingsScreens, TheMapScreenshotLandsFiveSecondsLaterAndTheNextReplacesIt) {
  // A frame with no size is refused, as the last test shows, so the world is given a small screen
  // to capture.
  w.get<wy::Input>().inject().screen_size(64, 32);
  auto& cam = w.create_object("Main Camera");
  cam.set_tag("MainCamera");
  cam.add_component<wy::Camera>().backgroundColor = wy::Color(1, 0, 0, 1);
  auto& mh = w.create_object("map").add_component<mapHealth>();
  w.step();
  auto& storage = w.get<wy::Storage>();
  // One step has already run, so every deadline is measured from this moment and not from zero.
  const double t0 = w.time();
  mh.screenshoot();
  while (w.time() < t0 + 4.9) w.step();
  EXPECT_FALSE(storage.exists(kMapScreenshot));
  while (w.time() < t0 + 5.05) w.step();
  ASSERT_TRUE(storage.exists(kMapScreenshot));
  const auto first = storage.read(kMapScreenshot);
  ASSERT_TRUE(first);
  // A PNG file begins with one non-letter byte followed by these three letters, hence the offset
  // of 1.
  EXPECT_EQ(first->substr(1, 3), "PNG");
  auto& shots = w.get<wy::Screenshots>();
  ASSERT_EQ(shots.records().size(), 1u);
  EXPECT_EQ(shots.records()[0].name, kMapScreenshot);
  // The delay can only end on a frame, so the capture may come slightly after the exact five
  // seconds.
  EXPECT_NEAR(shots.records()[0].game_time, t0 + 5.0, 0.02);
  // Both calls are made just after t0 + 5.05, so both fall due before t0 + 10.1. Overlapping
  // requests are neither merged nor dropped: 1 + 2 gives three records.
  mh.screenshoot();
  mh.screenshoot();
  while (w.time() < t0 + 10.1) w.step();
  EXPECT_EQ(shots.records().size(), 3u);  // two calls, two pictures, one file
  EXPECT_TRUE(storage.exists(kMapScreenshot));
}

TEST_F(SettingsScreens, AScreenshotOutsideTheWorldsFolderOrOfNoSizeIsLoggedAndNothingElse) {
  auto& shots = w.get<wy::Screenshots>();
  // The name must be a plain file name: a subfolder is refused just like a step up to the parent.
  EXPECT_FALSE(shots.capture("../escape.png"));
  EXPECT_FALSE(shots.capture("a/b.png"));
  // Replaces the picture source with one that returns an empty frame, so a valid name is refused
  // for its size alone.
  shots.set_frame_source([] { return wy::Frame{}; });
  EXPECT_FALSE(shots.capture("empty.png"));
  EXPECT_FALSE(w.get<wy::Storage>().exists("empty.png"));
  EXPECT_TRUE(shots.records().empty());
  EXPECT_TRUE(logged("screenshot"));
}

}  // namespace
}  // namespace game
