#pragma once
// The networking settings of a project (settings/network.json), read strictly once at start and
// kept per world: world.get<wy::NetworkConfig>() is what the launcher's server settings read.
// Relay addresses are resolved when the file is read, never per connect.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace wy {

struct RelayAddress {
  std::string text;         // "host:port" as written
  uint32_t ipv4 = 0;        // resolved, network byte order
  uint16_t port = 0;
};

enum class TransportKind { inprocess, enet };

struct NetworkConfig {
  std::string app_id;
  std::string app_version = "1";
  std::string fixed_region = "eu";  // used when no stored region says otherwise
  std::string chat_app_id;
  float stream_rate = 10;           // state-stream updates per second
  TransportKind transport = TransportKind::inprocess;
  std::map<std::string, RelayAddress> relays;  // region code to relay
  RelayAddress chat;                // the chat server (the relay serves it too); port 0: none
  int connect_timeout_ms = 5000;    // a link not up by then ends in a disconnected notice
  int link_timeout_ms = 5000;       // an established link silent this long is lost
};

// False with `error` (naming the file and what is wrong) on a file that is missing, not JSON,
// has an unknown key or region, a value of the wrong type, or an address that is not
// "host:port" or does not resolve. `out` is left unchanged then.
bool read_network_config(const std::filesystem::path& file, NetworkConfig& out, std::string& error);

// "host:port" to an address; false with `error` when malformed or unresolvable.
bool resolve_relay_address(const std::string& text, RelayAddress& out, std::string& error);

}  // namespace wy
