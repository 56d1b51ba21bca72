#pragma once
// The seat figure of a player object: a moment after he sits, his own client tells every
// client to hide his walking body and show the figure of the seat he took.
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/net/network_view.h"

namespace game {

class MissionComplite;
class PVCARTAG;

class diepanel : public wy::Component {
  WY_COMPONENT(diepanel)
 public:
  static void describe(wy::TypeBuilder<diepanel>& t);

  static constexpr float kFigureDelay = 0.01f;  // seconds after the sit

  wy::ObjectRef player;               // the player object's root
  wy::Ref<wy::Component> MyPlayer;    // the walking controller; its `player1` .. `player8`
  wy::Ref<wy::NetworkView> PV;
  wy::Ref<MissionComplite> missionComplite;
  wy::Ref<PVCARTAG> pvCartag;

  // Schedules the figure call of every seat this player's copy sits in (his own client only).
  void die();
  void send_figure(std::size_t seat);   // `SendNick` .. `SendNick4`
  void show_figure(std::size_t seat);   // "PlayerDieText" .. "PlayerDieText4", every client

  void on_create() override;
  void on_physics_tick() override;

 private:
  void take_partners();
};

}  // namespace game
