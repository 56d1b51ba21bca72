/*
 * Reads the network settings from a JSON file and turns relay addresses into IPv4 numbers and
 * ports. read_network_config parses the file and read_document checks it member by member,
 * stopping at the first problem with a reason that names it. A member left out keeps its default
 * from NetworkConfig.
 */
#include "platform/net/network_config.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/net/relay.h"

namespace wy {

namespace {

using Json = nlohmann::json;

// Normalizing must leave the name unchanged; an unknown name that falls back to "eu" comes out
// different and so fails.
bool is_region(const std::string& r) { return net::normalize_region(r) == r; }

// Reads one optional member into `out`; false with a reason on a value of the wrong kind.
template <class T, class Check>
bool member(const Json& doc, const char* key, T& out, Check check, std::string& why) {
  // A missing key succeeds and leaves `out` as it was. A key present with null is not missing and
  // goes through the type check.
  auto it = doc.find(key);
  if (it == doc.end()) return true;
  if (!check(*it)) {
    why = std::string("\"") + key + "\" has the wrong type";
    return false;
  }
  out = it->get<T>();
  return true;
}

bool read_timeout(const Json& doc, const char* key, int& out, std::string& why) {
  if (!member(doc, key, out, [](const Json& j) { return j.is_number_integer(); }, why)) return false;
  // Also tests the value already in `out` when the key is missing, so a default must lie in the
  // range too.
  if (out < 50 || out > 600000) {
    why = std::string("\"") + key + "\" must be between 50 and 600000 milliseconds";
    return false;
  }
  return true;
}

bool read_document(const Json& doc, NetworkConfig& c, std::string& why) {
  // Each key read below must be listed here, or files that use it are refused. A misspelled key is
  // thus reported instead of silently leaving a default in place.
  static const std::set<std::string> known = {"app_id", "app_version", "fixed_region", "chat_app_id", "stream_rate",
                                              "transport", "relays", "chat", "connect_timeout_ms", "link_timeout_ms"};
  // The comma operator sets the reason first and then returns false; the same form is used
  // throughout this function.
  if (!doc.is_object()) return why = "the top level is not an object", false;
  for (auto& [key, value] : doc.items())
    if (!known.count(key)) return why = "unknown key \"" + key + "\"", false;
  auto text = [](const Json& j) { return j.is_string(); };
  if (!member(doc, "app_id", c.app_id, text, why) || !member(doc, "app_version", c.app_version, text, why) ||
      !member(doc, "fixed_region", c.fixed_region, text, why) || !member(doc, "chat_app_id", c.chat_app_id, text, why))
    return false;
  if (!is_region(c.fixed_region)) return why = "unknown region \"" + c.fixed_region + "\" in \"fixed_region\"", false;
  if (!member(doc, "stream_rate", c.stream_rate, [](const Json& j) { return j.is_number(); }, why)) return false;
  // 0 is refused and 120 accepted. Written as a negation so that NaN would fail as well.
  if (!(c.stream_rate > 0 && c.stream_rate <= 120)) return why = "\"stream_rate\" must be in (0, 120]", false;
  std::string transport = "inprocess";
  if (!member(doc, "transport", transport, text, why)) return false;
  if (transport == "inprocess") c.transport = TransportKind::inprocess;
  else if (transport == "enet") c.transport = TransportKind::enet;
  else return why = "unknown transport \"" + transport + "\" (\"inprocess\" or \"enet\")", false;
  if (!read_timeout(doc, "connect_timeout_ms", c.connect_timeout_ms, why) ||
      !read_timeout(doc, "link_timeout_ms", c.link_timeout_ms, why))
    return false;
  if (auto it = doc.find("relays"); it != doc.end()) {
    if (!it->is_object()) return why = "\"relays\" is not an object", false;
    for (auto& [region, address] : it->items()) {
      if (!is_region(region)) return why = "unknown region \"" + region + "\" in \"relays\"", false;
      if (!address.is_string()) return why = "relay of \"" + region + "\" is not a string", false;
      std::string err;
      // Indexing creates the region's entry before its address is resolved. A failure leaves an
      // unfinished entry behind, which does no harm because the caller then drops the whole
      // config.
      if (!resolve_relay_address(address.get<std::string>(), c.relays[region], err))
        return why = "relay of \"" + region + "\": " + err, false;
    }
  }
  if (auto it = doc.find("chat"); it != doc.end()) {
    if (!it->is_string()) return why = "\"chat\" is not a string", false;
    std::string err;
    if (!resolve_relay_address(it->get<std::string>(), c.chat, err)) return why = "\"chat\": " + err, false;
  }
  // Has to follow the reading of "relays", which fills the map. Other regions may lack an address,
  // and the in-process transport needs none.
  if (c.transport == TransportKind::enet && !c.relays.count(c.fixed_region))
    return why = "transport \"enet\" needs a relay for the fixed region \"" + c.fixed_region + "\"", false;
  return true;
}

}  // namespace

bool resolve_relay_address(const std::string& text, RelayAddress& out, std::string& error) {
  // Splits at the last colon. Both sides must be non-empty, so ":5055" and "host:" are refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
    error = "address \"" + text + "\" is not \"host:port\"";
    return false;
  }
  const std::string host = text.substr(0, colon), port_text = text.substr(colon + 1);
  unsigned port = 0;
  // The parse must use up the whole text: "80x" stops early and fails, while "70000" parses but is
  // over the limit.
  auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  if (ec != std::errc{} || end != port_text.data() + port_text.size() || port == 0 || port > 65535) {
    error = "address \"" + text + "\" has no port in 1..65535";
    return false;
  }
  // Asks for IPv4 datagram addresses and uses the first one found. The lookup blocks the calling
  // thread until the resolver answers.
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) {
    error = "cannot resolve host \"" + host + "\"";
    return false;
  }
  out.text = text;
  // The address stays in network byte order as the resolver gives it, while the port is in host
  // byte order. It must be copied before freeaddrinfo releases the list.
  out.ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  out.port = static_cast<uint16_t>(port);
  freeaddrinfo(found);
  return true;
}

bool read_network_config(const std::filesystem::path& file, NetworkConfig& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, tested next.
  Json doc = Json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    error = file.string() + ": not valid JSON";
    return false;
  }
  // Filled apart from `out`, so a failed read leaves the caller's config untouched.
  NetworkConfig c;
  std::string why;
  if (!read_document(doc, c, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  out = std::move(c);
  return true;
}

}  // namespace wy
