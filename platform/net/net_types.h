#pragma once
// The vocabulary of the networking service as game code sees it.
#include <string>

namespace wy {

struct ConnectSettings {
  std::string app_version = "1";
  std::string region = "eu";  // "eu", "ru", "us" or "asia"; anything else falls back to "eu"
};

struct NetSettings {
  float stream_rate = 10;           // state-stream updates per second
  bool automatically_sync_scene = false;  // follow the master client's networked loads
  // The master hands its shared scene state to each client that joins a running room; the
  // joiner holds the room's events until it arrives (or `room_state_wait` seconds pass).
  bool hand_over_room_state = false;
  float room_state_wait = 5;
};

struct RoomOptions {
  int max_players = 4;
  bool visible = true;  // listed in the lobby and found by join random
  bool open = true;     // joinable at all
};

// A room as the relay reports it: one entry of a room-list update, or the room joined.
struct RoomInfo {
  std::string name;
  bool removed = false;
  int player_count = 0;
  int max_players = 0;
  bool open = true;
  bool visible = true;
  bool operator==(const RoomInfo&) const = default;
};

struct NetPlayer {
  int actor = 0;
  std::string nickname;
  bool is_local = false;
  bool is_master = false;
};

// Codes of failure notices.
enum NetError : int {
  net_error_not_found = 1,
  net_error_full = 2,
  net_error_closed = 3,
  net_error_name_taken = 4,
  net_error_no_match = 5,
  net_error_not_connected = 6,
  net_error_invalid = 7,
  net_error_server_full = 8,  // the relay holds as many rooms as it may
};

enum class RpcTarget { all, all_buffered };

// How a view's ownership may move: never, at once on request, or when the owner grants it.
enum class Ownership { fixed, takeover, request };

// View ids: scene views 1..kViewsPerActor-1 (from scene data); instantiated views
// actor * kViewsPerActor + n.
constexpr int kViewsPerActor = 100000;

}  // namespace wy
