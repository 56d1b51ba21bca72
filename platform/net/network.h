#pragma once
// The networking service of one world: connection, lobby, rooms, players and the master
// client, remote calls, state streams and network instantiate, with an offline mode that
// runs one local room. Reached as world.get<wy::Network>().
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/signal.h"
#include "platform/core/value.h"
#include "platform/core/world.h"
#include "platform/net/listener.h"
#include "platform/net/messages.h"
#include "platform/net/net_types.h"
#include "platform/net/network_view.h"
#include "platform/net/transport.h"

namespace wy {

class SceneLoad;

class Network : public Service {
 public:
  explicit Network(World& world);
  ~Network() override;

  // How connect() reaches a relay (the application or a test sets it).
  void set_transport_factory(TransportFactory factory) { factory_ = std::move(factory); }
  NetSettings& settings() { return settings_; }

  // ---- connection
  // False (logged) when already connected or connecting, or offline; a link that cannot be
  // opened ends in a disconnected notice.
  bool connect(const ConnectSettings& settings);
  // Leaves any room and switches offline mode off.
  void disconnect();
  void set_offline_mode(bool on);
  bool offline_mode() const { return offline_; }
  bool connected() const;  // to the relay, in a room or not
  bool connecting() const { return phase_ == Phase::connecting; }
  const std::string& region() const { return connect_settings_.region; }
  const std::string& app_version() const { return connect_settings_.app_version; }
  int ping_ms() const;

  // ---- lobby and rooms
  bool join_lobby();
  bool in_lobby() const { return in_lobby_; }
  // Refused (false, logged) while a create or join is in flight or while in a room; not
  // connected: false and a failure notice.
  bool create_room(const std::string& name, const RoomOptions& options = {});
  bool join_room(const std::string& name);
  bool join_random_room();
  bool leave_room();
  bool in_room() const { return phase_ == Phase::in_room; }
  bool joining() const { return phase_ == Phase::joining; }
  const RoomInfo& room() const { return room_; }  // player_count kept current
  // The latest room-list entries from the lobby, by room name, removed ones dropped.
  const std::map<std::string, RoomInfo>& room_list() const { return room_list_; }

  // ---- players
  std::vector<NetPlayer> players() const;  // ascending actor numbers
  std::optional<NetPlayer> player(int actor) const;
  int local_actor() const { return local_actor_; }
  NetPlayer local_player() const;
  int master_actor() const { return in_room() ? master_ : 0; }
  bool is_master_client() const { return in_room() && master_ == local_actor_; }
  // Honoured only when this client is the master and `actor` another player of the room.
  bool set_master_client(int actor);
  void set_nickname(std::string nickname);
  const std::string& nickname() const { return nickname_; }

  // ---- scene sync
  // Loads the scene locally (in the background); on the master with scene sync on, the room
  // records it and every other client that syncs scenes loads it too, as does every client
  // that joins later. A level already loading or showing is not loaded again.
  std::shared_ptr<SceneLoad> load_level(int index);
  // Of the latest networked load: in [0, 1], 1 only once it is done; 0 before any.
  float level_load_progress() const;
  int room_level() const { return room_level_; }  // the room's recorded level, -1 for none

  // ---- views, calls, instantiate
  NetworkView* find_view(int view_id) const;  // views on inactive objects included
  // Runs the receivers on this client at once, then on every other client on arrival.
  // A buffered call with a cache slot (non-zero) replaces the room's cached call of the same
  // view and slot, so repeated state changes of one thing leave one event for joiners.
  bool rpc(NetworkView& view, std::string_view method, RpcTarget target, const Arg& arg = {}, int cache_slot = 0);
  // The actor whose call is running (this client's own for an inline call); 0 outside one.
  int rpc_sender() const { return rpc_sender_; }
  // A clone of the named template, created here at once and owned by this client, and on
  // every other client of the room on arrival. Null (logged) outside a room or for an
  // unknown name.
  SceneObject* instantiate(std::string_view resource, Vec3 position, Quat rotation);
  // Destroys an object this client instantiated, on every client.
  bool destroy(SceneObject& object);

  // ---- voice
  // Sends one encoded voice frame to the room's other members; false outside an online room.
  bool send_voice(int sequence, net::Bytes data);
  // A voice frame from another member: (actor, sequence, bytes), as it arrives.
  Signal<int, int, const net::Bytes&>& voice_frames() { return voice_frames_; }

  int owner_of(const NetworkView& view) const;
  bool is_mine(const NetworkView& view) const;
  void request_ownership(NetworkView& view);
  bool transfer_ownership(NetworkView& view, int actor);

  struct Stats {
    uint64_t sent = 0, received = 0;
    uint64_t streams_sent = 0, streams_read = 0, streams_dropped = 0;
    uint64_t rejected = 0;  // messages dropped: malformed, unknown view or receiver, not allowed
  };
  const Stats& stats() const { return stats_; }

  void stage(Stage s) override;

  // Used by NetworkView's hooks.
  void attach(NetworkView& view);
  void detach(NetworkView& view);

 private:
  enum class Phase { disconnected, connecting, connected, joining, in_room };
  struct Instantiated {
    Ref<SceneObject> root;
    int creator;
    int root_view;
  };
  struct Pending {
    std::vector<int> ids;  // given ids (a peer's instantiation); empty: allocate
    bool allocate = false;
    int owner = 0;
    std::vector<net::ViewEntry> assigned;
  };
  using Notice = std::function<void(NetworkListener&)>;

  void send(const net::Message& m);
  void listen(Component& c);      // connects c when it is a NetworkListener
  void notify(const Notice& n);   // now
  void queue(Notice n);           // at the next network_receive
  void receive();
  void handle(net::Message& m);
  void handle_msg(net::Welcome&);
  void handle_msg(net::LobbyJoined&);
  void handle_msg(net::RoomList&);
  void handle_msg(net::JoinedRoom&);
  void handle_msg(net::OpFailed&);
  void handle_msg(net::LeftRoom&) {}
  void handle_msg(net::PlayerEntered&);
  void handle_msg(net::PlayerLeft&);
  void handle_msg(net::MasterSwitched&);
  void handle_msg(net::NicknameChanged&);
  void handle_msg(net::OwnershipTable&);
  void handle_msg(net::Rpc&);
  void handle_msg(net::Instantiate&);
  void handle_msg(net::Stream&);
  void handle_msg(net::OwnershipChange&);
  void handle_msg(net::OwnershipRequest&);
  void handle_msg(net::Destroy&);
  void handle_msg(net::SetLevel&);
  void handle_msg(net::VoiceFrame&);
  template <class T> void handle_msg(T&);
  void lost_link();
  void follow_level(int index);
  int current_level() const;
  bool should_hold(const net::Message& m) const;
  void drain_held();
  void send_room_state(int actor);
  bool take_room_state();
  void handle_msg(net::RoomState&);
  void leave_room_state();
  void set_owner(NetworkView& v, int actor);
  int allocate_view_id();
  bool check_receiver(SceneObject& obj, std::string_view method, const Arg& arg) const;
  void run_receivers(NetworkView& view, std::string_view method, const Arg& arg, int sender);
  SceneObject* spawn(std::string_view resource, Vec3 pos, Quat rot, Pending& p);
  void write_streams();
  bool online_room() const { return phase_ == Phase::in_room && !offline_; }
  NetPlayer make_player(int actor) const;

  World& world_;
  NetSettings settings_;
  TransportFactory factory_;
  std::unique_ptr<ClientTransport> link_;
  ConnectSettings connect_settings_;
  Phase phase_ = Phase::disconnected;
  bool offline_ = false;
  bool in_lobby_ = false;
  bool leave_after_join_ = false;
  std::string nickname_;
  RoomInfo room_;
  std::map<std::string, RoomInfo> room_list_;
  std::map<int, std::string> players_;  // actor -> nickname
  int local_actor_ = 0;
  int master_ = 0;
  int room_level_ = -1;
  std::shared_ptr<SceneLoad> level_load_;
  std::deque<net::Message> held_;  // room messages waiting for a level to finish loading
  bool awaiting_state_ = false;     // joined a running room: events wait for its state
  double state_deadline_ = 0;
  std::map<int, NetworkView*> views_;
  std::vector<Instantiated> instantiated_;
  Pending* pending_ = nullptr;
  int next_view_n_ = 1;
  std::vector<Notice> queued_;
  Signal<const Notice&> notices_;  // listener components, in creation order
  Signal<int, int, const net::Bytes&> voice_frames_;
  Connection added_;
  int rpc_sender_ = 0;
  double next_stream_time_ = 0;
  Stats stats_;
};

}  // namespace wy
