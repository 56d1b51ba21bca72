// Fuzzes the decoder, the re-encoding of whatever it accepts, and a sequence of messages from
// three clients into one relay, after which a fourth joins and takes the event cache.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/chat/chat_messages.h"
#include "platform/chat/chat_server.h"
#include "platform/net/messages.h"
#include "platform/net/relay.h"

namespace {

struct Sink : wy::net::RelayOutput {
  void deliver(wy::net::ConnId, const wy::net::Packet& p) override {
    // Whatever the relay sends must itself decode.
    if (!wy::net::decode(*p).message) std::abort();
  }
  void drop(wy::net::ConnId) override {}
};

struct ChatSink : wy::net::RelayOutput {
  void deliver(wy::net::ConnId, const wy::net::Packet& p) override {
    if (!wy::chat::decode(*p).message) std::abort();
  }
  void drop(wy::net::ConnId) override {}
};

// The chat server's protocol: the same decoder checks, and the same framed sequence from three
// connections, two of them logged in on one channel.
void fuzz_chat(const uint8_t* data, size_t size) {
  using namespace wy::chat;
  std::span<const uint8_t> in(data, size);
  if (Decoded d = decode(in); d.message) {
    Decoded again = decode(encode(*d.message));
    if (!again.message || !(*again.message == *d.message)) std::abort();
  }
  ChatSink sink;
  Server server(sink);
  server.log().set_console(false);
  for (wy::net::ConnId c = 1; c <= 3; ++c) server.connected(c);
  for (wy::net::ConnId c = 1; c <= 2; ++c) {
    server.received(c, encode(Connect{"a", "1", "eu", "u" + std::to_string(c)}));
    server.received(c, encode(Subscribe{{"g"}, 0, -1}));
  }
  size_t pos = 0;
  double now = 0;
  while (pos + 3 <= size) {
    const wy::net::ConnId from = 1 + data[pos] % 3;
    const size_t len = std::min<size_t>(size - pos - 3, data[pos + 1] | (data[pos + 2] << 8));
    pos += 3;
    if (data[pos - 3] & 0x80) server.disconnected(from), server.connected(from);
    server.received(from, in.subspan(pos, len));
    pos += len;
    server.set_time(now += 0.3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_chat(data, size);
  using namespace wy::net;
  std::span<const uint8_t> in(data, size);
  if (Decoded d = decode(in); d.message) {
    Decoded again = decode(encode(*d.message));
    if (!again.message || !(*again.message == *d.message)) std::abort();
  }

  // A room of two and an outsider, then the input as framed messages: one byte for the
  // sender, two for the length, then the bytes.
  Sink sink;
  RelaySettings settings;
  settings.max_messages_per_second = 200;
  Relay relay(sink, settings);
  relay.log().set_console(false);
  for (ConnId c = 1; c <= 3; ++c) {
    relay.connected(c);
    relay.received(c, encode(Hello{"1", "eu", "p"}));
  }
  relay.received(1, encode(CreateRoom{"r", 4, true, true}));
  relay.received(2, encode(JoinRoom{"r"}));
  // Buffered calls in cache slots, for the input to replace, drop or pile onto.
  relay.received(1, encode(Rpc{0, -1, 5, "Claim", 200, true, 200}));
  relay.received(2, encode(Rpc{0, -1, 5, "Drop", {}, true, 200}));
  size_t pos = 0;
  double now = 0;
  while (pos + 3 <= size) {
    const ConnId from = 1 + data[pos] % 3;
    const size_t len = std::min<size_t>(size - pos - 3, data[pos + 1] | (data[pos + 2] << 8));
    pos += 3;
    if (data[pos - 3] & 0x80) relay.disconnected(from), relay.connected(from);
    relay.received(from, in.subspan(pos, len));
    pos += len;
    relay.set_time(now += 0.01);
  }
  // A late joiner replays whatever the cache holds; the sink checks every message decodes.
  relay.connected(4);
  relay.received(4, encode(Hello{"1", "eu", "late"}));
  relay.received(4, encode(JoinRoom{"r"}));
  return 0;
}
