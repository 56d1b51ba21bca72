/*
 * Keeps whether an effect is emitting and how often it was started; a start from on_create counts
 * too.
 */
#pragma once
#include "platform/core/component.h"

namespace wy {

class ParticleEffect : public Component {
  WY_COMPONENT(ParticleEffect)
 public:
  static void describe(TypeBuilder<ParticleEffect>& t);
  bool playOnCreate = false;
  // Counts calls: playing twice without a stop adds two.
  void play() { emitting_ = true; ++plays_; }
  void stop() { emitting_ = false; }
  bool is_emitting() const { return emitting_; }
  int plays() const { return plays_; }
  void on_create() override { if (playOnCreate) play(); }

 private:
  bool emitting_ = false;
  int plays_ = 0;
};

}  // namespace wy
