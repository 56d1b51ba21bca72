/*
 * Keeps lobbies and rooms for many clients and forwards what their members send. Relay passes
 * everything to Impl: received() applies the rate cap, decodes the bytes, insists on a Hello first
 * and dispatches by message type to an on() overload. Lobby and room operations answer the sender,
 * while most in-room events go through room_event(). Each room's event cache and ownership maps
 * are what join() replays to a newcomer, and leave() and the Destroy handler prune them.
 * connected() must come before received(), set_time() must be advanced for the rate windows to
 * move, and calls must not overlap because nothing here locks.
 */
#include "platform/net/relay.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/net/messages.h"
#include "platform/net/net_types.h"

namespace wy::net {

std::string cap_utf8(std::string s, size_t max_chars) {
  // Counts the bytes that start a character, that is, those not of the form 10xxxxxx, and cuts at
  // the start of the first one too many. With a cap of 2, "aéb" is the bytes 61 C3 A9 62: at index
  // 3 the count is already 2, so the string is resized to 3 bytes, "aé".
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
      if (chars == max_chars) {
        s.resize(i);
        break;
      }
      ++chars;
    }
  }
  return s;
}

std::string normalize_region(const std::string& region) {
  if (region == "eu" || region == "ru" || region == "us" || region == "asia") return region;
  return "eu";
}

namespace {

// Ownership record of one view of a network-instantiated object. The creator never changes and
// decides who may destroy the object; the owner may move and decides who may stream and call.
struct InstView {
  int creator = 0;
  int owner = 0;
  bool takeover = false;
  int root = 0;  // first view of its instantiation
};

// One event kept for later joiners, as the encoded packet already stamped with its sender. The
// actor is kept beside it so that leave() can drop the events of a player who goes.
struct Cached {
  int actor;
  int root_view;  // for instantiations: their first view; 0 otherwise
  std::vector<int> views;  // views the event touches, for dropping with a destroy
  Packet packet;
  int slot = 0;  // a buffered call's cache slot; 0 for none
};

struct Member {
  int actor;
  ConnId conn;
};

// State of one room. Actor numbers start at 1 and are not reused, so 0 can stand for "nobody" in
// master and in broadcast exclusions. The level stays -1 until a master records one.
struct Room {
  uint64_t seq = 0;
  std::string partition, name;
  int max_players = 4;
  bool visible = true, open = true;
  int next_actor = 1;
  int master = 0;
  int level = -1;
  // join() appends with a growing number, which keeps this sorted without a sort; leave() relies
  // on it when it takes the front as the next master.
  std::vector<Member> members;  // ascending actor numbers
  std::vector<Cached> cache;
  std::map<int, InstView> inst;
  std::map<int, int> scene_owner;  // scene views whose owner is not the master
};

// State of one connection. The partition is set by Hello and does not change afterwards; room and
// actor are both 0 outside a room, which works because room sequence numbers and actor numbers
// start at 1.
struct Client {
  bool hello = false;
  std::string partition;
  std::string nickname;
  bool in_lobby = false;
  uint64_t room = 0;
  int actor = 0;
  double window_start = 0;
  int window_count = 0;
  double voice_window_start = 0;
  int voice_count = 0;
};

}  // namespace

struct Relay::Impl {
  RelayOutput& out;
  RelaySettings settings;
  Log log{"relay"};
  RelayStats stats;
  double now = 0;
  uint64_t next_room_seq = 1;
  std::map<ConnId, Client> clients;
  // Keyed by sequence number, so iteration runs from the oldest room. Map nodes do not move, so a
  // Room reference stays valid while other rooms are added or erased.
  std::map<uint64_t, Room> rooms;  // creation order
  std::map<std::string, uint64_t> room_by_key;
  std::map<std::string, std::set<ConnId>> lobbies;

  Impl(RelayOutput& o, RelaySettings s) : out(o), settings(std::move(s)) {}

  // Room names are unique per partition only: the same name under another version or region makes
  // a different key.
  static std::string key(const std::string& partition, const std::string& name) {
    return partition + '\n' + name;
  }

  void send(ConnId to, const Packet& p) {
    ++stats.delivered;
    out.deliver(to, p);
  }
  void send(ConnId to, const Message& m) { send(to, std::make_shared<const Bytes>(encode(m))); }

  Room* room_of(const Client& c) {
    auto it = rooms.find(c.room);
    return it == rooms.end() ? nullptr : &it->second;
  }

  // Counts and logs a refusal without telling the client, unlike fail(), which sends OpFailed and
  // leaves the rejected count alone. The result is always false.
  bool reject(ConnId who, const char* what, const std::string& detail = {}) {
    ++stats.rejected;
    log.warn("client {}: {} refused{}{}", who, what, detail.empty() ? "" : ": ", detail);
    return false;
  }

  RoomInfo entry(const Room& r, bool removed = false) const {
    return RoomInfo{r.name, removed, static_cast<int>(r.members.size()), r.max_players, r.open,
                     r.visible};
  }

  // Encodes the single-entry update once and shares the packet among all lobby members of the
  // room's partition.
  void notify_lobby(const Room& r, bool removed = false) {
    if (!r.visible) return;  // unlisted rooms never appear
    auto it = lobbies.find(r.partition);
    if (it == lobbies.end() || it->second.empty()) return;
    Packet p = std::make_shared<const Bytes>(encode(RoomList{{entry(r, removed)}}));
    for (ConnId c : it->second) send(c, p);
  }

  void leave_lobby(ConnId id, Client& c) {
    if (!c.in_lobby) return;
    c.in_lobby = false;
    lobbies[c.partition].erase(id);
  }

  void fail(ConnId to, Op op, int code, std::string message) {
    send(to, OpFailed{op, code, std::move(message)});
  }

  // Actor numbers start at 1, so an except_actor of 0 reaches every member.
  void broadcast(const Room& r, const Packet& p, int except_actor) {
    for (const Member& m : r.members)
      if (m.actor != except_actor) send(m.conn, p);
  }

  // Ids below kViewsPerActor are scene views, owned by the master unless scene_owner says
  // otherwise. An unknown instantiated view gives 0, which matches no actor, so ownership checks
  // against it fail.
  int owner_of(const Room& r, int view) const {
    if (view >= kViewsPerActor) {
      auto it = r.inst.find(view);
      return it == r.inst.end() ? 0 : it->second.owner;
    }
    auto it = r.scene_owner.find(view);
    return it == r.scene_owner.end() ? r.master : it->second;
  }

  bool is_member(const Room& r, int actor) const {
    return std::any_of(r.members.begin(), r.members.end(),
                       [&](const Member& m) { return m.actor == actor; });
  }

  // ---------------------------------------------------------------- rooms

  void join(ConnId id, Client& c, Room& r) {
    // Leaving the lobby comes first, so the notify_lobby() at the end does not reach the client
    // that is now in the room.
    leave_lobby(id, c);
    c.room = r.seq;
    c.actor = r.next_actor++;
    r.members.push_back({c.actor, id});
    // Only the first member of a new room finds no master; leave() picks the later ones.
    if (r.master == 0) r.master = c.actor;
    JoinedRoom j{entry(r), c.actor, r.master, r.level, {}};
    // The newcomer is already in members, so the list it receives includes itself.
    for (const Member& m : r.members) j.players.push_back({m.actor, clients[m.conn].nickname});
    send(id, j);
    broadcast(r, std::make_shared<const Bytes>(encode(PlayerEntered{{c.actor, c.nickname}})), c.actor);
    // Replayed in send order, after JoinedRoom and before the ownership table, because the table
    // names views that the cached instantiations introduce.
    for (const Cached& e : r.cache) send(id, e.packet);
    OwnershipTable table;
    for (auto& [view, owner] : r.scene_owner) table.views.push_back({view, owner});
    // A cached instantiation still carries its creator as sender. If actor 2 created a view and
    // actor 3 took it over, the newcomer needs the entry {view, 3} to learn the present owner.
    for (auto& [view, v] : r.inst)
      if (v.owner != v.creator) table.views.push_back({view, v.owner});
    if (!table.views.empty()) send(id, table);
    notify_lobby(r);
  }

  // Takes the client out of its room and undoes what depended on it. The actor number is copied
  // first because the client's fields are cleared before the room is updated. tell_leaver is false
  // when the connection itself is going away.
  void leave(ConnId id, Client& c, bool tell_leaver) {
    Room* r = room_of(c);
    const int actor = c.actor;
    c.room = 0;
    c.actor = 0;
    if (tell_leaver) send(id, LeftRoom{});
    if (!r) return;
    std::erase_if(r->members, [&](const Member& m) { return m.actor == actor; });
    std::erase_if(r->cache, [&](const Cached& e) { return e.actor == actor; });
    // Views the leaver created go, even if someone else owns them by now. Views it had only taken
    // over return to their creator, who must still be a member, since a creator's views go when it
    // leaves. No separate ownership message is sent for this.
    for (auto it = r->inst.begin(); it != r->inst.end();) {
      if (it->second.creator == actor) {
        it = r->inst.erase(it);
        continue;
      }
      if (it->second.owner == actor) it->second.owner = it->second.creator;
      ++it;
    }
    // Without an entry, a scene view follows the master again.
    std::erase_if(r->scene_owner, [&](const auto& kv) { return kv.second == actor; });
    // The removal notice and the key both read the room, so erasing it comes last.
    if (r->members.empty()) {
      notify_lobby(*r, true);
      room_by_key.erase(key(r->partition, r->name));
      rooms.erase(r->seq);
      return;
    }
    // The leaver is no longer in members, so nobody needs excluding. PlayerLeft goes out before
    // MasterSwitched.
    broadcast(*r, std::make_shared<const Bytes>(encode(PlayerLeft{actor})), 0);
    if (r->master == actor) {
      r->master = r->members.front().actor;  // lowest remaining actor number
      broadcast(*r, std::make_shared<const Bytes>(encode(MasterSwitched{r->master})), 0);
    }
    notify_lobby(*r);
  }

  // ---------------------------------------------------------------- handlers

  void on(ConnId id, Client& c, const Hello& m) {
    // A second hello is refused because lobby membership and room lookup are filed under the
    // partition fixed here.
    if (c.hello) return (void)reject(id, "second hello");
    c.hello = true;
    c.partition = m.app_version + '\n' + normalize_region(m.region);
    c.nickname = clean_nickname(m.nickname, settings.max_nickname);
    send(id, Welcome{});
  }

  // Asking again while in the lobby is harmless: the membership is kept once and the full list is
  // sent anew. Closed rooms are listed too, with their open flag; invisible ones are not.
  void on(ConnId id, Client& c, const JoinLobby&) {
    if (c.room) return (void)reject(id, "lobby join", "inside a room");
    if (!c.in_lobby) {
      c.in_lobby = true;
      lobbies[c.partition].insert(id);
    }
    send(id, LobbyJoined{});
    RoomList list;
    for (auto& [seq, r] : rooms)
      if (r.partition == c.partition && r.visible) list.rooms.push_back(entry(r));
    send(id, list);
  }

  // Checks everything before storing anything, so a failed request leaves no room behind. The
  // creator then enters through the same join() as everyone else.
  void on(ConnId id, Client& c, const CreateRoom& m) {
    if (c.room) return fail(id, Op::create_room, net_error_invalid, "Already in a room");
    std::string name = m.name;
    if (name.size() > settings.max_room_name)
      return fail(id, Op::create_room, net_error_invalid, "Room name too long");
    if (name.empty()) {
      // Generated names draw on the same counter as sequence numbers. On a fresh relay, an unnamed
      // room becomes "room-1" and then gets sequence number 2. The loop skips names a client has
      // already chosen.
      do name = "room-" + std::to_string(next_room_seq++);
      while (room_by_key.count(key(c.partition, name)));
    }
    if (room_by_key.count(key(c.partition, name)))
      return fail(id, Op::create_room, net_error_name_taken, "Room name already taken");
    if (settings.max_rooms > 0 && rooms.size() >= settings.max_rooms)
      return fail(id, Op::create_room, net_error_server_full, "Too many rooms on this relay");
    Room r;
    r.seq = next_room_seq++;
    r.partition = c.partition;
    r.name = name;
    // Zero, negative or excessive requests get the relay's maximum. With a maximum of 4, asking
    // for 0 or 10 gives 4, and asking for 2 gives 2.
    r.max_players = m.max_players <= 0 || m.max_players > settings.max_players ? settings.max_players
                                                                               : m.max_players;
    r.visible = m.visible;
    r.open = m.open;
    room_by_key[key(r.partition, r.name)] = r.seq;
    Room& stored = rooms.emplace(r.seq, std::move(r)).first->second;
    join(id, c, stored);
  }

  // Sends the failure itself, so a caller that gets false must just stop. fail() returns void; the
  // comma expression supplies the false.
  bool check_joinable(ConnId id, Op op, const Room& r) {
    if (!r.open) return fail(id, op, net_error_closed, "Room is closed"), false;
    if (static_cast<int>(r.members.size()) >= r.max_players)
      return fail(id, op, net_error_full, "Room is full"), false;
    return true;
  }

  // Finds a room by exact name within the client's partition. Visibility is not checked, so an
  // unlisted room can be joined by a client that knows its name.
  void on(ConnId id, Client& c, const JoinRoom& m) {
    if (c.room) return fail(id, Op::join_room, net_error_invalid, "Already in a room");
    auto it = room_by_key.find(key(c.partition, m.name));
    if (it == room_by_key.end()) return fail(id, Op::join_room, net_error_not_found, "Room not found");
    Room& r = rooms.at(it->second);
    if (check_joinable(id, Op::join_room, r)) join(id, c, r);
  }

  // Takes the oldest room that fits, so earlier rooms fill up before later ones.
  void on(ConnId id, Client& c, const JoinRandom&) {
    if (c.room) return fail(id, Op::join_random, net_error_invalid, "Already in a room");
    for (auto& [seq, r] : rooms)
      if (r.partition == c.partition && r.visible && r.open &&
          static_cast<int>(r.members.size()) < r.max_players)
        return join(id, c, r);
    fail(id, Op::join_random, net_error_no_match, "No open room found");
  }

  void on(ConnId id, Client& c, const LeaveRoom&) {
    if (!c.room) return (void)reject(id, "leave", "not in a room");
    leave(id, c, true);
  }

  void on(ConnId, Client& c, const SetNickname& m) {
    c.nickname = clean_nickname(m.nickname, settings.max_nickname);
    // The sender is included, so it also learns the name as cleaned.
    if (Room* r = room_of(c))
      broadcast(*r, std::make_shared<const Bytes>(encode(NicknameChanged{{c.actor, c.nickname}})), 0);
  }

  void on(ConnId id, Client& c, const SetMaster& m) {
    Room* r = room_of(c);
    if (!r) return (void)reject(id, "set master", "not in a room");
    if (r->master != c.actor) return (void)reject(id, "set master", "sender is not the master");
    if (m.actor == c.actor || !is_member(*r, m.actor))
      return (void)reject(id, "set master", "target " + std::to_string(m.actor) + " is not another player");
    // Scene views without an entry in scene_owner change hands with this assignment alone.
    r->master = m.actor;
    broadcast(*r, std::make_shared<const Bytes>(encode(MasterSwitched{r->master})), 0);
  }

  // ---------------------------------------------------------------- room events

  // The one path of a room event: the sender must be in a room and pass the event's own
  // check (an empty answer); the event is then stamped with the sender's actor, encoded once,
  // recorded in the room by `apply` and forwarded to every other member.
  template <class M, class Check, class Apply>
  void room_event(ConnId id, Client& c, M& m, const char* what, Check check, Apply apply) {
    Room* r = room_of(c);
    if (!r) return (void)reject(id, what, "not in a room");
    if (std::string why = check(*r); !why.empty()) return (void)reject(id, what, why);
    // Stamping comes before encoding, so the cached copy and the forwarded one both carry the real
    // sender, whatever the client wrote there.
    m.sender = c.actor;
    Packet p = std::make_shared<const Bytes>(encode(m));
    apply(*r, p);
    broadcast(*r, p, c.actor);
  }
  // For events that are forwarded but leave nothing for later joiners.
  static void record_nothing(Room&, const Packet&) {}

  void on(ConnId id, Client& c, SetLevel m) {
    auto check = [&](const Room& r) -> std::string {
      if (r.master != c.actor) return "sender is not the master";
      return m.level < 0 ? "bad level" : "";
    };
    // Only the number is kept; a later joiner receives it inside JoinedRoom rather than from the
    // cache.
    room_event(id, c, m, "level record", check, [&](Room& r, const Packet&) { r.level = m.level; });
  }

  // Any member may call on a scene view, but a call on an instantiated view must come from its
  // current owner. Only buffered calls are kept for later joiners.
  void on(ConnId id, Client& c, Rpc m) {
    auto check = [&](const Room& r) -> std::string {
      if (m.view <= 0) return "bad view id";
      if (m.view >= kViewsPerActor && owner_of(r, m.view) != c.actor)
        return "\"" + m.method + "\" on view " + std::to_string(m.view) + " from a client that does not own it";
      return "";
    };
    room_event(id, c, m, "call", check, [&](Room& r, const Packet& p) {
      if (!m.buffered) return;
      // One event per view and slot: the newest replaces the older, at the end (send order).
      if (m.slot != 0)
        std::erase_if(r.cache, [&](const Cached& e) { return e.slot == m.slot && e.views == std::vector<int>{m.view}; });
      r.cache.push_back({c.actor, 0, {m.view}, p, m.slot});
    });
  }

  void on(ConnId id, Client& c, Instantiate m) {
    auto check = [&](const Room& r) -> std::string {
      // An actor may allocate only ids in its own block, excluding the block's first. If
      // kViewsPerActor were 1000, actor 3 could use 3001 to 3999. The test against inst refuses
      // ids still in use.
      for (const ViewEntry& v : m.views)
        if (v.view / kViewsPerActor != c.actor || v.view % kViewsPerActor == 0 || r.inst.count(v.view))
          return "view id " + std::to_string(v.view) + " is not the sender's to allocate";
      return "";
    };
    room_event(id, c, m, "instantiate", check, [&](Room& r, const Packet& p) {
      const int root = m.views.empty() ? 0 : m.views.front().view;
      std::vector<int> ids;
      for (const ViewEntry& v : m.views) {
        // In an Instantiate, a nonzero owner field in a view entry marks that view as open to
        // takeover; the owner itself starts as the sender.
        r.inst[v.view] = InstView{c.actor, c.actor, v.owner != 0, root};
        ids.push_back(v.view);
      }
      r.cache.push_back({c.actor, root, std::move(ids), p});
    });
  }

  void on(ConnId id, Client& c, Stream m) {
    auto check = [&](const Room& r) -> std::string {
      if (m.view > 0 && owner_of(r, m.view) == c.actor) return "";
      return "view " + std::to_string(m.view) + " is not the sender's";
    };
    room_event(id, c, m, "stream", check, record_nothing);
  }

  void on(ConnId id, Client& c, VoiceFrame m) {
    auto check = [&](const Room&) -> std::string {
      if (m.data.size() > settings.max_voice_frame) return std::to_string(m.data.size()) + " bytes";
      // The window starts at the first frame that arrives a second or more after the previous
      // start. Refused frames count too, but oversized ones were turned away above. With a cap of
      // 60, the 61st frame in a window is refused.
      if (now - c.voice_window_start >= 1.0) {
        c.voice_window_start = now;
        c.voice_count = 0;
      }
      if (++c.voice_count > settings.max_voice_frames_per_second)
        return "over " + std::to_string(settings.max_voice_frames_per_second) + " a second";
      return "";
    };
    room_event(id, c, m, "voice frame", check, record_nothing);
  }

  void on(ConnId id, Client& c, OwnershipChange m) {
    auto check = [&](const Room& r) -> std::string {
      if (m.view <= 0 || !is_member(r, m.owner)) return "bad view or owner";
      if (m.view < kViewsPerActor) return "";
      auto it = r.inst.find(m.view);
      if (it == r.inst.end()) return "unknown view";
      const InstView& v = it->second;
      // The owner may give the view to any member; others may only claim a takeover view for
      // themselves. If actor 2 owns one, actor 3 may name 3 as the new owner but not 4.
      if (v.owner != c.actor && !(v.takeover && m.owner == c.actor))
        return "view " + std::to_string(m.view) + " is not the sender's to give";
      return "";
    };
    room_event(id, c, m, "ownership change", check, [&](Room& r, const Packet&) {
      if (m.view >= kViewsPerActor) r.inst.at(m.view).owner = m.owner;
      else if (m.owner == r.master) r.scene_owner.erase(m.view);
      else r.scene_owner[m.view] = m.owner;
    });
  }

  // Not a broadcast: the request goes to the view's owner alone, and one with nobody to ask
  // is dropped quietly.
  void on(ConnId id, Client& c, OwnershipRequest m) {
    Room* r = room_of(c);
    if (!r) return (void)reject(id, "ownership request", "not in a room");
    if (m.view <= 0) return (void)reject(id, "ownership request", "bad view id");
    const int owner = owner_of(*r, m.view);
    // Unknown views have owner 0, and an owner asking for its own view needs no answer.
    if (owner == 0 || owner == c.actor) return;
    m.sender = c.actor;
    for (const Member& mem : r->members)
      if (mem.actor == owner) send(mem.conn, std::make_shared<const Bytes>(encode(m)));
  }

  // Only the creator may destroy an object, even after its views have been taken over, and it must
  // name the object's first view.
  void on(ConnId id, Client& c, Destroy m) {
    auto check = [&](const Room& r) -> std::string {
      auto it = r.inst.find(m.view);
      if (it != r.inst.end() && it->second.root == m.view && it->second.creator == c.actor) return "";
      return "view " + std::to_string(m.view) + " is not the root of the sender's object";
    };
    room_event(id, c, m, "destroy", check, [&](Room& r, const Packet&) {
      // The view ids are collected before anything is erased, because the cache is matched against
      // them. That drops the instantiation and also buffered calls on any of its views, so later
      // joiners get neither.
      std::set<int> views;
      for (auto& [v, info] : r.inst)
        if (info.root == m.view) views.insert(v);
      std::erase_if(r.inst, [&](const auto& kv) { return views.count(kv.first) > 0; });
      std::erase_if(r.cache, [&](const Cached& e) {
        return std::any_of(e.views.begin(), e.views.end(), [&](int v) { return views.count(v) > 0; });
      });
    });
  }

  // The master hands its scene state to one member that joined; nobody else hears it.
  void on(ConnId id, Client& c, RoomState m) {
    Room* r = room_of(c);
    if (!r) return (void)reject(id, "room state", "not in a room");
    if (r->master != c.actor) return (void)reject(id, "room state", "sender is not the master");
    if (m.target == c.actor || !is_member(*r, m.target)) return (void)reject(id, "room state", "bad target");
    m.sender = c.actor;
    Packet p = std::make_shared<const Bytes>(encode(m));
    for (const Member& member : r->members)
      if (member.actor == m.target) send(member.conn, p);
  }

  // Catches message types with no handler above, such as those the relay itself sends. Overload
  // resolution prefers a non-template on() for an equal match, so adding a handler is enough to
  // take a type out of here.
  template <class T> void on(ConnId id, Client&, const T&) {
    reject(id, message_name(Message(T{})), "not a client message");
  }

  // Every message counts, including ones that later fail to decode. With a cap of 1000, the 1001st
  // within one window returns true, and the caller then disconnects the client.
  bool over_rate(ConnId id, Client& c) {
    if (settings.max_messages_per_second <= 0) return false;
    if (now - c.window_start >= 1.0) {
      c.window_start = now;
      c.window_count = 0;
    }
    if (++c.window_count <= settings.max_messages_per_second) return false;
    log.warn("client {}: over {} messages a second; disconnected", id, settings.max_messages_per_second);
    return true;
  }
};

Relay::Relay(RelayOutput& out, RelaySettings settings)
    : impl_(std::make_unique<Impl>(out, std::move(settings))) {}
Relay::~Relay() = default;

void Relay::connected(ConnId who) { impl_->clients[who] = Client{}; }

void Relay::received(ConnId from, std::span<const uint8_t> bytes) {
  Impl& s = *impl_;
  auto it = s.clients.find(from);
  if (it == s.clients.end()) return;
  Client& c = it->second;
  ++s.stats.received;
  if (s.over_rate(from, c)) {
    ++s.stats.rejected;
    // Cleans up the room and lobby before the output drops the connection. This erases the client
    // entry, so c is dangling from here on and the function must return.
    disconnected(from);
    s.out.drop(from);
    return;
  }
  Decoded d = decode(bytes, s.settings.limits);
  if (!d.message) return (void)s.reject(from, "message", d.error);
  if (!c.hello && !std::holds_alternative<Hello>(*d.message))
    return (void)s.reject(from, message_name(*d.message), "before hello");
  std::visit([&](auto& m) { s.on(from, c, std::move(m)); }, *d.message);
}

// Does nothing for an unknown id, so a repeated call is harmless. The entry is erased last because
// leave() still works on it.
void Relay::disconnected(ConnId who) {
  Impl& s = *impl_;
  auto it = s.clients.find(who);
  if (it == s.clients.end()) return;
  s.leave_lobby(who, it->second);
  if (it->second.room) s.leave(who, it->second, false);
  s.clients.erase(it);
}

void Relay::set_time(double seconds) { impl_->now = seconds; }
Log& Relay::log() { return impl_->log; }
const RelayStats& Relay::stats() const { return impl_->stats; }
size_t Relay::room_count() const { return impl_->rooms.size(); }
const RelaySettings& Relay::settings() const { return impl_->settings; }

}  // namespace wy::net
