/*
 * Converts chat messages to bytes and back. Each message type has one fields() function that lists
 * its fields in wire order, and both directions run it: Enc writes the fields it is given, Dec
 * fills them in. The type byte is the message's position in the Message variant plus one, so the
 * variant's order is part of the protocol. decode() returns either a whole message or an error
 * text, never a partly filled message.
 */
#include "platform/chat/chat_messages.h"

namespace wy::chat {
namespace {

template <class IO> void fields(IO& io, Connect& m) { io(m.app_id); io(m.app_version); io(m.region); io(m.user_id); }
template <class IO> void fields(IO& io, Subscribe& m) { io(m.channels); io(m.from_id); io(m.history); }
template <class IO> void fields(IO& io, Unsubscribe& m) { io(m.channels); }
template <class IO> void fields(IO& io, Publish& m) { io(m.channel); io(m.text); }
// No fields: this message is just the two header bytes.
template <class IO> void fields(IO&, Connected&) {}
template <class IO> void fields(IO& io, Refused& m) { io(m.reason); }
template <class IO> void fields(IO& io, Messages& m) { io(m.channel); io(m.last_id); io(m.senders); io(m.texts); }
template <class IO> void fields(IO& io, Subscribed& m) { io(m.channels); }
template <class IO> void fields(IO& io, Unsubscribed& m) { io(m.channels); }
template <class IO> void fields(IO& io, Debug& m) { io(m.level); io(m.text); }

// Indexed by variant position, so it must follow the order of Message. The assertion below
// compares only the counts and would not notice two names swapped.
constexpr const char* kNames[] = {"Connect", "Subscribe", "Unsubscribe", "Publish", "Connected",
                                  "Refused", "Messages", "Subscribed", "Unsubscribed", "Debug"};
static_assert(std::size(kNames) == std::variant_size_v<Message>);

struct Enc {
  net::WireWriter w;
  // Takes a non-const reference only because fields() is shared with Dec; nothing is changed.
  void operator()(int& v) { w.varint(v); }
  void operator()(std::string& v) { w.str(v); }
  void operator()(std::vector<std::string>& list) {
    w.varuint(list.size());
    for (auto& s : list) w.str(s);
  }
};

struct Dec {
  net::WireReader& r;
  void operator()(int& v) { r.i32(v); }
  void operator()(std::string& v) { r.str(v); }
  void operator()(std::vector<std::string>& list) {
    size_t n = 0;
    // A count the reader rejects ends here, before any element is added; the failure stays in the
    // reader and decode() reports it.
    if (!r.count(n)) return;
    list.clear();
    for (size_t i = 0; i < n && r.ok(); ++i) {
      if (r.remaining() == 0) { r.fail("truncated"); return; }  // a lying count stops at the end
      r.str(list.emplace_back());
    }
  }
};

// Turns a runtime index into a compile-time type by trying one alternative after another. Index 6
// passes through six calls and then builds a Messages. The result is stored only if every field
// was read.
template <size_t I = 0> void decode_alt(size_t index, Dec& d, std::optional<Message>& out) {
  if constexpr (I < std::variant_size_v<Message>) {
    if (index != I) return decode_alt<I + 1>(index, d, out);
    std::variant_alternative_t<I, Message> m{};
    fields(d, m);
    if (d.r.ok()) out = std::move(m);
  }
}

}  // namespace

const char* message_name(const Message& m) { return kNames[m.index()]; }

net::Bytes encode(const Message& m) {
  Enc e;
  e.w.u8(kChatProtocolVersion);
  e.w.u8(static_cast<uint8_t>(m.index() + 1));
  // The const_cast lets fields() accept a const message; it holds because Enc only reads.
  std::visit([&](const auto& msg) { fields(e, const_cast<std::remove_cvref_t<decltype(msg)>&>(msg)); }, m);
  return e.w.take();
}

Decoded decode(std::span<const uint8_t> bytes, const net::WireLimits& limits) {
  Decoded out;
  // Checked before any parsing, so an oversized message costs no decoding work.
  if (bytes.size() > limits.max_message) {
    out.error = "message of " + std::to_string(bytes.size()) + " bytes is over the limit";
    return out;
  }
  net::WireReader r(bytes, limits);
  uint8_t version = 0, type = 0;
  if (!r.u8(version) || !r.u8(type)) {
    out.error = "truncated header";
    return out;
  }
  if (version != kChatProtocolVersion) {
    out.error = "chat protocol version " + std::to_string(version);
    return out;
  }
  // Guards the type - 1 below, used both as variant index and as name index: 1 is Connect, 10 is
  // Debug, and 0 would wrap around.
  if (type == 0 || type > std::variant_size_v<Message>) {
    out.error = "unknown chat message type " + std::to_string(type);
    return out;
  }
  Dec d{r};
  decode_alt(type - 1u, d, out.message);
  const std::string name = kNames[type - 1];
  if (!r.ok()) {
    out.message.reset();
    out.error = name + ": " + r.error();
  } else if (!r.at_end()) {
    // The fields were read in full, so the message is already set and must be cleared to report
    // leftover bytes as an error.
    out.message.reset();
    out.error = name + ": " + std::to_string(r.remaining()) + " trailing bytes";
  }
  return out;
}

}  // namespace wy::chat
