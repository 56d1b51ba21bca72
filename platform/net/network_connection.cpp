/*
 * Drives a client's session with the relay: connection, lobby, rooms, player list and master role.
 * A request method checks phase_, moves it on if needed and sends a message; the matching
 * handle_msg later completes the change and tells the listeners. phase_ runs from disconnected
 * through connecting, connected and joining to in_room, and handlers drop messages that don't fit
 * it. Offline mode has no link: create_room sets up the room on the spot. Leaving, disconnecting
 * and losing the link share leave_room_state, which clears what belongs to the room.
 */
#include "platform/net/network.h"

#include "platform/net/relay.h"

namespace wy {

namespace {
// Used for the log line of a failed operation; a value outside the three cases gives "?".
const char* op_name(net::Op op) {
  switch (op) {
    case net::Op::create_room: return "create room";
    case net::Op::join_room: return "join room";
    case net::Op::join_random: return "join random room";
  }
  return "?";
}
}  // namespace

// ---------------------------------------------------------------- connection

bool Network::connected() const {
  // False in offline mode even though phase_ is connected there, so link_ may be used once this
  // returns true. Joining and being in a room count as connected.
  return !offline_ && link_ && phase_ != Phase::disconnected && phase_ != Phase::connecting;
}

// True means only that the Hello went out: phase_ stays connecting until the Welcome arrives. A
// refusal offline or with a session already open changes nothing and tells no listener, while
// failing to get a link queues on_disconnected.
bool Network::connect(const ConnectSettings& settings) {
  if (offline_) {
    world_.log().warn("network: connect refused in offline mode");
    return false;
  }
  if (phase_ != Phase::disconnected) {
    world_.log().warn("network: connect refused: already connected or connecting");
    return false;
  }
  connect_settings_ = settings;
  // Stored normalized, so the factory and the Hello are given the same region.
  connect_settings_.region = net::normalize_region(settings.region);
  if (connect_settings_.region != settings.region)
    world_.log().info("network: region \"{}\" is unknown; using \"eu\"", settings.region);
  if (factory_) link_ = factory_(connect_settings_);
  if (!link_) {
    world_.log().error("network: no relay reachable for region {}", connect_settings_.region);
    queue([](NetworkListener& l) { l.on_disconnected(); });
    return false;
  }
  // The Welcome handler ignores a message that arrives in another phase.
  phase_ = Phase::connecting;
  send(net::Hello{connect_settings_.app_version, connect_settings_.region, nickname_});
  return true;
}

// In offline mode this ends any room and switches the mode off, without on_disconnected. Online,
// on_left_room is queued ahead of on_disconnected, and a call while already disconnected does
// nothing.
void Network::disconnect() {
  if (offline_) {
    if (in_room()) {
      leave_room_state();
      queue([](NetworkListener& l) { l.on_left_room(); });
    }
    offline_ = false;
    phase_ = Phase::disconnected;
    return;
  }
  if (phase_ == Phase::disconnected) return;
  if (in_room()) {
    leave_room_state();
    queue([](NetworkListener& l) { l.on_left_room(); });
  }
  if (link_) link_->close();
  link_.reset();
  // If a room was left above, leave_room_state set phase_ to connected because the link still
  // existed, so it has to be set again here.
  phase_ = Phase::disconnected;
  in_lobby_ = false;
  leave_after_join_ = false;
  room_list_.clear();
  queue([](NetworkListener& l) { l.on_disconnected(); });
}

// Same reset as disconnect, but for a link that went away by itself. Listeners are told last, so a
// callback already sees a disconnected client.
void Network::lost_link() {
  world_.log().warn("network: connection to the relay lost");
  // Read first, because leave_room_state and the phase change below make in_room() false.
  const bool was_in_room = in_room();
  if (was_in_room) leave_room_state();
  link_.reset();
  phase_ = Phase::disconnected;
  in_lobby_ = false;
  leave_after_join_ = false;
  room_list_.clear();
  if (was_in_room) notify([](NetworkListener& l) { l.on_left_room(); });
  notify([](NetworkListener& l) { l.on_disconnected(); });
}

void Network::set_offline_mode(bool on) {
  if (on == offline_) return;
  if (on) {
    // Runs while offline_ is still false, so disconnect takes its online path and closes the link.
    if (phase_ != Phase::disconnected) disconnect();
    offline_ = true;
    phase_ = Phase::connected;
  } else {
    // disconnect clears offline_ itself and leaves phase_ disconnected; going online takes a new
    // connect.
    disconnect();
  }
}

int Network::ping_ms() const { return connected() ? link_->ping_ms() : 0; }

void Network::send(const net::Message& m) {
  // Without a link the message is dropped silently and not counted as sent.
  if (!link_) return;
  ++stats_.sent;
  link_->send(net::encode(m));
}

// ---------------------------------------------------------------- lobby and rooms

bool Network::join_lobby() {
  // True means the request was sent. in_lobby_ turns true when LobbyJoined arrives, and that
  // answer is dropped if a create or join has begun by then.
  if (!connected() || in_room() || joining()) {
    world_.log().warn("network: join lobby refused: {}", connected() ? "in a room" : "not connected");
    return false;
  }
  send(net::JoinLobby{});
  return true;
}

// Online, true means the request is in flight; JoinedRoom or OpFailed ends the joining phase. A
// call during another create or join, or inside a room, only logs, whereas a missing connection
// also queues on_create_room_failed.
bool Network::create_room(const std::string& name, const RoomOptions& options) {
  if (joining() || in_room()) {
    world_.log().info("network: create room \"{}\" refused: {}", name, in_room() ? "already in a room" : "a create or join is in flight");
    return false;
  }
  // No relay answers offline, so the room exists at once, with the local client as actor 1 and
  // master. Level -1 means no room level is set.
  if (offline_) {
    phase_ = Phase::in_room;
    local_actor_ = 1;
    master_ = 1;
    room_level_ = -1;
    players_ = {{1, nickname_}};
    room_ = RoomInfo{name, false, 1, options.max_players, options.open, options.visible};
    queue([](NetworkListener& l) { l.on_joined_room(); });
    return true;
  }
  if (!connected()) {
    queue([](NetworkListener& l) { l.on_create_room_failed(net_error_not_connected, "Not connected"); });
    return false;
  }
  phase_ = Phase::joining;
  send(net::CreateRoom{name, options.max_players, options.visible, options.open});
  return true;
}

bool Network::join_room(const std::string& name) {
  if (joining() || in_room()) {
    world_.log().info("network: join room \"{}\" refused: {}", name, in_room() ? "already in a room" : "a create or join is in flight");
    return false;
  }
  // Offline mode can only create rooms; a join there fails like one without a connection.
  if (offline_ || !connected()) {
    queue([](NetworkListener& l) { l.on_join_room_failed(net_error_not_connected, "Not connected"); });
    return false;
  }
  phase_ = Phase::joining;
  send(net::JoinRoom{name});
  return true;
}

// Same flow as join_room but with its own failure callback; which room was picked is learned from
// JoinedRoom.
bool Network::join_random_room() {
  if (joining() || in_room()) {
    world_.log().info("network: join random room refused: {}", in_room() ? "already in a room" : "a create or join is in flight");
    return false;
  }
  if (offline_ || !connected()) {
    queue([](NetworkListener& l) { l.on_join_random_failed(net_error_not_connected, "Not connected"); });
    return false;
  }
  phase_ = Phase::joining;
  send(net::JoinRandom{});
  return true;
}

bool Network::leave_room() {
  // If the pending join succeeds, JoinedRoom answers with a LeaveRoom and listeners hear of
  // neither the join nor the leave; if it fails, OpFailed drops the failure notice too.
  if (joining()) {
    leave_after_join_ = true;  // answered when the join's outcome arrives
    return true;
  }
  if (!in_room()) {
    world_.log().info("network: leave room: not in a room");
    return false;
  }
  if (!offline_) send(net::LeaveRoom{});
  leave_room_state();
  queue([](NetworkListener& l) { l.on_left_room(); });
  return true;
}

// Ends the room locally; telling the relay and the listeners is left to the caller.
void Network::leave_room_state() {
  // The room's objects go with it; scene views fall back to their unowned state.
  for (auto& inst : instantiated_)
    if (SceneObject* o = inst.root.get()) world_.destroy(*o);
  instantiated_.clear();
  // Views of destroyed objects leave views_ through detach. Scene views stay, and owner 0 stands
  // for the master of whichever room comes next.
  for (auto& [id, v] : views_)
    if (v->is_scene_view()) v->owner_ = 0;
  players_.clear();
  local_actor_ = 0;
  master_ = 0;
  room_level_ = -1;
  held_.clear();
  room_ = {};
  phase_ = offline_ ? Phase::connected : (link_ ? Phase::connected : Phase::disconnected);
}

// ---------------------------------------------------------------- players

NetPlayer Network::make_player(int actor) const {
  NetPlayer p;
  p.actor = actor;
  // An actor not in players_ gets an empty nickname; outside a room local_player fills it in from
  // nickname_.
  if (auto it = players_.find(actor); it != players_.end()) p.nickname = it->second;
  p.is_local = actor == local_actor_;
  p.is_master = actor == master_;
  return p;
}

std::vector<NetPlayer> Network::players() const {
  std::vector<NetPlayer> out;
  for (auto& [actor, nick] : players_) out.push_back(make_player(actor));
  return out;
}

std::optional<NetPlayer> Network::player(int actor) const {
  if (!players_.count(actor)) return std::nullopt;
  return make_player(actor);
}

NetPlayer Network::local_player() const {
  NetPlayer p = make_player(local_actor_);
  if (!in_room()) {
    p.nickname = nickname_;
    p.is_local = true;
  }
  return p;
}

// Only asks the relay: master_ changes when MasterSwitched arrives, not on return.
bool Network::set_master_client(int actor) {
  if (!in_room() || !is_master_client() || actor == local_actor_ || !players_.count(actor)) {
    world_.log().info("network: set master client {} refused: {}", actor,
                      !in_room() ? "not in a room"
                      : !is_master_client() ? "only the master client hands the role on"
                                            : "not another player of the room");
    return false;
  }
  send(net::SetMaster{actor});
  return true;
}

// In an online room the players_ entry waits for NicknameChanged; offline it is written directly.
// A name set before connecting goes out with the Hello.
void Network::set_nickname(std::string nickname) {
  nickname_ = net::clean_nickname(nickname);
  if (offline_ && in_room()) players_[local_actor_] = nickname_;
  if (connected()) send(net::SetNickname{nickname_});
}

// ---------------------------------------------------------------- lobby and room events

void Network::handle_msg(net::Welcome&) {
  if (phase_ != Phase::connecting) return;
  phase_ = Phase::connected;
  notify([](NetworkListener& l) { l.on_connected_to_master(); });
}

void Network::handle_msg(net::LobbyJoined&) {
  if (in_room() || joining()) return;
  in_lobby_ = true;
  room_list_.clear();
  notify([](NetworkListener& l) { l.on_joined_lobby(); });
}

// The message is a change, not the whole list. With A and B known, an update that adds C and
// removes A leaves B and C in room_list_, while listeners get just the entries for C and A.
void Network::handle_msg(net::RoomList& m) {
  if (!in_lobby_) return;
  std::vector<RoomInfo> entries;
  for (auto& e : m.rooms) {
    entries.push_back(e);
    if (e.removed) room_list_.erase(e.name);
    else room_list_[e.name] = entries.back();
  }
  notify([&](NetworkListener& l) { l.on_room_list_update(entries); });
}

// Ends the joining phase for create_room as well as for both joins.
void Network::handle_msg(net::JoinedRoom& m) {
  if (!joining()) return;
  if (leave_after_join_) {
    leave_after_join_ = false;
    phase_ = Phase::connected;
    send(net::LeaveRoom{});
    return;
  }
  phase_ = Phase::in_room;
  in_lobby_ = false;
  room_list_.clear();
  room_ = m.room;
  local_actor_ = m.actor;
  master_ = m.master;
  room_level_ = m.level;
  players_.clear();
  for (auto& p : m.players) players_[p.actor] = p.nickname;
  // Counted from the player list, replacing the count that came with the room info.
  room_.player_count = static_cast<int>(players_.size());
  // Makes the first stream due at once instead of at a time left over from an earlier room.
  next_stream_time_ = world_.time();
  // A running room's events wait for the state they follow from (the master's own first).
  awaiting_state_ = settings_.hand_over_room_state && online_room() && room_level_ >= 0 && players_.size() > 1;
  state_deadline_ = world_.time() + settings_.room_state_wait;
  // Room, players and master are set by now, so listeners can query them. One may leave the room
  // in its callback, hence the second online_room() check below.
  notify([](NetworkListener& l) { l.on_joined_room(); });
  // The room's level loads before any of the room's events are let through.
  if (room_level_ >= 0 && settings_.automatically_sync_scene && online_room()) follow_level(room_level_);
}

void Network::handle_msg(net::OpFailed& m) {
  if (!joining()) return;
  // Set before listeners are told, so a callback can start another create or join without being
  // refused.
  phase_ = Phase::connected;
  if (leave_after_join_) {
    leave_after_join_ = false;
    return;
  }
  world_.log().info("network: {} failed: {} ({})", op_name(m.op), m.message, m.code);
  const int code = m.code;
  const std::string msg = m.message;
  switch (m.op) {
    case net::Op::create_room: notify([&](NetworkListener& l) { l.on_create_room_failed(code, msg); }); break;
    case net::Op::join_room: notify([&](NetworkListener& l) { l.on_join_room_failed(code, msg); }); break;
    case net::Op::join_random: notify([&](NetworkListener& l) { l.on_join_random_failed(code, msg); }); break;
  }
}

void Network::handle_msg(net::PlayerEntered& m) {
  // An actor already listed gets no second state hand-over and causes no second notice.
  if (!online_room() || players_.count(m.player.actor)) return;
  players_[m.player.actor] = m.player.nickname;
  room_.player_count = static_cast<int>(players_.size());
  const NetPlayer p = make_player(m.player.actor);
  // Taken before anything later is read: the joiner gets every event after its entry live.
  if (settings_.hand_over_room_state && is_master_client()) send_room_state(p.actor);
  notify([&](NetworkListener& l) { l.on_player_entered(p); });
}

void Network::handle_msg(net::PlayerLeft& m) {
  if (!online_room() || !players_.count(m.actor)) return;
  // Built before the erase, which would lose the nickname.
  const NetPlayer p = make_player(m.actor);
  players_.erase(m.actor);
  room_.player_count = static_cast<int>(players_.size());
  notify([&](NetworkListener& l) { l.on_player_left(p); });
  if (!online_room()) return;  // a listener left the room meanwhile
  // The leaver's objects go everywhere; destroy hooks run at the end of this frame.
  for (auto it = instantiated_.begin(); it != instantiated_.end();) {
    if (it->creator != m.actor) { ++it; continue; }
    if (SceneObject* o = it->root.get()) world_.destroy(*o);
    it = instantiated_.erase(it);
  }
  // Say actor 3 leaves while owning a scene view and a view it took over from actor 2: the first
  // falls to 0, the master, and the second returns to its creator, 2.
  for (auto& [id, v] : views_)
    if (v->owner_ == m.actor) v->owner_ = v->is_scene_view() ? 0 : v->creator_;
}

void Network::handle_msg(net::MasterSwitched& m) {
  if (!online_room() || !players_.count(m.actor) || m.actor == master_) return;
  master_ = m.actor;
  // With owner 2 stored and 2 now master, the view would stay with 2 after the next switch; as 0
  // it follows the role.
  for (auto& [id, v] : views_)
    if (v->is_scene_view() && v->owner_ == master_) v->owner_ = 0;
  const NetPlayer p = make_player(m.actor);
  notify([&](NetworkListener& l) { l.on_master_switched(p); });
}

void Network::handle_msg(net::NicknameChanged& m) {
  if (!online_room()) return;
  // Looked up with find, so a rename for an actor not in the room adds no player.
  if (auto it = players_.find(m.player.actor); it != players_.end()) it->second = m.player.nickname;
}

}  // namespace wy
