/*
 * Fills the lobby's rows from network records and lets them act on their own afterwards. A player
 * row destroys itself when its player leaves or the local client does, so the launcher keeps no
 * row bookkeeping; a room row keeps the whole entry and hands it to the launcher on a click.
 */
#include "rooms/list_items.h"

#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_text.h"
#include "rooms/launcher.h"
#include "rooms/lobby_texts.h"
#include "rooms/menu.h"

namespace game {

void PlayerListItem::describe(wy::TypeBuilder<PlayerListItem>& t) {
  t.field("text", &PlayerListItem::text);
  t.field("player", &PlayerListItem::actor);
}

void PlayerListItem::SetUp(const wy::NetPlayer& p) {
  player = p;
  actor = p.actor;
  // A peer's nickname is shown as written, never as markup.
  if (text) text->text = wy::escape_rich_text(p.nickname);
}

void PlayerListItem::on_player_left(const wy::NetPlayer& p) {
  // Compared by actor number because two players may carry the same nickname.
  if (p.actor == actor) world().destroy(object());
}

void PlayerListItem::on_left_room() { world().destroy(object()); }

void RoomListItem::describe(wy::TypeBuilder<RoomListItem>& t) {
  t.field("text", &RoomListItem::text);
  t.field("info", &RoomListItem::room);
  t.method("OnClick", &RoomListItem::OnClick);
}

void RoomListItem::SetUp(const wy::RoomInfo& entry) {
  // A full copy, so a click still works after the launcher has cleared its cache.
  info = entry;
  room = entry.name;
  if (text) text->text = entry.name;
}

void RoomListItem::OnClick() {
  if (Launcher* l = Launcher::Instance(world())) l->JoinRoom(info);
  // JoinRoom opens this panel as well; the call here also covers a world without a launcher.
  if (MenuManager* m = MenuManager::Instance(world())) m->OpenMenu(std::string(panel::loading));
}

}  // namespace game
