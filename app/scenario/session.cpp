/*
 * Builds one world per scripted client on a shared room harness and keeps the state that script
 * commands act on. start makes the worlds through setup_world, then either loads the scene in each
 * world alone or opens a room, loads the level and spawns players; join and leave later change who
 * is present. A transport that a client opens is wrapped in a Link, which reports its messages to
 * on_wire for the trace, the recorded calls and the frame of the last call sent. Clients count
 * from 1 here and from 0 in the harness. start must come before any call that reaches a world.
 */
#include "app/scenario/session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <optional>

#include "app/scenario/look.h"
#include "app/scenario/values.h"
#include "frontend/offline_save_rule.h"
#include "platform/ads/ad_settings.h"
#include "platform/chat/chat_hub.h"
#include "platform/voice/voice_service.h"
#include "platform/core/resources.h"
#include "platform/net/messages.h"
#include "platform/net/network.h"
#include "platform/net/testing/room_harness.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/scene/scene_manager.h"

namespace wy::scenario {

// Sits between a client's network service and its relay link.
class Session::Link : public ClientTransport {
 public:
  // Owns the relay's link but only refers to the session, so the session must still be alive when
  // this link is destroyed.
  Link(std::unique_ptr<ClientTransport> inner, Session& s, int client)
      : inner_(std::move(inner)), session_(s), client_(client) {}
  ~Link() override { session_.link_closed(client_, this); }
  void send(net::Bytes message) override {
    // Reported before the send, because the message is moved away on the next line.
    session_.on_wire(client_, true, message);
    inner_->send(std::move(message));
  }
  bool receive(std::vector<net::Bytes>& out) override {
    // The inner link appends to out, so reporting starts at the old size: with 2 messages already
    // there and 3 new ones, on_wire gets indexes 2 to 4 and sees none twice.
    const size_t before = out.size();
    const bool open = inner_->receive(out);
    for (size_t i = before; i < out.size(); ++i) session_.on_wire(client_, false, out[i]);
    return open;
  }
  void close() override { inner_->close(); }
  // What `ping` set for the client, on every link it opens from then on.
  int ping_ms() const override {
    auto it = session_.pings_.find(client_);
    return it != session_.pings_.end() ? it->second : inner_->ping_ms();
  }

 private:
  std::unique_ptr<ClientTransport> inner_;
  Session& session_;
  int client_;
};

namespace {

// Tells the trace what the network service tells its listeners.
class ScenarioProbe : public Component, public NetworkListener {
  WY_COMPONENT(ScenarioProbe)
 public:
  static void describe(TypeBuilder<ScenarioProbe>&) {}
  // Set by setup_world after add_component has returned, so say checks for a null session before
  // it traces.
  Session* session = nullptr;
  int client = 0;

  void on_connected_to_master() override { say("connected to the master server"); }
  void on_joined_lobby() override { say("joined the lobby"); }
  void on_room_list_update(const std::vector<RoomInfo>& rooms) override {
    say(fmt::format("room-list update, {} entries", rooms.size()));
  }
  void on_joined_room() override { say("joined the room"); }
  void on_create_room_failed(int code, const std::string& m) override { say(fmt::format("create room failed: {} {}", code, m)); }
  void on_join_room_failed(int code, const std::string& m) override { say(fmt::format("join room failed: {} {}", code, m)); }
  void on_join_random_failed(int code, const std::string& m) override { say(fmt::format("join random failed: {} {}", code, m)); }
  void on_left_room() override { say("left the room"); }
  void on_player_entered(const NetPlayer& p) override { say(fmt::format("player entered: actor {}", p.actor)); }
  void on_player_left(const NetPlayer& p) override { say(fmt::format("player left: actor {}", p.actor)); }
  void on_master_switched(const NetPlayer& p) override { say(fmt::format("master switched: actor {}", p.actor)); }
  void on_disconnected() override { say("disconnected"); }

 private:
  void say(const std::string& what) {
    if (session && session->tracing()) session->trace(client, "notice: " + what);
  }
};

// Empty for a call without an argument; otherwise the value in brackets with a leading blank,
// ready to follow the view number in a trace line.
std::string arg_text(const Arg& a) { return wy::kind_of(a) == ArgKind::None ? "" : " (" + wy::to_string(a) + ")"; }

}  // namespace

// Only stores the configuration and the trace sink; the worlds are made by start, which can report
// an error.
Session::Session(SessionConfig config, Trace trace) : config_(std::move(config)), trace_(std::move(trace)) {}

Session::~Session() {
  // Worlds go first: their links report to this session as they close.
  harness_.reset();
}

// Turns the script's client number into the harness index: client 1 is world 0.
World& Session::world(int c) { return harness_->world(c - 1); }
Network& Session::net(int c) { return harness_->net(c - 1); }
// Gives 0 while there is no harness. That covers teardown too: reset clears the pointer before it
// destroys the harness, and a link may still report a message at that point.
uint64_t Session::frame() const { return harness_ ? harness_->frame() : 0; }
void Session::step(int frames) { harness_->step(frames); }
// Kept in pings_ as well as passed to the harness, because Link::ping_ms looks the value up by
// client. A link opened later, even on a rejoining client's fresh world, therefore answers with
// the same ping.
void Session::set_ping(int c, int ms) {
  pings_[c] = ms;
  harness_->set_ping(c - 1, ms);
}

void Session::trace(int client, const std::string& line) {
  if (trace_) trace_(fmt::format("[frame {}] client {}: {}", frame(), client, line));
}

// start sizes links_ before it adds the first client; at throws for a client number that has no
// slot.
void Session::link_opened(int client, Link* link) { links_.at(static_cast<size_t>(client - 1)) = link; }
// Clears the slot only if it still holds this very link. When a client has already opened a newer
// link, the end of the old one must not unregister it, or forge would find no link to send on.
void Session::link_closed(int client, Link* link) {
  auto& slot = links_.at(static_cast<size_t>(client - 1));
  if (slot == link) slot = nullptr;
}

// Sees a message in both directions, once for the sender and once for each client that receives
// it. Bytes that do not decode are passed over here but still travel on, since Link does not wait
// for a verdict.
void Session::on_wire(int client, bool sent, const std::vector<uint8_t>& bytes) {
  net::Decoded d = net::decode(bytes);
  if (!d.message) return;
  if (const auto* rpc = std::get_if<net::Rpc>(&*d.message)) {
    // Noted before the early return below, so the frame of the last sent call is kept even when
    // calls are neither recorded nor traced.
    if (sent) last_call_frame_ = frame();
    if (!config_.record_calls && !tracing()) return;
    // A received call carries its sender's actor number. For one going out the client's own number
    // is used instead, or 0 when the harness is already gone.
    const int sender = sent ? (harness_ ? net(client).local_actor() : 0) : rpc->sender;
    calls_.push_back({sent, client, rpc->view, rpc->method, rpc->arg, sender, frame()});
    if (tracing())
      trace(client, fmt::format("{} \"{}\" on view {}{}{}", sent ? "sent" : "received", rpc->method, rpc->view,
                                arg_text(rpc->arg), sent ? "" : fmt::format(" from actor {}", sender)));
  } else if (tracing()) {
    if (const auto* in = std::get_if<net::Instantiate>(&*d.message))
      trace(client, fmt::format("{} instantiate \"{}\"", sent ? "sent" : "received", in->resource));
  }
}

// Counts from calls_, which on_wire fills only while calls are recorded or traced; with both off
// the result is 0. A call that reaches two clients is one received call for each of them, not two
// for either.
int Session::count_calls(int client, bool sent, std::string_view method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const WireCall& c) {
    return c.client == client && c.sent == sent && c.method == method;
  }));
}

// Prepares one client's world before it joins anything; index is the harness's, from 0. On failure
// it returns false with the reason in error, and the set-up callback in start collects it.
bool Session::setup_world(World& w, int index, std::string& error) {
  const int client = index + 1;
  // The script's outcome says what failed, with the client's latest warnings; the console
  // echoes world logs only while tracing, or when WY_LOG asks.
  if (!tracing() && !std::getenv("WY_LOG")) w.log().set_console(false);
  // The probe is made persistent so that it goes on listening when scenes are loaded over one
  // another.
  SceneObject& probe_obj = w.create_object("ScenarioProbe");
  w.set_persistent(probe_obj);
  auto& probe = probe_obj.add_component<ScenarioProbe>();
  probe.session = this;
  probe.client = client;
  // Must come before apply_prefs, which writes the script's values into these preferences.
  w.get<Preferences>().use_memory();
  game::install_offline_save_rule(w);
  auto& scenes = w.get<SceneManager>();
  if (!scenes.open_project(config_.project)) {
    error = fmt::format("project {}: {}", config_.project.string(), scenes.last_error());
    return false;
  }
  if (!use_ad_settings(w, config_.project, error)) return false;
  scenes.add_loaded_listener([this, client](const SceneLoaded& e) {
    if (tracing()) trace(client, fmt::format("notice: scene {} \"{}\" loaded", e.index, e.name));
  });
  Network& n = w.get<Network>();
  // load_scene relies on this: only client 1 calls load_level, and the other clients in the room
  // follow it.
  n.settings().automatically_sync_scene = true;
  n.settings().hand_over_room_state = true;
  n.set_nickname(fmt::format("client{}", client));
  w.get<ChatService>().set_transport_factory(chat_->factory([&w] { return w.time(); }));
  w.get<VoiceService>();  // every client hears the room's voices
  TransportFactory inner = harness_->relay().factory();
  // Wraps what the relay's factory makes in a Link and registers it before handing it over, so
  // forge can find it and on_wire hears it from its first message. If the relay gives no link,
  // none is registered. The inner factory is captured by value because the lambda outlives this
  // call.
  n.set_transport_factory([this, inner, client](const ConnectSettings& s) -> std::unique_ptr<ClientTransport> {
    auto link = inner(s);
    if (!link) return nullptr;
    auto rec = std::make_unique<Link>(std::move(link), *this, client);
    link_opened(client, rec.get());
    return rec;
  });
  return true;
}

// Steps the harness until done holds or max_frames have run; true means done held. Callers that
// also stop on a failed load must therefore look for the failure themselves afterwards.
bool Session::wait(const std::function<bool()>& done, int max_frames) { return harness_->run_until(done, max_frames); }

// Stops at the first step that fails, with the reason in error. The order matters: worlds before
// the scene lookup, the room before the level, the level before the players, since each step uses
// what the one before it left.
bool Session::start(std::string& error) {
  RoomHarnessSettings hs;
  hs.frame_time = config_.dt;
  hs.seed = config_.seed;
  hs.record_calls = config_.record_calls;
  // Runs for a client added below and again for the fresh world that join asks for. The chain
  // stops at a client's first failure, so one run adds at most one entry to setup_errors_.
  hs.setup = [this](World& w, int index) {
    std::string e;
    if (!setup_world(w, index, e) || !apply_prefs(index + 1, e) || !add_room_manager(w, e)) setup_errors_.push_back(e);
  };
  // Sized before any client exists, because link_opened and present index by client number.
  links_.assign(static_cast<size_t>(config_.clients), nullptr);
  present_.assign(static_cast<size_t>(config_.clients), false);
  chat_ = std::make_unique<ChatHub>();
  if (!tracing() && !std::getenv("WY_LOG")) chat_->server().log().set_console(false);
  // Made with 0 clients, which are added one by one below. setup_world and store_pref reach
  // through harness_, and that is not set until make_unique has returned.
  harness_ = std::make_unique<RoomHarness>(0, hs);
  if (!tracing() && !std::getenv("WY_LOG")) harness_->relay().relay().log().set_console(false);
  for (int i = 0; i < config_.clients; ++i) harness_->add_client();
  if (!setup_errors_.empty()) {
    error = setup_errors_.front();
    return false;
  }
  // Looked up in client 1's world alone. The index holds for the other clients because setup_world
  // opens the same project in each world.
  auto& scenes = world(1).get<SceneManager>();
  const SceneEntry* entry = scenes.build_list()->find(config_.scene);
  if (!entry) {
    error = fmt::format("no scene \"{}\" in the build list of {}", config_.scene, config_.project.string());
    return false;
  }
  scene_index_ = entry->index;
  if (config_.lobby) return load_locally(error);
  if (!check_spawn_lines(error) || !open_room(error) || !load_scene(error)) return false;
  // Late clients are not present yet and are skipped; join spawns their players.
  for (int c = 1; c <= clients(); ++c)
    if (present(c) && !spawn_player(c, error)) return false;
  return everyone_seen(error);
}

// The preferences of one client, stored before anything of its world runs (and again for the
// fresh world of a rejoin).
bool Session::apply_prefs(int client, std::string& error) {
  // Takes only this client's settings, in the order the configuration lists them, and stops at the
  // first that cannot be stored.
  for (const auto& p : config_.prefs)
    if (p.client == client && !store_pref(p, error)) return false;
  return true;
}

bool Session::store_pref(const PrefSetting& p, std::string& error) {
  auto& prefs = harness_->world(p.client - 1).get<Preferences>();
  // Read as the script check read them (std::stof refuses tiny values the check takes).
  if (p.type == "int" || p.type == "float") {
    // At most one of the two is set, since the kind that was not asked for stays empty. Both empty
    // means the text did not parse; a type other than int or float is stored as a string below.
    const auto i = p.type == "int" ? parse_int(p.value) : std::nullopt;
    const auto f = p.type == "float" ? parse_float(p.value) : std::nullopt;
    if (!i && !f) {
      error = fmt::format("client {}: preference {} {} \"{}\" is not a number of that kind", p.client, p.type, p.key, p.value);
      return false;
    }
    if (i) prefs.set_int(p.key, *i);
    else prefs.set_float(p.key, *f);
  } else {
    prefs.set_string(p.key, p.value);
  }
  return true;
}

// Loads a scene by name on one client alone, without the network, and waits for it. The three ways
// to fail have their own messages: not in the build list, refused or failed, and not finished in
// time.
bool Session::load_on(int client, const std::string& scene, std::string& error) {
  auto& scenes = world(client).get<SceneManager>();
  const SceneEntry* entry = scenes.build_list()->find(scene);
  if (!entry) {
    error = fmt::format("no scene \"{}\" in the build list", scene);
    return false;
  }
  const int index = entry->index;
  if (!scenes.load(index)) {
    error = fmt::format("client {}: scene {} could not be loaded", client, scene);
    return false;
  }
  // The wait also ends on a failed load, so done alone does not mean success and the failure is
  // tested first. The index alone is not enough either: if the scene asked for is already active,
  // it matches before the new load is done.
  const bool done = wait([&] {
    auto cur = scenes.current_load();
    return (cur && cur->failed()) || (scenes.active_index() == index && cur && cur->is_done());
  }, 600);
  auto cur = scenes.current_load();
  if (cur && cur->failed()) {
    error = fmt::format("client {}: scene {} failed to load: {}", client, scene, cur->error());
    return false;
  }
  if (!done) error = fmt::format("client {}: scene {} did not load within 600 frames", client, scene);
  return done;
}

bool Session::is_late(int client) const {
  return std::find(config_.late.begin(), config_.late.end(), client) != config_.late.end();
}

// The range test comes first and guards the index, so a number such as 0 or clients() + 1 is
// simply not present. The flags are the session's own record, set when a client joins and cleared
// by leave, not read from the network.
bool Session::present(int client) const {
  return client >= 1 && client <= clients() && present_[static_cast<size_t>(client - 1)];
}

// Client 1 creates the room, every client not held back joins it.
bool Session::open_room(std::string& error) {
  // An offline room has client 1 only and needs no relay, so it gets 10 frames where the online
  // room gets 300.
  if (config_.offline) {
    net(1).set_offline_mode(true);
    if (!net(1).create_room("test") || !wait([&] { return net(1).in_room(); }, 10)) {
      error = "the offline room could not be created";
      return false;
    }
    present_[0] = true;
    return true;
  }
  if (!harness_->connect(0) || !net(1).create_room(std::string(kRoomName)) || !wait([&] { return net(1).in_room(); }, 300)) {
    error = fmt::format("the room of {} clients could not be started", config_.clients);
    return false;
  }
  present_[0] = true;
  for (int c = 2; c <= clients(); ++c) {
    // Its flag stays false, so the waits and checks that go by present leave it out until join.
    if (is_late(c)) continue;
    if (!harness_->join(c - 1, std::string(kRoomName))) {
      error = fmt::format("client {} could not join the room", c);
      return false;
    }
    present_[static_cast<size_t>(c - 1)] = true;
  }
  if (wait([&] { return heard_of_everyone(); }, 300)) return true;
  error = "the clients in the room did not hear of each other";
  return false;
}

// Compares the number of present clients with the player count each of them reports. With three
// clients and client 3 late, n is 2, and clients 1 and 2 must both report 2. The present_ flags
// must be up to date before this is asked.
bool Session::heard_of_everyone() {
  int n = 0;
  for (int c = 1; c <= clients(); ++c) n += present(c) ? 1 : 0;
  for (int c = 1; c <= clients(); ++c)
    if (present(c) && net(c).room().player_count != n) return false;
  return true;
}

bool Session::load_scene(std::string& error) {
  // Offline there is no level sync to go through, so the world loads the scene directly; online,
  // client 1 loads it for the room.
  std::shared_ptr<SceneLoad> op = config_.offline ? world(1).get<SceneManager>().load(scene_index_)
                                                  : net(1).load_level(scene_index_);
  if (!op) {
    error = fmt::format("scene {} could not be loaded", config_.scene);
    return false;
  }
  return scene_loaded_everywhere(error);
}

// Every client in the room shows the scene, as the network's level sync loads it.
bool Session::scene_loaded_everywhere(std::string& error) {
  // True means the wait can stop, either because all present clients show the scene or because a
  // load failed. Clients are tried in order, so a failure on client 2 ends the wait only once
  // client 1 has finished.
  auto loaded = [&] {
    for (int c = 1; c <= clients(); ++c) {
      if (!present(c)) continue;
      auto& sm = world(c).get<SceneManager>();
      auto cur = sm.current_load();
      if (cur && cur->failed()) return true;
      if (sm.active_index() != scene_index_ || !cur || !cur->is_done()) return false;
    }
    return true;
  };
  const bool done = wait(loaded, 600);
  // Goes through all present clients whatever the wait returned, so a failed load is reported with
  // its own error rather than as a timeout.
  for (int c = 1; c <= clients(); ++c) {
    auto cur = present(c) ? world(c).get<SceneManager>().current_load() : nullptr;
    if (cur && cur->failed()) {
      error = fmt::format("client {}: scene {} failed to load: {}", c, config_.scene, cur->error());
      return false;
    }
  }
  if (!done) error = fmt::format("scene {} did not load on every client within 600 frames", config_.scene);
  return done;
}

// Where client c's player starts: its spawn line, else SpawnPointC, else a row at the origin.
bool Session::spawn_pose(int client, Vec3& pos, Quat& rot, std::string& error) {
  // The spawn point is looked up in the world of the lowest-numbered present client, so the pose
  // does not depend on what the spawning client's own world holds.
  const int from = first_present();
  // The fallback row runs along x: client 1 at 2, client 3 at 6, so players do not start inside
  // one another.
  pos = Vec3{2.0f * static_cast<float>(client), 0, 0};
  rot = Quat{};
  if (!config_.spawns.empty()) {
    // Spawn lines are reused in turn when there are fewer than clients: with two lines, client 3
    // takes (3 - 1) % 2 = 0, the first one.
    SceneObject* o = resolve(from, config_.spawns[static_cast<size_t>(client - 1) % config_.spawns.size()], error);
    if (!o) {
      error = "spawn point: " + error;
      return false;
    }
    pos = o->position();
    rot = o->rotation();
  } else if (SceneObject* o = world(from).find(fmt::format("{}{}", kDefaultSpawnPrefix, client), true)) {
    pos = o->position();
    rot = o->rotation();
  }
  return true;
}

int Session::first_present() const {
  for (int c = 1; c <= clients(); ++c)
    if (present(c)) return c;
  return 1;
}

// The project counts as spawning its own players if it holds the spawner resource. Spawn lines,
// the room manager and spawn_player all go by this one test, so they agree on who makes the
// players.
bool Session::game_spawns(World& w) const { return w.get<Resources>().has(kPlayerSpawner); }

// Refuses character and spawn lines that the project's own spawner would ignore, before a room is
// opened. A character of "none" passes whatever the spawn lines say, because no player is made
// then.
bool Session::check_spawn_lines(std::string& error) const {
  if (!game_spawns(harness_->world(0)) || config_.character == "none") return true;
  if (config_.character.empty() && config_.spawns.empty()) return true;
  error = fmt::format("the project spawns its own players ({}): \"character RESOURCE\" and \"spawn\" do not apply; "
                      "choose the look with \"pref C int chosenSkin1 N\", or \"character none\" for no players",
                      kPlayerSpawner);
  return false;
}

// Where the game spawns its players, a world of a room holds the room manager the menus would
// have made before it enters the world (a rejoining client's fresh world too).
bool Session::add_room_manager(World& w, std::string& error) {
  // Comes after setup_world in the set-up chain, as the test asks for resources of the project
  // opened there.
  if (config_.lobby || config_.character == "none" || !game_spawns(w)) return true;
  const TypeInfo* type = TypeRegistry::instance().find(kRoomManager);
  if (!type) {
    error = fmt::format("the project holds {} but no {} type is registered", kPlayerSpawner, kRoomManager);
    return false;
  }
  w.create_object(std::string(kRoomManager)).add_component(*type);
  return true;
}

// `clients N`: every world loads the scene for itself; nothing joins a room.
bool Session::load_locally(std::string& error) {
  for (int c = 1; c <= clients(); ++c) {
    // Present without a room: it only lets later commands treat the client as taking part.
    present_[static_cast<size_t>(c - 1)] = true;
    if (!world(c).get<SceneManager>().load(scene_index_)) {
      error = fmt::format("client {}: scene {} could not be loaded", c, config_.scene);
      return false;
    }
  }
  const bool done = wait([&] {
    for (int c = 1; c <= clients(); ++c)
      if (world(c).get<SceneManager>().active_index() != scene_index_) return false;
    return true;
  }, 60);
  if (!done) error = fmt::format("scene {} did not load on every client within 60 frames", config_.scene);
  return done;
}

// Client c's player, by network instantiate of the character template, as the game's player
// spawner would; where the game spawns its own, the runner waits for it instead.
bool Session::spawn_player(int client, std::string& error) {
  // Success without a player made here: either none is wanted or the game's spawner makes it, and
  // everyone_seen does the waiting.
  if (config_.character == "none" || game_spawns(world(client))) return true;
  const std::string character = config_.character.empty() ? std::string(kDefaultCharacter) : config_.character;
  if (!world(client).get<Resources>().has(character)) {
    error = fmt::format("no character template \"{}\" in {} (name one with \"character RESOURCE\", or \"character none\")",
                        character, config_.project.string());
    return false;
  }
  Vec3 pos;
  Quat rot;
  if (!spawn_pose(client, pos, rot, error)) return false;
  if (!net(client).instantiate(character, pos, rot)) {
    error = fmt::format("client {}: the character \"{}\" could not be instantiated", client, character);
    return false;
  }
  return true;
}

// Every client in the room sees every player in it; their first ticks run before the next
// command.
bool Session::everyone_seen(std::string& error) {
  if (config_.character == "none") return true;
  // Looks for a pair of present clients where the viewer lacks the owner's player and leaves that
  // pair in the two arguments. A client must see its own player too, so two clients make four
  // pairs.
  auto missing = [&](int& viewer, int& owner) {
    for (viewer = 1; viewer <= clients(); ++viewer)
      for (owner = 1; owner <= clients(); ++owner)
        if (present(viewer) && present(owner) && !player(viewer, owner)) return true;
    return false;
  };
  int v = 0, o = 0;
  // After a timeout the pairs are checked once more, which sets v and o for the message and lets
  // the script go on if the last player has turned up by then.
  if (!wait([&] { return !missing(v, o); }, 300) && missing(v, o)) {
    error = fmt::format("client {} does not see the player object of client {} (tagged \"{}\", with a network view)", v, o,
                        kPlayerTag);
    return false;
  }
  step(1);
  return true;
}

// A late or returning client connects, joins the room, loads the level the room shows and
// gets its player; one that left before comes back on a fresh world.
bool Session::join(int client, std::string& error) {
  if (config_.lobby) {
    error = "\"clients N\" opens no room of the runner's: a client joins through the lobby's own buttons";
    return false;
  }
  if (config_.offline || present(client)) {
    error = fmt::format("client {} is in the room already", client);
    return false;
  }
  // Set by an earlier join or by leave. A late client joining for the first time keeps the world
  // start made for it; only a returning one gets a new world.
  if (joined_before_[client]) {
    links_[static_cast<size_t>(client - 1)] = nullptr;
    harness_->replace_client(client - 1);
    // start succeeds only with this list empty, so an entry here comes from a replaced client; the
    // last one is the newest.
    if (!setup_errors_.empty()) {
      error = setup_errors_.back();
      return false;
    }
  }
  if (!harness_->join(client - 1, std::string(kRoomName))) {
    error = fmt::format("client {} could not join the room \"{}\"", client, kRoomName);
    return false;
  }
  // Must be set before the wait, because heard_of_everyone counts present clients: without it the
  // expected number would be one short of what the others report.
  present_[static_cast<size_t>(client - 1)] = true;
  joined_before_[client] = true;
  if (!wait([&] { return heard_of_everyone(); }, 300)) {
    error = fmt::format("client {} and the others did not hear of each other", client);
    return false;
  }
  // The player is spawned only once the level is loaded, and is looked for only after that.
  return scene_loaded_everywhere(error) && spawn_player(client, error) && everyone_seen(error);
}

bool Session::leave(int client, std::string& error) {
  // The presence test comes first, so net is not asked for a client that is out of range or
  // already gone.
  if (!present(client) || !net(client).leave_room()) {
    error = fmt::format("client {} could not leave the room", client);
    return false;
  }
  present_[static_cast<size_t>(client - 1)] = false;
  // Makes the next join replace this client's world, which stays in place until then.
  joined_before_[client] = true;
  return true;
}

// Finds the owner's player as the viewer's world shows it. The match goes by actor number, read
// from the owner's own network service and compared with the creator of each tagged object's view;
// scene views are passed over. Null if the owner does not exist or has no actor number yet.
SceneObject* Session::player(int viewer, int owner) {
  if (owner < 1 || owner > clients()) return nullptr;
  const int actor = net(owner).local_actor();
  if (actor == 0) return nullptr;
  for (SceneObject* o : world(viewer).find_all_with_tag(kPlayerTag, true)) {
    auto* view = o->get_component<NetworkView>();
    if (view && !view->is_scene_view() && view->creator_actor() == actor) return o;
  }
  return nullptr;
}

// Finds a target in one client's world. Null comes with a reason in error; on success error is
// left as it was. Where a search has a second form with an extra flag, the plain one goes first
// and its result is preferred.
SceneObject* Session::resolve(int client, const Target& t, std::string& error) {
  World& w = world(client);
  SceneObject* o = nullptr;
  switch (t.kind) {
    case Target::Kind::tag:
      o = w.find_with_tag(t.key);
      if (!o) o = w.find_with_tag(t.key, true);
      if (!o) error = fmt::format("client {} has no object tagged \"{}\"", client, t.key);
      return o;
    case Target::Kind::name:
      o = w.find(t.key);
      if (!o) o = w.find(t.key, true);
      if (!o) error = fmt::format("client {} has no object named \"{}\"", client, t.key);
      return o;
    case Target::Kind::path:
      o = w.find_path(t.key);
      if (!o) error = fmt::format("client {} has no object at \"{}\"", client, t.key);
      return o;
    case Target::Kind::component: {
      // An unknown type name is told apart from a known type that no object has, so a typo in the
      // script gets its own message.
      const TypeInfo* type = TypeRegistry::instance().find(t.key);
      if (!type) {
        error = fmt::format("no component type \"{}\" is registered", t.key);
        return nullptr;
      }
      Component* c = w.find_component(*type);
      if (!c) c = w.find_component(*type, true);
      if (!c) error = fmt::format("client {} has no object with a {}", client, t.key);
      return c ? &c->object() : nullptr;
    }
    case Target::Kind::player: {
      // Without a number the target means the client's own player: asked on client 2, player 0
      // becomes owner 2.
      const int owner = t.player ? t.player : client;
      if (owner > clients()) {
        error = fmt::format("{}: the script has {} clients", t.text, clients());
        return nullptr;
      }
      o = player(client, owner);
      if (!o) {
        error = fmt::format("client {} has no player object of client {}", client, owner);
        return nullptr;
      }
      if (t.key.empty()) return o;
      SceneObject* below = o->find_child(t.key);
      if (!below) error = fmt::format("client {}: the player object of client {} has no \"{}\"", client, owner, t.key);
      return below;
    }
  }
  return nullptr;
}

// Puts a call on the client's link directly, past its network service. It still passes through
// Link::send, so on_wire records it like a real one. The client needs an open link in an online
// room, and the view must be networked.
bool Session::forge(int client, NetworkView& view, const std::string& method, const Arg& arg, bool run_local,
                    std::string& error) {
  Network& n = net(client);
  Link* link = links_.at(static_cast<size_t>(client - 1));
  if (n.offline_mode() || !n.in_room() || !link) {
    error = fmt::format("client {} is not in an online room: a forged call needs the relay", client);
    return false;
  }
  if (!view.networked()) {
    error = fmt::format("the view on {} is not networked", view.object().path());
    return false;
  }
  // The call carries the sender's active scene index.
  const int level = world(client).get<SceneManager>().active_index();
  // Run here too, a forged call is what a real send of it does: the network service puts it on
  // the wire and runs its receivers, as this client, inside the send.
  if (run_local && net_accepts(client, view, method, arg)) return n.rpc(view, method, RpcTarget::all, arg);
  link->send(net::encode(net::Rpc{0, level, view.id(), method, arg, false}));
  return true;
}

// Whether a real send would go out: some receiver on the view's object takes the call with
// this argument. Otherwise the forged call goes on the wire alone, and nothing runs here.
bool Session::net_accepts(int client, NetworkView& view, const std::string& method, const Arg& arg) {
  (void)client;
  // One fitting receiver is enough. A component whose method has the same name but another kind of
  // argument does not end the search, and destroyed components are skipped.
  for (const auto& c : view.object().components()) {
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    if (m && m->receiver && m->arg == wy::kind_of(arg)) return true;
  }
  return false;
}

}  // namespace wy::scenario
