/*
 * Carries settings between the stored preferences and the engine's quality, shadow,
 * post-processing and mixer controls. In general a component reads its key at the first tick and
 * sets the engine or slider from it, and a handler later writes the key and applies the result.
 * Quality differs by being read again on every tick. The post-processing switch is only the
 * presence of a key, which enbturn and enbturnplayer look at once, in their first tick. The
 * components here hold no pointers to each other; the preferences are what connects them.
 */
#include "frontend/settings_screens.h"

#include <fmt/format.h>

#include "frontend/stored_prefs.h"
#include "platform/core/world.h"
#include "platform/render/quality_settings.h"

namespace game {

namespace {
// Index i here names setquality::drops[i], so both must keep the same order.
constexpr const char* kDropFields[kLanguageCount] = {"dropRu", "dropEu", "dropPor", "dropUkr"};

// A level outside 0 to kLevels - 1 is ignored and the current one stays.
void apply_quality(wy::World& w, int level) {
  if (level >= 0 && level < wy::QualitySettings::kLevels) w.get<wy::QualitySettings>().set_level(level);
}

// Values other than 0 and 1 leave the shadow mode as it is.
void set_shadows(wy::World& w, int stored) {
  if (stored == 0) w.get<wy::QualitySettings>().shadows = wy::ShadowMode::off;
  if (stored == 1) w.get<wy::QualitySettings>().shadows = wy::ShadowMode::all;
}

// A missing volume reads as full for the mixer as for the slider: the parameters are linear
// gains, and a silent first run is no one's intent.
void set_mixer(wy::World& w, FloatPref key, wy::AudioMixer* mixer, const char* parameter) {
  // The gain is read back from the preferences, not passed in, so the mixer follows what was
  // really stored.
  if (mixer) mixer->set_float(parameter, read_pref(w, key));
}

// Slider and mixer are checked separately: if one is missing, the other still takes the stored
// volume.
void start_volume(wy::World& w, FloatPref key, wy::Slider* slider, wy::AudioMixer* mixer, const char* parameter) {
  if (slider) slider->set_value(read_pref(w, key));
  set_mixer(w, key, mixer, parameter);
}

void change_volume(wy::World& w, FloatPref key, float volume, wy::AudioMixer* mixer, const char* parameter) {
  // The write has to come first because set_mixer reads the key again. If volume is NaN the write
  // is refused, and the mixer gets the earlier stored value or the default.
  write_pref(w, key, volume);
  set_mixer(w, key, mixer, parameter);
}
}  // namespace

// A third prints as 0.3333333; from 10000000 upwards the format switches to an exponent, as in
// 1e+07.
std::string format_sensitivity(float value) { return fmt::format("{:.7g}", value); }

void setquality::describe(wy::TypeBuilder<setquality>& t) {
  // The lambda captures i by value, so each accessor keeps its own index once the loop has ended.
  for (int i = 0; i < kLanguageCount; ++i)
    t.field_at<wy::ObjectRef>(kDropFields[i], [i](setquality& s) -> wy::ObjectRef& { return s.drops[i]; });
  t.field("language", &setquality::language);
  t.field("Quality", &setquality::Quality);
  t.method("Low", &setquality::Low);
  t.method("Medium", &setquality::Medium);
  t.method("High", &setquality::High);
}

void setquality::on_tick() {
  language = stored_language(world());
  // Reading the key each tick also picks up a value written by something other than these buttons.
  apply_quality(world(), read_pref(world(), prefkey::QualityS));
  show_language_dropdown(language, drops);
}

// The level acts at once, but on_tick applies the stored number from the next tick on. High(2)
// therefore stays at 2, while High(1) would set 2 and then drop to 1.
void setquality::choose(int level, int stored) {
  apply_quality(world(), level);
  write_pref(world(), prefkey::QualityS, stored);
}

void shadowsSettings::describe(wy::TypeBuilder<shadowsSettings>& t) {
  t.method("SettingsDisable", &shadowsSettings::SettingsDisable);
  t.method("SettingsEnable", &shadowsSettings::SettingsEnable);
}

void shadowsSettings::on_first_tick() { set_shadows(world(), read_pref(world(), prefkey::SettingShadow)); }

void shadowsSettings::SettingsDisable() {
  write_pref(world(), prefkey::SettingShadow, 0);
  set_shadows(world(), 0);
}

void shadowsSettings::SettingsEnable() {
  write_pref(world(), prefkey::SettingShadow, 1);
  set_shadows(world(), 1);
}

void enbsettings::describe(wy::TypeBuilder<enbsettings>& t) {
  t.method("OnEnb", &enbsettings::OnEnb);
  t.method("OffEnb", &enbsettings::OffEnb);
}

// Only the key's presence matters to the readers here, not the value 1.
void enbsettings::OnEnb() { write_pref(world(), prefkey::EnbOn, 1); }

// Deletes the key instead of writing 0, because a stored 0 would still count as present.
void enbsettings::OffEnb() { delete_pref(world(), prefkey::EnbOn); }

void enbturn::describe(wy::TypeBuilder<enbturn>& t) { t.field("enb", &enbturn::enb); }

// Sets the state in both directions, so an object saved as active is switched off when the key is
// absent.
void enbturn::on_first_tick() {
  if (wy::SceneObject* o = enb.get()) o->set_active(pref_present(world(), prefkey::EnbOn));
}

void enbturnplayer::describe(wy::TypeBuilder<enbturnplayer>& t) { t.field("volume", &enbturnplayer::volume); }

void enbturnplayer::on_first_tick() {
  if (volume) volume->set_enabled(pref_present(world(), prefkey::EnbOn));
}

void sensivitysettings::describe(wy::TypeBuilder<sensivitysettings>& t) {
  t.field("mouseSensitivitySlider", &sensivitysettings::mouseSensitivitySlider);
  t.field("initialized", &sensivitysettings::initialized);
  t.method("SetMouseSensitivity", &sensivitysettings::SetMouseSensitivity);
}

void sensivitysettings::on_first_tick() {
  // The first tick of this component also clears six player keys, whatever happens to the slider
  // afterwards.
  for (IntPref key : {prefkey::PLAYER1, prefkey::PLAYER2, prefkey::PLAYER3, prefkey::DiePlayer1,
                      prefkey::DiePlayer2, prefkey::DiePlayer3})
    delete_pref(world(), key);
  // The change the slider reports while it takes the stored value is not stored.
  if (mouseSensitivitySlider && pref_present(world(), prefkey::Sens))
    mouseSensitivitySlider->set_value(read_pref(world(), prefkey::Sens));
  initialized = true;
}

void sensivitysettings::SetMouseSensitivity(float val) {
  if (!initialized) return;
  write_pref(world(), prefkey::Sens, val);
  world().log().info("Set sens to {}", format_sensitivity(val));
}

void Settings::describe(wy::TypeBuilder<Settings>& t) {
  t.field("volSlider", &Settings::volSlider);
  t.field("mainMixer", &Settings::mainMixer);
  t.method("ChangeVol", &Settings::ChangeVol);
}

// The parameter name must match the one in ChangeVol, or the starting volume and later changes
// would reach different mixer parameters.
void Settings::on_first_tick() { start_volume(world(), prefkey::Volumee, volSlider.get(), mainMixer.get(), "volume"); }

void Settings::ChangeVol(float volume) { change_volume(world(), prefkey::Volumee, volume, mainMixer.get(), "volume"); }

void musicvoume::describe(wy::TypeBuilder<musicvoume>& t) {
  t.field("volsSlider", &musicvoume::volsSlider);
  t.field("musicMixer", &musicvoume::musicMixer);
  t.method("Changevolume", &musicvoume::Changevolume);
}

void musicvoume::on_first_tick() { start_volume(world(), prefkey::MVolume, volsSlider.get(), musicMixer.get(), "music"); }

void musicvoume::Changevolume(float volume) {
  change_volume(world(), prefkey::MVolume, volume, musicMixer.get(), "music");
}

}  // namespace game
