#pragma once
// Every message of the protocol between a client and the relay, and its encoding. An encoded
// message is: protocol version (1 byte), message type (1 byte), then the fields in order.
// Decoding rejects a wrong version, an unknown type, a bad field, a message over the size
// limit and trailing bytes, with a reason; it never reads past the input.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/value.h"
#include "platform/net/net_types.h"
#include "platform/net/wire.h"

namespace wy::net {

constexpr uint8_t kProtocolVersion = 2;

// Where an operation went wrong, as the relay reports it.
enum class Op : uint8_t { create_room = 1, join_room = 2, join_random = 3 };

struct PlayerEntry {
  int actor = 0;
  std::string nickname;
  bool operator==(const PlayerEntry&) const = default;
};

struct ViewEntry {
  int view = 0;
  int owner = 0;  // ownership tables; in instantiations: 1 when the view may be taken over
  bool operator==(const ViewEntry&) const = default;
};

// ---- client to relay
struct Hello { std::string app_version, region, nickname; bool operator==(const Hello&) const = default; };
struct JoinLobby { bool operator==(const JoinLobby&) const = default; };
struct CreateRoom {
  std::string name;
  int max_players = 0;
  bool visible = true, open = true;
  bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom { std::string name; bool operator==(const JoinRoom&) const = default; };
struct JoinRandom { bool operator==(const JoinRandom&) const = default; };
struct LeaveRoom { bool operator==(const LeaveRoom&) const = default; };
struct SetNickname { std::string nickname; bool operator==(const SetNickname&) const = default; };
struct SetMaster { int actor = 0; bool operator==(const SetMaster&) const = default; };
struct SetLevel { int sender = 0; int level = -1; bool operator==(const SetLevel&) const = default; };

// ---- room events: sent by a client, forwarded by the relay with the true sender stamped.
// `level` is the sender's synced level when it sent (-1 for none).
struct Rpc {
  int sender = 0, level = -1, view = 0;
  std::string method;
  Arg arg;
  bool buffered = false;
  // A buffered call naming a slot (non-zero) replaces the cached call of the same view and
  // slot: the relay keeps only the newest of them for joiners.
  int slot = 0;
  bool operator==(const Rpc&) const = default;
};
struct Instantiate {
  int sender = 0, level = -1;
  std::string resource;
  Vec3 position;
  Quat rotation;
  std::vector<ViewEntry> views;  // depth-first order of the clone; owner = takeover flag
  bool operator==(const Instantiate&) const = default;
};
struct Stream {
  int sender = 0, level = -1, view = 0;
  std::vector<Bytes> sections;  // one per observed component
  bool operator==(const Stream&) const = default;
};
struct OwnershipChange { int sender = 0, view = 0, owner = 0; bool operator==(const OwnershipChange&) const = default; };
struct OwnershipRequest { int sender = 0, view = 0; bool operator==(const OwnershipRequest&) const = default; };
struct Destroy { int sender = 0, view = 0; bool operator==(const Destroy&) const = default; };
// The room's shared scene state as the master shows it, for one client that joined a running
// room; forwarded to `target` alone. Long states come in parts, the last one marked.
struct RoomState {
  int sender = 0, level = -1, target = 0;
  bool last = true;
  std::vector<std::string> entries;
  bool operator==(const RoomState&) const = default;
};

// One encoded voice frame of push-to-talk; forwarded to the room's other members only.
struct VoiceFrame {
  int sender = 0;
  int sequence = 0;  // counts up from 0 per sender, across his transmissions
  Bytes data;
  bool operator==(const VoiceFrame&) const = default;
};
// ---- relay to client
struct Welcome { bool operator==(const Welcome&) const = default; };
struct LobbyJoined { bool operator==(const LobbyJoined&) const = default; };
struct RoomList { std::vector<RoomInfo> rooms; bool operator==(const RoomList&) const = default; };
struct JoinedRoom {
  RoomInfo room;
  int actor = 0, master = 0, level = -1;
  std::vector<PlayerEntry> players;  // ascending actor numbers
  bool operator==(const JoinedRoom&) const = default;
};
struct OpFailed {
  Op op = Op::join_room;
  int code = 0;
  std::string message;
  bool operator==(const OpFailed&) const = default;
};
struct LeftRoom { bool operator==(const LeftRoom&) const = default; };
struct PlayerEntered { PlayerEntry player; bool operator==(const PlayerEntered&) const = default; };
struct PlayerLeft { int actor = 0; bool operator==(const PlayerLeft&) const = default; };
struct MasterSwitched { int actor = 0; bool operator==(const MasterSwitched&) const = default; };
struct NicknameChanged { PlayerEntry player; bool operator==(const NicknameChanged&) const = default; };
struct OwnershipTable { std::vector<ViewEntry> views; bool operator==(const OwnershipTable&) const = default; };

using Message = std::variant<Hello, JoinLobby, CreateRoom, JoinRoom, JoinRandom, LeaveRoom,
                             SetNickname, SetMaster, SetLevel, Rpc, Instantiate, Stream,
                             OwnershipChange, OwnershipRequest, Destroy, Welcome, LobbyJoined,
                             RoomList, JoinedRoom, OpFailed, LeftRoom, PlayerEntered, PlayerLeft,
                             MasterSwitched, NicknameChanged, OwnershipTable, RoomState, VoiceFrame>;

// The type byte is the variant index plus one (0 is never a valid type).
const char* message_name(const Message& m);

Bytes encode(const Message& m);

struct Decoded {
  std::optional<Message> message;
  std::string error;  // set when message is empty
};
Decoded decode(std::span<const uint8_t> bytes, const WireLimits& limits = {});

}  // namespace wy::net
