#pragma once
// The chat service's protocol: protocol version (1 byte), message type (1 byte), then the
// fields, on the primitives of the rooms protocol. Decoding refuses a wrong version, an
// unknown type, a bad or oversized field, a message over the limit and trailing bytes.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/wire.h"

namespace wy::chat {

constexpr uint8_t kChatProtocolVersion = 1;

// ---- client to server
struct Connect {
  std::string app_id, app_version, region, user_id;
  bool operator==(const Connect&) const = default;
};
struct Subscribe {
  std::vector<std::string> channels;
  int from_id = 0;   // the first message id wanted
  int history = 0;   // how many kept messages to send at most; -1: all
  bool operator==(const Subscribe&) const = default;
};
struct Unsubscribe { std::vector<std::string> channels; bool operator==(const Unsubscribe&) const = default; };
struct Publish { std::string channel, text; bool operator==(const Publish&) const = default; };

// ---- server to client
struct Connected { bool operator==(const Connected&) const = default; };
struct Refused { std::string reason; bool operator==(const Refused&) const = default; };  // then closed
struct Messages {
  std::string channel;
  int last_id = 0;  // the id of the last message carried
  std::vector<std::string> senders, texts;
  bool operator==(const Messages&) const = default;
};
struct Subscribed { std::vector<std::string> channels; bool operator==(const Subscribed&) const = default; };
struct Unsubscribed { std::vector<std::string> channels; bool operator==(const Unsubscribed&) const = default; };
struct Debug { int level = 0; std::string text; bool operator==(const Debug&) const = default; };

using Message = std::variant<Connect, Subscribe, Unsubscribe, Publish, Connected, Refused, Messages, Subscribed,
                             Unsubscribed, Debug>;

const char* message_name(const Message& m);
net::Bytes encode(const Message& m);
struct Decoded {
  std::optional<Message> message;
  std::string error;  // set when message is empty
};
Decoded decode(std::span<const uint8_t> bytes, const net::WireLimits& limits = {});

}  // namespace wy::chat
