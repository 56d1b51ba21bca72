#pragma once
// The chat service's server logic: channels per chat application id, version and region, each
// keeping its last messages under ids counted from 1. A subscription is answered with the kept
// history in one messages notice; a publish goes to every subscriber, sender included, stamped
// with the user id the connection logged in with. Bytes come in through received() and go out
// through a RelayOutput, so the same logic runs in process and behind the relay server.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/core/log.h"
#include "platform/net/relay.h"
#include "platform/net/relay_server.h"

namespace wy::chat {

struct ServerSettings {
  size_t history = 100;                 // messages kept per channel
  size_t max_text = 500;                // characters of a published text; the rest is cut
  double publish_rate = 1;              // publishes a second per connection, after the burst
  double publish_burst = 3;
  size_t max_user_id = 64;              // characters
  size_t max_subscriptions = 32;        // channels per connection
  int max_messages_per_second = 100;    // anything beyond it from one connection: dropped
  net::WireLimits limits{8 * 1024, 2048, 64};
};

struct ServerStats {
  uint64_t received = 0, delivered = 0, rejected = 0;
};

// Control characters and line or paragraph separators become spaces, then the text is cut at
// `max_chars` characters, so one message shows as one line.
std::string clean_chat_text(std::string_view text, size_t max_chars);

class Server : public net::PeerService {
 public:
  explicit Server(net::RelayOutput& out, ServerSettings settings = {});
  ~Server() override;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  void connected(net::ConnId who) override;
  void received(net::ConnId from, std::span<const uint8_t> message) override;
  void disconnected(net::ConnId who) override;
  void set_time(double seconds) override;  // the clock publish and message rates count on

  Log& log();
  const ServerStats& stats() const;
  const ServerSettings& settings() const;
  // Messages kept in one channel (for tests and the server's own status line).
  size_t kept(const std::string& app_id, const std::string& app_version, const std::string& region,
              const std::string& channel) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy::chat
