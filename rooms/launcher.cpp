/*
 * Takes the player from the first tick to a requested room. The first tick connects with the
 * stored region, reaching the master joins the lobby, and joining the lobby opens the find-room
 * panel. From there the click handlers send create or join requests, and failures come back later
 * through the listener callbacks. The room cache lives in the world, so it is shared by successive
 * launchers and is cleared as the player moves between lobby and rooms. Clearing it leaves the
 * rows on screen alone; the next list update rebuilds them.
 */
#include "rooms/launcher.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_config.h"
#include "frontend/stored_prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "rooms/list_items.h"
#include "rooms/lobby_texts.h"
#include "rooms/menu.h"
#include "shared/prefs.h"

namespace game {
namespace {
// State kept per world: `instance` is overwritten by each launcher created, while `rooms` stays
// for whichever launcher comes next.
struct LauncherSlot {
  wy::Ref<Launcher> instance;
  std::vector<wy::RoomInfo> rooms;
};
// The registration in describe and the repeating call share this string, so the timer finds the
// method by name. on_joined_room cancels it with an equal literal, which must change together with
// this one.
constexpr const char* kChangeFuel = "ChangeFuel";
}  // namespace

void Launcher::describe(wy::TypeBuilder<Launcher>& t) {
  t.field("roomNameInputField", &Launcher::roomNameInputField);
  t.field("errorText", &Launcher::errorText);
  t.field("errorText2", &Launcher::errorText2);
  t.field("roomNameText", &Launcher::roomNameText);
  t.field("Players", &Launcher::Players);
  t.field("roomListContent", &Launcher::roomListContent);
  t.field("roomListItemTemplate", &Launcher::roomListItemTemplate);
  t.field("playerListContent", &Launcher::playerListContent);
  t.field("PlayerListItemTemplate", &Launcher::PlayerListItemTemplate);
  t.field("startGameButton", &Launcher::startGameButton);
  t.field("REGION", &Launcher::REGION);
  t.field("language", &Launcher::language);
  t.method("CreateRoom", &Launcher::CreateRoom);
  t.method("CreateRoomClose", &Launcher::CreateRoomClose);
  t.method("GameWithFr", &Launcher::GameWithFr);
  t.method("GameWithFrSearch", &Launcher::GameWithFrSearch);
  t.method("JoinRandomRoomS", &Launcher::JoinRandomRoomS);
  t.method("CancelSearch", &Launcher::CancelSearch);
  t.method("StartGame", &Launcher::StartGame);
  t.method("LeaveRoom", &Launcher::LeaveRoom);
  t.method(kChangeFuel, &Launcher::ChangeFuel);
  t.method("Button", &Launcher::Button);
  t.receiver("Button2", &Launcher::Button2);
}

Launcher* Launcher::Instance(wy::World& w) {
  // find copes with a slot that does not exist yet, so asking before a launcher was created gives
  // null.
  auto* slot = w.find<LauncherSlot>();
  return slot ? slot->instance.get() : nullptr;
}

std::vector<wy::RoomInfo>& Launcher::cachedRoomList(wy::World& w) { return w.get<LauncherSlot>().rooms; }

wy::NetworkConfig& Launcher::ServerConfig() { return world().get<wy::NetworkConfig>(); }

void Launcher::clear_cache() { cachedRoomList(world()).clear(); }

void Launcher::open(std::string_view name) {
  if (MenuManager* m = MenuManager::Instance(world())) m->OpenMenu(std::string(name));
}

void Launcher::on_create() {
  REGION = read_pref(world(), prefkey::REGION);
  roomOptions_.max_players = kRoomMaxPlayers;
  world().get<wy::Network>().settings().automatically_sync_scene = true;
  // A player joining a running room sees it as its members do.
  world().get<wy::Network>().settings().hand_over_room_state = true;
  world().get<LauncherSlot>().instance = this;
}

void Launcher::on_first_tick() {
  language = read_pref(world(), prefkey::Language);
  clear_cache();
  // connect is handed fixed_region as it stands at the call, so the region row has to be applied
  // first.
  wy::NetworkConfig& config = ServerConfig();
  if (const RegionRow* row = region_row(REGION)) {
    config.fixed_region = std::string(row->code);
    world().log().info("{}", row->log);
  }
  world().get<wy::Network>().connect({config.app_version, config.fixed_region});
}

void Launcher::on_connected_to_master() {
  open(panel::loading);
  world().log().info("Connected to Master");
  // on_joined_lobby follows once the lobby is entered and replaces the loading panel opened above.
  world().get<wy::Network>().join_lobby();
  clear_cache();
}

void Launcher::on_joined_lobby() {
  open(panel::findroom);
  clear_cache();
  world().log().info("Joined Lobby");
}

// Treats the argument as changes, not as the full list: names it does not mention stay cached.
// With A and B cached, a removal of A and a new C leave B, C; removing an unknown name does
// nothing.
void Launcher::on_room_list_update(const std::vector<wy::RoomInfo>& changes) {
  auto& cache = cachedRoomList(world());
  for (const auto& entry : changes) {
    // Searched anew for each entry, because an erase or push_back in an earlier round can
    // invalidate iterators.
    auto it = std::find_if(cache.begin(), cache.end(), [&](const wy::RoomInfo& r) { return r.name == entry.name; });
    if (entry.removed) {
      if (it != cache.end()) cache.erase(it);
    } else if (it != cache.end()) {
      *it = entry;  // a newer entry keeps the name's place
    } else {
      cache.push_back(entry);
    }
  }
  rebuild_room_rows();
}

void Launcher::rebuild_room_rows() {
  if (!roomListContent) return;
  const auto old_rows = roomListContent->children();
  for (wy::SceneObject* row : old_rows) world().destroy(*row);
  for (const auto& entry : cachedRoomList(world())) {
    wy::SceneObject* row = world().get<wy::Resources>().instantiate(roomListItemTemplate.resource, {}, {});
    if (!row) continue;
    row->set_parent(roomListContent.get(), false);
    if (auto* item = row->get_component<RoomListItem>()) item->SetUp(entry);
  }
}

void Launcher::create(bool listed) {
  clear_cache();
  if (!listed) roomOptions_.visible = false;  // and stays so for every later room
  // The end is exclusive, so names run from 10000 to 99998. The name also goes into the input
  // field, the same one GameWithFrSearch reads a room id from.
  const std::string name = std::to_string(world().random().range(kRoomNameFirst, kRoomNameEnd));
  if (roomNameInputField) roomNameInputField->set_text(name);
  world().get<wy::Network>().create_room(name, roomOptions_);
}

void Launcher::CreateRoom() { create(true); }
void Launcher::CreateRoomClose() { create(false); }

void Launcher::GameWithFr() { open(panel::create_room); }

void Launcher::GameWithFrSearch() {
  world().get<wy::Network>().join_room(roomNameInputField ? roomNameInputField->text() : std::string());
}

// RoomListItem passes its own copy of the entry, so the clear at the end does not touch it. A
// caller passing an element of the cache must not use that reference afterwards.
void Launcher::JoinRoom(const wy::RoomInfo& entry) {
  world().get<wy::Network>().join_room(entry.name);
  open(panel::loading);
  clear_cache();
}

void Launcher::JoinRandomRoomS() {
  open(panel::findsroom);
  // The first attempt has no delay and the next ones follow at 1, 2, 3 seconds, until CancelSearch
  // or on_joined_room cancels them. An attempt that finds nothing therefore needs no retry of its
  // own.
  invoke_repeating(kChangeFuel, 0, 1);
}

void Launcher::ChangeFuel() {
  world().get<wy::Network>().join_random_room();
  world().log().info("z");
}

void Launcher::CancelSearch() {
  cancel_invoke(kChangeFuel);
  open(panel::findroom);
}

void Launcher::on_create_room_failed(int, const std::string& message) {
  if (errorText) errorText->text = std::string(kRoomCreationFailed) + message;
  open(panel::error);
}

// An unknown language leaves both labels with their previous text, but the error panel opens all
// the same.
void Launcher::on_join_room_failed(int, const std::string&) {
  if (const LobbyTexts* t = lobby_texts(language)) {
    if (errorText) errorText->text = std::string(t->no_room);
    if (errorText2) errorText2->text = std::string(t->same_region);
  }
  open(panel::error);
}

}  // namespace game
