#pragma once
// Ambient scripts that react to bodies entering their triggers: the one-shot sounds of the
// page-hunt walker, the delayed teleport trap and the picture's easter egg.
#include <string>

#include "platform/core/component.h"
#include "platform/physics/contact_listener.h"
#include "player/local_player.h"

namespace game {

// Fires once for the walker "_FPSPlayer": switches its own collider off, then plays its clip
// at its object's position (and, animated, the object's simple animation first).
class TriggerSoundBase : public wy::Component, public wy::TriggerListener {
 public:
  std::string m_Sound;
  void on_trigger_enter(wy::Collider& other) override;

 protected:
  virtual void on_fired() {}
  virtual void on_no_clip() {}
};

class TriggerSound : public TriggerSoundBase {
  WY_COMPONENT(TriggerSound)
 public:
  static void describe(wy::TypeBuilder<TriggerSound>& t);
};

class TriggerAnimSound : public TriggerSoundBase {
  WY_COMPONENT(TriggerAnimSound)
 public:
  static void describe(wy::TypeBuilder<TriggerAnimSound>& t);

 protected:
  void on_fired() override;
  void on_no_clip() override;
};

// A player of this client stepping in is moved to the landing point 6 s later, once per entry.
class BoxColliderT : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT(BoxColliderT)
 public:
  static void describe(wy::TypeBuilder<BoxColliderT>& t);
  wy::ObjectRef player;
  void on_trigger_enter(wy::Collider& other) override;
  void down();
  void platforma() {}
  void SetNullAsParent() {}
};

// A player standing 30 s in front of the picture makes it play on every client.
class funpashalka : public wy::Component, public wy::TriggerListener {
  WY_COMPONENT(funpashalka)
 public:
  static void describe(wy::TypeBuilder<funpashalka>& t);
  wy::ObjectRef kartina;
  void on_first_tick() override;
  void on_trigger_enter(wy::Collider& other) override;
  void on_trigger_exit(wy::Collider& other) override;
  void FunPashalka();
  void playAnim();

 private:
  WarnOnce warned_;
};

}  // namespace game
