// The launcher inside a room: the joined-room rows, the count label, the start button and
// leaving.
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/label.h"
#include "rooms/launcher.h"
#include "rooms/list_items.h"
#include "rooms/lobby_texts.h"
#include "rooms/room_manager.h"
#include "shared/scenes.h"

namespace game {

// Keeps the old text when the language is unknown, the label is not set or the client is outside a
// room. With "Eng" and two of four players it writes "Players: 2/4".
void Launcher::refresh_label() {
  const LobbyTexts* t = lobby_texts(language);
  const auto& net = world().get<wy::Network>();
  if (!t || !Players || !net.in_room()) return;
  Players->text = std::string(t->players_word) + std::to_string(net.room().player_count) + "/" +
                  std::to_string(net.room().max_players);
}

// Both on_joined_room and on_master_switched call this, since the master role can move while the
// room is open.
void Launcher::show_start_button() {
  if (startGameButton) startGameButton->set_active(world().get<wy::Network>().is_master_client());
}

void Launcher::add_player_row(const wy::NetPlayer& p) {
  if (!playerListContent) return;
  wy::SceneObject* row = world().get<wy::Resources>().instantiate(PlayerListItemTemplate.resource, {}, {});
  if (!row) return;
  row->set_parent(playerListContent.get(), false);
  if (auto* item = row->get_component<PlayerListItem>()) item->SetUp(p);
}

void Launcher::on_joined_room() {
  // Ends the random search; otherwise it would go on sending join attempts from inside the room.
  cancel_invoke("ChangeFuel");
  open(panel::room);
  auto& net = world().get<wy::Network>();
  if (roomNameText) roomNameText->text = net.room().name;
  // Old rows go before the current players are added, so entering another room does not mix two
  // player lists.
  if (playerListContent) {
    const auto old_rows = playerListContent->children();
    for (wy::SceneObject* row : old_rows) world().destroy(*row);
  }
  for (const auto& p : net.players()) add_player_row(p);
  refresh_label();
  show_start_button();
  clear_cache();
}

// Refreshes this client's label first, so it is updated even when no call goes out. The remote
// call carries no arguments: each receiver formats the count from its own room state and in its
// own language. A count outside 1 to 4 or an object without a network view sends nothing.
void Launcher::Button() {
  refresh_label();
  auto& net = world().get<wy::Network>();
  const int n = net.room().player_count;
  auto* view = object().get_component<wy::NetworkView>();
  if (net.in_room() && n >= 1 && n <= kRoomMaxPlayers && view) view->rpc("Button2", wy::RpcTarget::all);
}

void Launcher::Button2() { refresh_label(); }

void Launcher::on_player_entered(const wy::NetPlayer& player) {
  Button();
  refresh_label();
  clear_cache();
  // Adds just the newcomer; the rows of players already present were made in on_joined_room or by
  // earlier calls of this handler.
  add_player_row(player);
}

// The leaver's row removes itself (PlayerListItem).
void Launcher::on_player_left(const wy::NetPlayer&) {
  Button();
  refresh_label();
}

void Launcher::on_master_switched(const wy::NetPlayer&) {
  show_start_button();
  refresh_label();
}

void Launcher::StartGame() {
  auto& net = world().get<wy::Network>();
  // The role can move between the press and its handler.
  if (!net.is_master_client()) {
    world().log().warn("{}: StartGame pressed on a client that is not the master; nothing loads", describe_location());
    return;
  }
  net.load_level(scene::loading);
  clear_cache();
}

void Launcher::LeaveRoom() {
  // Has to come before leave_room, because both the label and the remote call require the client
  // to be in a room. The rest of the departure happens in on_left_room.
  Button();
  if (RoomManager* rm = RoomManager::Instance(world())) world().destroy(rm->object());
  open(panel::exit);
  clear_cache();
  world().get<wy::Network>().leave_room();
}

// Second half of leaving: drops the connection and returns to the first scene. The cache is
// cleared here too because it outlives this launcher and the next one would start from its
// entries.
void Launcher::on_left_room() {
  clear_cache();
  open(panel::exit);
  world().get<wy::Network>().disconnect();
  world().get<wy::SceneManager>().load(scene::first);
}

}  // namespace game
