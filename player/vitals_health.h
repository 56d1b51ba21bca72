#pragma once
// The player's vitals: health and water drain on every copy and fill two bars; the owner's
// copy announces the death once, every client hides the walking body, the owner lays down the
// death figure and sees the death screen, which leaves to the main menu or, after the revive
// advert, brings the body back.
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/net/network_view.h"
#include "platform/ui/graphic.h"
#include "player/character_controller.h"
#include "player/local_player.h"

namespace game {

class healthPlayer : public wy::Component {
  WY_COMPONENT(healthPlayer)
 public:
  static void describe(wy::TypeBuilder<healthPlayer>& t);

  wy::Ref<wy::Component> vozrRekl;  // the revive advert
  wy::ObjectRef targetSpawn;
  wy::Ref<CustomCharacterController> ccc;
  float health = 0;
  float maxHealth = 100;
  wy::Ref<wy::Image> healthBar;
  float water = 0;
  float maxWater = 100;
  wy::Ref<wy::Image> waterBar;
  float lerpSpeed = 0;
  wy::ObjectRef canvasDie;
  wy::ObjectRef gamepanel1;
  wy::ObjectRef gamepanel2;
  wy::ObjectRef cam1;
  wy::ObjectRef cam2;
  bool isDead = true;  // armed: a death may still be announced

  void on_first_tick() override;
  void on_tick() override;
  void on_focus(bool) override { store_offline(); }
  void on_pause(bool) override { store_offline(); }

  void healthvoid();
  void diePlayer();
  void vozrd2Rekl();
  void diePlayer2();
  void vozrdRekl();
  void vuxod();
  wy::Routine SaveGameT2();

  // The death figure this copy's owner laid down; null elsewhere and once removed.
  wy::SceneObject* figure() const { return figure_.get(); }

 private:
  wy::NetworkView* view() const;
  bool offline() const;
  void load_vitals();
  void store_offline();
  void set_body_layer(int layer);

  bool loaded_ = false;  // the vitals hold what the store or the start gave, not code defaults
  enum Cause : unsigned { no_view = 1, no_advert = 2, not_owner = 4, no_body = 8 };
  WarnOnce warned_;
  wy::ObjectRef figure_;
};

}  // namespace game
