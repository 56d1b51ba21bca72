#pragma once
// The settings screens: quality, shadows, post-processing, look sensitivity and the two
// volumes. Every choice goes to its preference key and is applied at once.
#include <string>

#include "frontend/language.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/post_process_layer.h"
#include "platform/ui/slider.h"

namespace game {

// Re-applies the stored quality every frame tick; shows the drop-down of the stored language.
class setquality : public wy::Component {
  WY_COMPONENT(setquality)
 public:
  static void describe(wy::TypeBuilder<setquality>& t);
  wy::ObjectRef drops[kLanguageCount];  // dropRu, dropEu, dropPor, dropUkr
  std::string language;
  int Quality = 0;  // not read

  void on_tick() override;
  // Each applies its own level and stores the argument the button passes.
  void Low(int quality) { choose(0, quality); }
  void Medium(int quality) { choose(1, quality); }
  void High(int quality) { choose(2, quality); }

 private:
  void choose(int level, int stored);
};

class shadowsSettings : public wy::Component {
  WY_COMPONENT(shadowsSettings)
 public:
  static void describe(wy::TypeBuilder<shadowsSettings>& t);
  void on_first_tick() override;
  void SettingsDisable();
  void SettingsEnable();
};

// Switched on or off for the next start of the post-processing components.
class enbsettings : public wy::Component {
  WY_COMPONENT(enbsettings)
 public:
  static void describe(wy::TypeBuilder<enbsettings>& t);
  void OnEnb();
  void OffEnb();
};

class enbturn : public wy::Component {
  WY_COMPONENT(enbturn)
 public:
  static void describe(wy::TypeBuilder<enbturn>& t);
  wy::ObjectRef enb;
  void on_first_tick() override;
};

class enbturnplayer : public wy::Component {
  WY_COMPONENT(enbturnplayer)
 public:
  static void describe(wy::TypeBuilder<enbturnplayer>& t);
  wy::Ref<wy::PostProcessLayer> volume;
  void on_first_tick() override;
};

class sensivitysettings : public wy::Component {
  WY_COMPONENT(sensivitysettings)
 public:
  static void describe(wy::TypeBuilder<sensivitysettings>& t);
  wy::Ref<wy::Slider> mouseSensitivitySlider;
  bool initialized = false;
  void on_first_tick() override;
  void SetMouseSensitivity(float val);
};

// The master volume ("Volumee", mixer parameter "volume").
class Settings : public wy::Component {
  WY_COMPONENT(Settings)
 public:
  static void describe(wy::TypeBuilder<Settings>& t);
  wy::Ref<wy::Slider> volSlider;
  wy::Ref<wy::AudioMixer> mainMixer;
  void on_first_tick() override;
  void ChangeVol(float volume);
};

// The music volume ("MVolume", mixer parameter "music").
class musicvoume : public wy::Component {
  WY_COMPONENT(musicvoume)
 public:
  static void describe(wy::TypeBuilder<musicvoume>& t);
  wy::Ref<wy::Slider> volsSlider;
  wy::Ref<wy::AudioMixer> musicMixer;
  void on_first_tick() override;
  void Changevolume(float volume);
};

// The log line's number: at most 7 significant digits, no trailing zeros ("0.5", "1").
std::string format_sensitivity(float value);

}  // namespace game
