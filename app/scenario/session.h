#pragma once
// The worlds a script plays on: one offline client or a room of N clients on the in-process
// relay, stepped in lockstep, each with the project opened, the world scene loaded and a
// player object. Every message a client puts on the wire or takes off it passes a recording
// link, which counts remote calls and can put a forged one on the wire.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/targets.h"
#include "platform/core/value.h"
#include "platform/core/world.h"

namespace wy {
class Collider;
class Network;
class NetworkView;
class RoomHarness;
class ChatHub;
}  // namespace wy

namespace wy::scenario {

struct Approach;

struct PrefSetting {
  int client = 1;
  std::string type;  // int, float, string
  std::string key;
  std::string value;
};

struct SessionConfig {
  int clients = 1;
  bool offline = true;
  bool lobby = false;             // `clients N`: worlds in `scene`, in no room
  uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  std::filesystem::path project;  // holds scenes/ and resources/
  std::string scene = "World";    // a name or an index in digits
  std::string character;          // template of the players; empty: the default; "none"
  std::vector<Target> spawns;     // client i takes spawn (i - 1) mod count
  std::vector<PrefSetting> prefs;
  std::vector<int> late;          // clients held back until they join
  bool record_calls = true;       // keep every remote call for the checks (long runs do not)
  int screen_width = 0, screen_height = 0;  // `screen W H`; 0: the input's own size
};

// The room every online session plays in.
inline constexpr std::string_view kRoomName = "scenario";

// The character template the runner spawns when a script names none: the world's first.
inline constexpr std::string_view kDefaultCharacter = "NetTemplates/Character0";
// Without `spawn` lines, client i starts at the object of this name and number i when the
// scene has one.
inline constexpr std::string_view kDefaultSpawnPrefix = "SpawnPoint";
inline constexpr std::string_view kPlayerTag = "Player";
// A project holding this template spawns its own players: each world of a room gets a
// scene-persistent room manager (a component of this type) before the scene loads.
inline constexpr std::string_view kPlayerSpawner = "NetTemplates/PlayerManager";
inline constexpr std::string_view kRoomManager = "RoomManager";
inline constexpr std::string_view kRayOrigin = "rayGame";

struct WireCall {
  bool sent = false;  // false: received
  int client = 0;     // 1-based
  int view = 0;
  std::string method;
  Arg arg;
  int sender = 0;
  uint64_t frame = 0;
};

class Session {
 public:
  // Trace lines (remote calls, notices), or none.
  using Trace = std::function<void(const std::string&)>;
  Session(SessionConfig config, Trace trace);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the worlds, joins the room, loads the scene and spawns the players.
  bool start(std::string& error);

  int clients() const { return config_.clients; }
  World& world(int client);
  Network& net(int client);
  void step(int frames = 1);
  void set_ping(int client, int ms);
  uint64_t frame() const;
  const SessionConfig& config() const { return config_; }

  SceneObject* resolve(int client, const Target& t, std::string& error);
  // Client `owner`'s player object as client `viewer` sees it.
  SceneObject* player(int viewer, int owner);

  int count_calls(int client, bool sent, std::string_view method) const;
  // The frame in which some client last put a remote call on the wire.
  uint64_t last_call_frame() const { return last_call_frame_; }
  const std::vector<WireCall>& calls() const { return calls_; }

  // Puts a call on client's wire on `view` without running anything on the client itself, or,
  // with run_local, runs its receivers there too as a real send does.
  bool forge(int client, NetworkView& view, const std::string& method, const Arg& arg, bool run_local, std::string& error);

  // A client held back or gone joins the room now (on a fresh world when it was in before);
  // leave takes one out.
  bool join(int client, std::string& error);
  bool leave(int client, std::string& error);
  // One preference stored in the client's world now, as a set-up `pref` stores it before the
  // world runs.
  bool store_pref(const PrefSetting& p, std::string& error);
  // The client alone loads a scene of the build list (a name or an index in digits) and the
  // call returns once it is active; the others keep theirs.
  bool load_on(int client, const std::string& scene, std::string& error);
  // In the room now.
  bool present(int client) const;
  // Places the client's player so that the ray from its `rayGame` along its forward axis meets
  // the target's collider first, `distance` from the collider's centre.
  // With `clear_standing`, only where the player's body overlaps nothing but the ground it
  // stands on (a bot's aim: a body placed inside another is pushed out, and far).
  bool aim(int client, SceneObject& target, float distance, std::string& error, bool clear_standing = false);

  void trace(int client, const std::string& line);
  bool tracing() const { return static_cast<bool>(trace_); }

  // Used by the recording links.
  void on_wire(int client, bool sent, const std::vector<uint8_t>& bytes);
  class Link;
  void link_opened(int client, Link* link);
  void link_closed(int client, Link* link);

 private:
  bool setup_world(World& w, int index, std::string& error);
  bool apply_prefs(int client, std::string& error);
  bool is_late(int client) const;
  int first_present() const;
  bool open_room(std::string& error);
  bool heard_of_everyone();
  bool load_scene(std::string& error);
  bool load_locally(std::string& error);
  bool game_spawns(World& w) const;
  bool check_spawn_lines(std::string& error) const;
  bool add_room_manager(World& w, std::string& error);
  bool scene_loaded_everywhere(std::string& error);
  bool spawn_pose(int client, Vec3& pos, Quat& rot, std::string& error);
  bool spawn_player(int client, std::string& error);
  bool everyone_seen(std::string& error);
  bool net_accepts(int client, NetworkView& view, const std::string& method, const Arg& arg);
  bool wait(const std::function<bool()>& done, int max_frames);
  bool try_approaches(int client, const Approach& approach, Collider& col, bool clear_standing, std::string& error);

  SessionConfig config_;
  Trace trace_;
  std::vector<Link*> links_;
  std::vector<bool> present_;         // by client - 1
  std::map<int, bool> joined_before_;  // a join then starts on a fresh world
  std::map<int, int> pings_;           // by client: what `ping` set
  std::vector<WireCall> calls_;
  uint64_t last_call_frame_ = 0;
  std::vector<std::string> setup_errors_;
  int scene_index_ = -1;
  std::unique_ptr<ChatHub> chat_;  // the session's chat server; outlives the worlds
  std::unique_ptr<RoomHarness> harness_;
};

}  // namespace wy::scenario
