#pragma once
// The rows of the lobby's two lists: one per player of the room, one per listed room.
#include <string>

#include "platform/core/component.h"
#include "platform/net/listener.h"
#include "platform/net/net_types.h"

namespace wy {
class Label;
class RichLabel;
}  // namespace wy

namespace game {

class PlayerListItem : public wy::Component, public wy::NetworkListener {
  WY_COMPONENT(PlayerListItem)
 public:
  static void describe(wy::TypeBuilder<PlayerListItem>& t);
  wy::Ref<wy::RichLabel> text;
  int actor = 0;  // the player shown
  wy::NetPlayer player;

  void SetUp(const wy::NetPlayer& p);
  void on_player_left(const wy::NetPlayer& p) override;
  void on_left_room() override;
};

class RoomListItem : public wy::Component {
  WY_COMPONENT(RoomListItem)
 public:
  static void describe(wy::TypeBuilder<RoomListItem>& t);
  wy::Ref<wy::Label> text;
  std::string room;  // the name of the entry shown
  wy::RoomInfo info;

  void SetUp(const wy::RoomInfo& entry);
  void OnClick();
};

}  // namespace game
