#include "platform/net/network.h"

#include <algorithm>
#include <cmath>

#include "platform/core/resources.h"
#include "platform/net/relay.h"
#include "platform/scene/scene_manager.h"

namespace wy {

namespace {
RoomInfo to_info(const net::RoomEntry& e) {
  return RoomInfo{e.name, e.removed, e.player_count, e.max_players, e.open, e.visible};
}
const char* op_name(net::Op op) {
  switch (op) {
    case net::Op::create_room: return "create room";
    case net::Op::join_room: return "join room";
    case net::Op::join_random: return "join random room";
  }
  return "?";
}
}  // namespace

Network::Network(World& world) : world_(world) {}

Network::~Network() {
  if (link_) link_->close();
}

// ---------------------------------------------------------------- notices

void Network::notify(const Notice& n) {
  // Snapshot: a listener may enable, disable or destroy others while it runs.
  std::vector<Ref<Component>> targets;
  for (Component* c : world_.find_components<Component>(false))
    if (dynamic_cast<NetworkListener*>(c)) targets.emplace_back(c);
  for (auto& ref : targets) {
    Component* c = ref.get();
    if (!c || !c->is_active_and_enabled()) continue;
    auto* l = dynamic_cast<NetworkListener*>(c);
    world_.guard(c, "network notice", [&] { n(*l); });
  }
}

void Network::queue(Notice n) { queued_.push_back(std::move(n)); }

// ---------------------------------------------------------------- connection

bool Network::connected() const {
  return !offline_ && link_ && phase_ != Phase::disconnected && phase_ != Phase::connecting;
}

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
  connect_settings_.region = net::normalize_region(settings.region);
  if (connect_settings_.region != settings.region)
    world_.log().info("network: region \"{}\" is unknown; using \"eu\"", settings.region);
  if (factory_) link_ = factory_(connect_settings_);
  if (!link_) {
    world_.log().error("network: no relay reachable for region {}", connect_settings_.region);
    queue([](NetworkListener& l) { l.on_disconnected(); });
    return false;
  }
  phase_ = Phase::connecting;
  send(net::Hello{connect_settings_.app_version, connect_settings_.region, nickname_});
  return true;
}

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
  phase_ = Phase::disconnected;
  in_lobby_ = false;
  leave_after_join_ = false;
  room_list_.clear();
  queue([](NetworkListener& l) { l.on_disconnected(); });
}

void Network::lost_link() {
  world_.log().warn("network: connection to the relay lost");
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
    if (phase_ != Phase::disconnected) disconnect();
    offline_ = true;
    phase_ = Phase::connected;
  } else {
    disconnect();
  }
}

int Network::ping_ms() const { return connected() ? link_->ping_ms() : 0; }

void Network::send(const net::Message& m) {
  if (!link_) return;
  ++stats_.sent;
  link_->send(net::encode(m));
}

// ---------------------------------------------------------------- lobby and rooms

bool Network::join_lobby() {
  if (!connected() || in_room() || joining()) {
    world_.log().warn("network: join lobby refused: {}", connected() ? "in a room" : "not connected");
    return false;
  }
  send(net::JoinLobby{});
  return true;
}

bool Network::create_room(const std::string& name, const RoomOptions& options) {
  if (joining() || in_room()) {
    world_.log().info("network: create room \"{}\" refused: {}", name, in_room() ? "already in a room" : "a create or join is in flight");
    return false;
  }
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
  if (offline_ || !connected()) {
    queue([](NetworkListener& l) { l.on_join_room_failed(net_error_not_connected, "Not connected"); });
    return false;
  }
  phase_ = Phase::joining;
  send(net::JoinRoom{name});
  return true;
}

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

void Network::leave_room_state() {
  // The room's objects go with it; scene views fall back to their unowned state.
  for (auto& inst : instantiated_)
    if (SceneObject* o = inst.root.get()) world_.destroy(*o);
  instantiated_.clear();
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

void Network::set_nickname(std::string nickname) {
  nickname_ = std::move(nickname);
  if (offline_ && in_room()) players_[local_actor_] = nickname_;
  if (connected()) send(net::SetNickname{nickname_});
}

// ---------------------------------------------------------------- views

void Network::attach(NetworkView& v) {
  if (v.ownership != "fixed" && v.ownership != "takeover" && v.ownership != "request")
    world_.log().warn("network view at {}: unknown ownership \"{}\"; using fixed", v.object().path(), v.ownership);
  int id = 0;
  if (pending_) {
    Pending& p = *pending_;
    if (p.allocate) {
      id = allocate_view_id();
    } else if (p.assigned.size() < p.ids.size()) {
      id = p.ids[p.assigned.size()];
    } else {
      world_.log().warn("network view at {}: the instantiation carries no id for it", v.object().path());
      p.assigned.push_back({0, 0});
      return;
    }
    p.assigned.push_back({id, v.ownership_option() == Ownership::takeover ? 1 : 0});
    v.creator_ = p.owner;
    v.owner_ = p.owner;
  } else {
    id = v.view_id;
    if (id == 0) return;  // a template's or a local object's view: not networked
    if (id < 0 || id >= kViewsPerActor) {
      world_.log().warn("network view at {}: scene view id {} out of range 1..{}", v.object().path(), id, kViewsPerActor - 1);
      return;
    }
  }
  auto [it, fresh] = views_.emplace(id, &v);
  if (!fresh) {
    world_.log().warn("network view at {}: view id {} is already used by {}", v.object().path(), id, it->second->object().path());
    return;
  }
  v.id_ = id;
  v.view_id = id;
  v.registered_ = true;
}

void Network::detach(NetworkView& v) {
  if (!v.registered_) return;
  auto it = views_.find(v.id_);
  if (it != views_.end() && it->second == &v) views_.erase(it);
  v.registered_ = false;
}

int Network::allocate_view_id() {
  const int base = std::max(local_actor_, 1) * kViewsPerActor;
  for (int tries = 0; tries < kViewsPerActor; ++tries) {
    int n = next_view_n_;
    next_view_n_ = next_view_n_ % (kViewsPerActor - 1) + 1;
    if (!views_.count(base + n)) return base + n;
  }
  return 0;
}

NetworkView* Network::find_view(int view_id) const {
  auto it = views_.find(view_id);
  return it == views_.end() ? nullptr : it->second;
}

int Network::owner_of(const NetworkView& v) const {
  if (offline_) return in_room() ? local_actor_ : 0;
  if (!in_room() || !v.registered_) return 0;
  return v.owner_ ? v.owner_ : master_;
}

bool Network::is_mine(const NetworkView& v) const {
  if (offline_) return true;
  return in_room() && v.registered_ && owner_of(v) == local_actor_;
}

void Network::set_owner(NetworkView& v, int actor) {
  // A scene view given to the master follows the master role, as the relay keeps it.
  v.owner_ = v.is_scene_view() && actor == master_ ? 0 : actor;
}

void Network::request_ownership(NetworkView& v) {
  if (!v.registered_ || is_mine(v) || !online_room()) return;
  switch (v.ownership_option()) {
    case Ownership::fixed:
      world_.log().info("network view {}: ownership is fixed", v.id_);
      return;
    case Ownership::takeover:
      set_owner(v, local_actor_);
      send(net::OwnershipChange{0, v.id_, local_actor_});
      return;
    case Ownership::request:
      send(net::OwnershipRequest{0, v.id_});
      return;
  }
}

bool Network::transfer_ownership(NetworkView& v, int actor) {
  if (!v.registered_ || !online_room() || !players_.count(actor)) return false;
  if (!is_mine(v) && !v.is_scene_view()) {
    world_.log().warn("network view {}: only its owner hands it on", v.id_);
    return false;
  }
  if (owner_of(v) == actor) return true;
  set_owner(v, actor);
  send(net::OwnershipChange{0, v.id_, actor});
  return true;
}

// ---------------------------------------------------------------- remote calls

bool Network::check_receiver(SceneObject& obj, std::string_view method, const Arg& arg) const {
  bool named = false;
  for (const auto& c : obj.components()) {
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    if (!m || !m->receiver) continue;
    named = true;
    if (m->arg == kind_of(arg)) return true;
  }
  world_.log().warn("network: {} \"{}\" on {} ({})", named ? "wrong argument for call" : "no receiver for call",
                    method, obj.path(), named ? std::string("given ") + to_string(kind_of(arg)) : "dropped");
  return false;
}

void Network::run_receivers(NetworkView& view, std::string_view method, const Arg& arg, int sender) {
  SceneObject& obj = view.object();
  std::vector<Component*> comps;
  for (const auto& c : obj.components()) comps.push_back(c.get());
  const int outer = rpc_sender_;
  rpc_sender_ = sender;
  for (Component* c : comps) {
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    if (!m || !m->receiver || m->arg != kind_of(arg)) continue;
    world_.guard(c, m->name.c_str(), [&] { m->call(*c, arg); });
  }
  rpc_sender_ = outer;
}

bool Network::rpc(NetworkView& view, std::string_view method, RpcTarget target, const Arg& arg) {
  if (!view.registered_) {
    world_.log().warn("network: call \"{}\" on {}: the view is not networked", method, view.object().path());
    return false;
  }
  if (!check_receiver(view.object(), method, arg)) return false;
  // Sent before it runs here, so calls that its receivers send follow it on the wire too.
  if (online_room())
    send(net::Rpc{0, current_level(), view.id_, std::string(method), arg, target == RpcTarget::all_buffered});
  else if (!offline_)
    world_.log().info("network: call \"{}\" outside a room runs here only", method);
  run_receivers(view, method, arg, offline_ || in_room() ? local_actor_ : 0);
  return true;
}

// ---------------------------------------------------------------- instantiate

SceneObject* Network::spawn(std::string_view resource, Vec3 pos, Quat rot, Pending& p) {
  Pending* outer = pending_;
  pending_ = &p;
  SceneObject* obj = world_.get<Resources>().instantiate(resource, pos, rot);
  pending_ = outer;
  if (obj) instantiated_.push_back({Ref<SceneObject>(obj), p.owner, p.assigned.empty() ? 0 : p.assigned.front().view});
  return obj;
}

SceneObject* Network::instantiate(std::string_view resource, Vec3 position, Quat rotation) {
  if (!in_room()) {
    world_.log().warn("network: instantiate \"{}\" outside a room", resource);
    return nullptr;
  }
  if (!world_.get<Resources>().has(resource)) {
    world_.log().warn("network: instantiate: no template named \"{}\"", resource);
    return nullptr;
  }
  Pending p;
  p.allocate = true;
  p.owner = local_actor_;
  SceneObject* obj = spawn(resource, position, rotation, p);
  if (obj && online_room())
    send(net::Instantiate{0, current_level(), std::string(resource), position, rotation, p.assigned});
  return obj;
}

bool Network::destroy(SceneObject& object) {
  auto it = std::find_if(instantiated_.begin(), instantiated_.end(),
                         [&](const Instantiated& i) { return i.root.get() == &object; });
  if (it == instantiated_.end() || it->creator != local_actor_) {
    world_.log().warn("network: destroy of {}: not an object this client instantiated", object.path());
    return false;
  }
  if (online_room() && it->root_view) send(net::Destroy{0, it->root_view});
  instantiated_.erase(it);
  world_.destroy(object);
  return true;
}

// ---------------------------------------------------------------- streams

void Network::write_streams() {
  if (!online_room() || players_.size() < 2 || settings_.stream_rate <= 0) return;
  const double period = 1.0 / settings_.stream_rate;
  const double now = world_.time();
  if (now + 1e-9 < next_stream_time_) return;
  next_stream_time_ = next_stream_time_ + period > now ? next_stream_time_ + period : now + period;
  for (auto& [id, v] : views_) {
    if (v->observed.empty() || !is_mine(*v) || !v->object().active_in_hierarchy()) continue;
    net::Stream s;
    s.view = id;
    s.level = current_level();
    bool any = false;
    for (auto& ref : v->observed) {
      NetStream w = NetStream::writer();
      if (StreamObserver* o = ref.get(); o && !o->destroyed())
        world_.guard(o, "on_stream", [&] { o->on_stream(w); });
      any = any || w.written() > 0;
      s.sections.push_back(w.take());
    }
    if (!any) continue;
    ++stats_.streams_sent;
    send(s);
  }
}

// ---------------------------------------------------------------- receiving

void Network::stage(Stage s) {
  if (s == Stage::network_receive) {
    auto local = std::move(queued_);
    queued_.clear();
    for (auto& n : local) notify(n);
    receive();
  } else if (s == Stage::end_of_frame) {
    write_streams();
  }
}

void Network::receive() {
  drain_held();
  if (!link_) return;
  std::vector<net::Bytes> in;
  const bool open = link_->receive(in);
  for (auto& bytes : in) {
    if (!link_) break;  // a listener disconnected
    ++stats_.received;
    net::Decoded d = net::decode(bytes);
    if (!d.message) {
      ++stats_.rejected;
      world_.log().warn("network: bad message from the relay: {}", d.error);
      continue;
    }
    // Once one message waits, everything after it waits too: order is kept.
    if (online_room() && (!held_.empty() || should_hold(*d.message))) held_.push_back(std::move(*d.message));
    else handle(*d.message);
  }
  if (!open && link_) lost_link();
}

void Network::handle(net::Message& m) {
  std::visit([&](auto& msg) { handle_msg(msg); }, m);
}

template <class T> void Network::handle_msg(T&) {
  ++stats_.rejected;
  world_.log().warn("network: unexpected message from the relay");
}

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

void Network::handle_msg(net::RoomList& m) {
  if (!in_lobby_) return;
  std::vector<RoomInfo> entries;
  for (auto& e : m.rooms) {
    entries.push_back(to_info(e));
    if (e.removed) room_list_.erase(e.name);
    else room_list_[e.name] = entries.back();
  }
  notify([&](NetworkListener& l) { l.on_room_list_update(entries); });
}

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
  room_ = to_info(m.room);
  local_actor_ = m.actor;
  master_ = m.master;
  room_level_ = m.level;
  players_.clear();
  for (auto& p : m.players) players_[p.actor] = p.nickname;
  room_.player_count = static_cast<int>(players_.size());
  next_stream_time_ = world_.time();
  notify([](NetworkListener& l) { l.on_joined_room(); });
  // The room's level loads before any of the room's events are let through.
  if (room_level_ >= 0 && settings_.automatically_sync_scene && online_room()) follow_level(room_level_);
}

void Network::handle_msg(net::OpFailed& m) {
  if (!joining()) return;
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
  if (!online_room() || players_.count(m.player.actor)) return;
  players_[m.player.actor] = m.player.nickname;
  room_.player_count = static_cast<int>(players_.size());
  const NetPlayer p = make_player(m.player.actor);
  notify([&](NetworkListener& l) { l.on_player_entered(p); });
}

void Network::handle_msg(net::PlayerLeft& m) {
  if (!online_room() || !players_.count(m.actor)) return;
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
  for (auto& [id, v] : views_)
    if (v->owner_ == m.actor) v->owner_ = v->is_scene_view() ? 0 : v->creator_;
}

void Network::handle_msg(net::MasterSwitched& m) {
  if (!online_room() || !players_.count(m.actor) || m.actor == master_) return;
  master_ = m.actor;
  for (auto& [id, v] : views_)
    if (v->is_scene_view() && v->owner_ == master_) v->owner_ = 0;
  const NetPlayer p = make_player(m.actor);
  notify([&](NetworkListener& l) { l.on_master_switched(p); });
}

void Network::handle_msg(net::NicknameChanged& m) {
  if (!online_room()) return;
  if (auto it = players_.find(m.player.actor); it != players_.end()) it->second = m.player.nickname;
}

void Network::handle_msg(net::OwnershipTable& m) {
  if (!online_room()) return;
  for (auto& e : m.views)
    if (NetworkView* v = find_view(e.view)) set_owner(*v, e.owner);
}

void Network::handle_msg(net::Rpc& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  if (!v) {
    ++stats_.rejected;
    world_.log().warn("network: call \"{}\" for unknown view {} dropped", m.method, m.view);
    return;
  }
  if (!v->is_scene_view() && owner_of(*v) != m.sender) {
    ++stats_.rejected;
    world_.log().warn("network: call \"{}\" on view {} from actor {}, who does not own it, dropped", m.method, m.view, m.sender);
    return;
  }
  if (!check_receiver(v->object(), m.method, m.arg)) {
    ++stats_.rejected;
    return;
  }
  run_receivers(*v, m.method, m.arg, m.sender);
}

void Network::handle_msg(net::Instantiate& m) {
  if (!online_room()) return;
  if (!world_.get<Resources>().has(m.resource)) {
    ++stats_.rejected;
    world_.log().warn("network: instantiate from actor {}: no template named \"{}\"; ignored", m.sender, m.resource);
    return;
  }
  Pending p;
  p.owner = m.sender;
  for (auto& e : m.views) {
    if (e.view / kViewsPerActor != m.sender) {
      ++stats_.rejected;
      world_.log().warn("network: instantiate from actor {}: view id {} is not its own; ignored", m.sender, e.view);
      return;
    }
    p.ids.push_back(e.view);
  }
  spawn(m.resource, m.position, m.rotation, p);
  if (p.assigned.size() != p.ids.size())
    world_.log().warn("network: instantiate \"{}\" from actor {}: {} views for {} ids", m.resource, m.sender, p.assigned.size(), p.ids.size());
}

void Network::handle_msg(net::Stream& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  if (!v || owner_of(*v) != m.sender) {
    ++stats_.streams_dropped;
    return;
  }
  bool ok = m.sections.size() == v->observed.size();
  for (size_t i = 0; i < m.sections.size() && i < v->observed.size(); ++i) {
    StreamObserver* o = v->observed[i].get();
    if (!o || o->destroyed()) continue;
    NetStream r = NetStream::reader(m.sections[i]);
    world_.guard(o, "on_stream", [&] { o->on_stream(r); });
    ok = ok && !r.failed();
  }
  if (ok) ++stats_.streams_read;
  else ++stats_.streams_dropped;
}

void Network::handle_msg(net::OwnershipChange& m) {
  if (!online_room() || !players_.count(m.owner)) return;
  if (NetworkView* v = find_view(m.view)) set_owner(*v, m.owner);
}

void Network::handle_msg(net::OwnershipRequest& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  if (!v || !is_mine(*v) || v->ownership_option() != Ownership::request || !players_.count(m.sender)) return;
  const NetPlayer requester = make_player(m.sender);
  std::vector<Ref<Component>> comps;
  for (const auto& c : v->object().components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->is_active_and_enabled()) continue;
    if (auto* h = dynamic_cast<OwnershipHandler*>(c))
      world_.guard(c, "on_ownership_request", [&] { h->on_ownership_request(*v, requester); });
  }
}

void Network::handle_msg(net::Destroy& m) {
  if (!online_room()) return;
  for (auto it = instantiated_.begin(); it != instantiated_.end(); ++it) {
    if (it->root_view != m.view || it->creator != m.sender) continue;
    if (SceneObject* o = it->root.get()) world_.destroy(*o);
    instantiated_.erase(it);
    return;
  }
}

// ---------------------------------------------------------------- scene sync

int Network::current_level() const {
  const SceneManager* sm = world_.find<SceneManager>();
  return sm ? sm->active_index() : -1;
}

std::shared_ptr<SceneLoad> Network::load_level(int index) {
  // A load of a level already on its way hands back that load.
  std::shared_ptr<SceneLoad> op = world_.get<SceneManager>().load_async(index);
  if (!op) return nullptr;
  level_load_ = op;
  if (settings_.automatically_sync_scene && online_room() && is_master_client()) {
    room_level_ = index;
    send(net::SetLevel{0, index});
  }
  return op;
}

float Network::level_load_progress() const { return level_load_ ? level_load_->progress() : 0.0f; }

void Network::follow_level(int index) {
  SceneManager& sm = world_.get<SceneManager>();
  if (!sm.build_list() || !sm.build_list()->by_index(index)) {
    world_.log().warn("network: the room's level {} is not in the build list; not loaded", index);
    return;
  }
  if (sm.is_loading(index) || sm.active_index() == index) return;  // already on its way or shown
  if (auto op = sm.load_async(index)) level_load_ = op;
}

void Network::handle_msg(net::SetLevel& m) {
  if (!online_room() || m.sender != master_) return;
  room_level_ = m.level;
  if (settings_.automatically_sync_scene) follow_level(m.level);
}

bool Network::should_hold(const net::Message& m) const {
  int level = -1;
  if (auto* r = std::get_if<net::Rpc>(&m)) level = r->level;
  else if (auto* i = std::get_if<net::Instantiate>(&m)) level = i->level;
  else if (auto* s = std::get_if<net::Stream>(&m)) level = s->level;
  if (level < 0) return false;
  const SceneManager* sm = world_.find<SceneManager>();
  if (!sm) return false;
  if (sm->is_loading(level)) return true;
  if (sm->active_index() == level) return false;
  // Not started yet, but the room's level: this client is about to load it.
  return settings_.automatically_sync_scene && room_level_ == level;
}

void Network::drain_held() {
  // In order, up to the first message that still waits for its level.
  while (!held_.empty() && online_room() && !should_hold(held_.front())) {
    net::Message m = std::move(held_.front());
    held_.pop_front();
    handle(m);
  }
}

}  // namespace wy
