#pragma once
// The title screen: its start fades the screen out and opens the scene after the title one
// second later, whatever the animations do; its exit quits.
#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/core/component.h"

namespace game {

class MenuLoader : public wy::Component {
  WY_COMPONENT(MenuLoader)
 public:
  static void describe(wy::TypeBuilder<MenuLoader>& t);

  wy::Ref<wy::Animator> anim;     // taken from its own object at the first tick
  wy::Ref<wy::Animator> animtwo;
  std::string din;                // the click sound
  wy::Ref<wy::SoundSource> audio1;  // the title music
  wy::Ref<wy::SoundSource> audio;   // its own object's source, taken at the first tick

  void on_first_tick() override;
  void OnClickStart();
  void OnClickExit();

 private:
  wy::Routine open_after_title();
};

}  // namespace game
