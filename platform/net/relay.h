#pragma once
// The relay's room logic: connections, lobbies per region and application version, rooms,
// actors, the master client, the event cache, and forwarding of room events stamped with the
// true sender. It knows nothing of transports: bytes come in through received() and go out
// through a RelayOutput, so the same logic runs in process and behind a network server.
#include <cstdint>
#include <memory>
#include <span>

#include "platform/core/log.h"
#include "platform/net/nickname.h"
#include "platform/net/wire.h"

namespace wy::net {

using ConnId = uint32_t;
using Packet = std::shared_ptr<const Bytes>;

struct RelaySettings {
  int max_players = 4;             // no room holds more, whatever its creator asks
  size_t max_room_name = 64;       // bytes
  size_t max_nickname = kMaxNicknameChars;  // characters, after control characters are dropped
  WireLimits limits{};             // decoding caps for every message from a client
  int max_messages_per_second = 1000;  // per client; 0 for no cap. Over it: disconnected
  size_t max_rooms = 0;            // rooms open at once on this relay; 0 for no cap
  size_t max_voice_frame = 512;    // bytes of one encoded voice frame
  int max_voice_frames_per_second = 60;  // per sender; the rest are refused
};

class RelayOutput {
 public:
  virtual ~RelayOutput() = default;
  virtual void deliver(ConnId to, const Packet& message) = 0;
  // The relay drops this client (a broken or abusive peer); no disconnected() follows.
  virtual void drop(ConnId who) = 0;
};

struct RelayStats {
  uint64_t received = 0;   // messages from clients
  uint64_t delivered = 0;  // messages to clients
  uint64_t rejected = 0;   // malformed or not allowed
};

class Relay {
 public:
  explicit Relay(RelayOutput& out, RelaySettings settings = {});
  ~Relay();
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  void connected(ConnId who);
  void received(ConnId from, std::span<const uint8_t> message);
  void disconnected(ConnId who);
  // Seconds on the relay's clock (rate caps count per second of it).
  void set_time(double seconds);

  Log& log();
  const RelayStats& stats() const;
  size_t room_count() const;
  const RelaySettings& settings() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Caps a nickname at `max_chars` UTF-8 characters without splitting one.
std::string cap_utf8(std::string s, size_t max_chars);
// "eu", "ru", "us" or "asia"; anything else is "eu".
std::string normalize_region(const std::string& region);

}  // namespace wy::net
