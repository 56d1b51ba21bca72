/*
 * Converts messages to and from bytes: a version byte, a type byte, then the fields in order. Each
 * message has one fields() template that lists its members; Enc writes each member it is handed
 * and Dec reads it, so the two directions share one layout. encode() picks the fields() overload
 * by visiting the variant, while decode() checks the header and lets decode_alt() find the type by
 * index. Read errors collect in the WireReader and are turned into Decoded::error at the end.
 */
#include "platform/net/messages.h"

namespace wy {
// Beside its type, where the coders' lookup finds it; field order is the wire order.
template <class IO> void fields(IO& io, RoomInfo& m) {
  io(m.name); io(m.removed); io(m.player_count); io(m.max_players); io(m.open); io(m.visible);
}
}  // namespace wy

namespace wy::net {
namespace {

// One description of each message's fields serves both directions.
struct Enc {
  WireWriter w;
  void operator()(int& v) { w.varint(v); }
  void operator()(bool& v) { w.boolean(v); }
  void operator()(std::string& v) { w.str(v); }
  void operator()(Vec3& v) { w.vec3(v); }
  void operator()(Quat& v) { w.quat(v); }
  void operator()(Bytes& v) { w.bytes(v); }
  void operator()(Op& v) { w.u8(static_cast<uint8_t>(v)); }
  // One tag byte gives the kind and the value follows, if there is one. The tags are written as
  // literals here and in Dec, so a new kind needs the same number in both.
  void operator()(Arg& a) {
    switch (kind_of(a)) {
      case ArgKind::None: w.u8(0); break;
      case ArgKind::Int: w.u8(1); w.varint(std::get<int>(a)); break;
      case ArgKind::String: w.u8(2); w.str(std::get<std::string>(a)); break;
      case ArgKind::Float: w.u8(3); w.f32(std::get<float>(a)); break;
    }
  }
  // Writes the count and then each element through this same object, so lists of strings, numbers
  // or nested messages all work.
  template <class T> void operator()(std::vector<T>& list) {
    w.varuint(list.size());
    for (auto& e : list) (*this)(e);
  }
  // Accepts just the types that have a fields() overload. The lookup goes by the argument's
  // namespace, which is why RoomInfo's overload sits in wy and the others in wy::net.
  template <class T> requires requires(T& t, Enc& e) { fields(e, t); }
  void operator()(T& t) { fields(*this, t); }
};

struct Dec {
  // Held by reference, so failures recorded here are visible to decode() through its own reader.
  WireReader& r;
  void operator()(int& v) { r.i32(v); }
  void operator()(bool& v) { r.boolean(v); }
  void operator()(std::string& v) { r.str(v); }
  void operator()(Vec3& v) { r.vec3(v); }
  void operator()(Quat& v) { r.quat(v); }
  void operator()(Bytes& v) { r.bytes(v); }
  void operator()(Op& v) {
    uint8_t b = 0;
    if (!r.u8(b)) return;
    // An out-of-range value is still stored in v, but the failure makes decode_alt() withhold the
    // whole message.
    if (b < 1 || b > 3) r.fail("unknown operation");
    v = static_cast<Op>(b);
  }
  void operator()(Arg& a) {
    uint8_t tag = 0;
    if (!r.u8(tag)) return;
    switch (tag) {
      case 0: a = std::monostate{}; break;
      case 1: { int v = 0; r.i32(v); a = v; break; }
      case 2: { std::string s; r.str(s); a = std::move(s); break; }
      case 3: { float f = 0; r.f32(f); a = f; break; }
      default: r.fail("unknown argument kind");
    }
  }
  template <class T> void operator()(std::vector<T>& list) {
    size_t n = 0;
    if (!r.count(n)) return;
    list.clear();
    // The list grows one entry at a time and is not sized from n. With a count of 1000 and three
    // one-byte entries left, three are read and the fourth fails as truncated.
    for (size_t i = 0; i < n && r.ok(); ++i) {
      // Each entry costs at least one byte, so a lying count stops at the end of the input.
      if (r.remaining() == 0) { r.fail("truncated"); return; }
      list.emplace_back();
      (*this)(list.back());
    }
  }
  template <class T> requires requires(T& t, Dec& d) { fields(d, t); }
  void operator()(T& t) { fields(*this, t); }
};

}  // namespace

// Field order is the wire order; append only, bump kProtocolVersion for anything else.
template <class IO> void fields(IO& io, PlayerEntry& m) { io(m.actor); io(m.nickname); }
template <class IO> void fields(IO& io, ViewEntry& m) { io(m.view); io(m.owner); }
template <class IO> void fields(IO& io, Hello& m) { io(m.app_version); io(m.region); io(m.nickname); }
// Messages without fields still need an overload, since encoding and decoding are instantiated for
// every alternative. On the wire they are just the two header bytes.
template <class IO> void fields(IO&, JoinLobby&) {}
template <class IO> void fields(IO& io, CreateRoom& m) { io(m.name); io(m.max_players); io(m.visible); io(m.open); }
template <class IO> void fields(IO& io, JoinRoom& m) { io(m.name); }
template <class IO> void fields(IO&, JoinRandom&) {}
template <class IO> void fields(IO&, LeaveRoom&) {}
template <class IO> void fields(IO& io, SetNickname& m) { io(m.nickname); }
template <class IO> void fields(IO& io, VoiceFrame& m) { io(m.sender); io(m.sequence); io(m.data); }
template <class IO> void fields(IO& io, SetMaster& m) { io(m.actor); }
template <class IO> void fields(IO& io, SetLevel& m) { io(m.sender); io(m.level); }
template <class IO> void fields(IO& io, Rpc& m) { io(m.sender); io(m.level); io(m.view); io(m.method); io(m.arg); io(m.buffered); io(m.slot); }
template <class IO> void fields(IO& io, Instantiate& m) { io(m.sender); io(m.level); io(m.resource); io(m.position); io(m.rotation); io(m.views); }
template <class IO> void fields(IO& io, Stream& m) { io(m.sender); io(m.level); io(m.view); io(m.sections); }
template <class IO> void fields(IO& io, OwnershipChange& m) { io(m.sender); io(m.view); io(m.owner); }
template <class IO> void fields(IO& io, OwnershipRequest& m) { io(m.sender); io(m.view); }
template <class IO> void fields(IO& io, Destroy& m) { io(m.sender); io(m.view); }
template <class IO> void fields(IO&, Welcome&) {}
template <class IO> void fields(IO&, LobbyJoined&) {}
// Nested types go through their own fields(): the list writes its count, then every room's members
// in RoomInfo's order.
template <class IO> void fields(IO& io, RoomList& m) { io(m.rooms); }
template <class IO> void fields(IO& io, JoinedRoom& m) { io(m.room); io(m.actor); io(m.master); io(m.level); io(m.players); }
template <class IO> void fields(IO& io, OpFailed& m) { io(m.op); io(m.code); io(m.message); }
template <class IO> void fields(IO&, LeftRoom&) {}
template <class IO> void fields(IO& io, PlayerEntered& m) { io(m.player); }
template <class IO> void fields(IO& io, PlayerLeft& m) { io(m.actor); }
template <class IO> void fields(IO& io, MasterSwitched& m) { io(m.actor); }
template <class IO> void fields(IO& io, NicknameChanged& m) { io(m.player); }
template <class IO> void fields(IO& io, OwnershipTable& m) { io(m.views); }
template <class IO> void fields(IO& io, RoomState& m) { io(m.sender); io(m.level); io(m.target); io(m.last); io(m.entries); }

namespace {
constexpr const char* kNames[] = {
    "Hello", "JoinLobby", "CreateRoom", "JoinRoom", "JoinRandom", "LeaveRoom", "SetNickname",
    "SetMaster", "SetLevel", "Rpc", "Instantiate", "Stream", "OwnershipChange",
    "OwnershipRequest", "Destroy", "Welcome", "LobbyJoined", "RoomList", "JoinedRoom",
    "OpFailed", "LeftRoom", "PlayerEntered", "PlayerLeft", "MasterSwitched", "NicknameChanged",
    "OwnershipTable", "RoomState", "VoiceFrame"};
// This checks the number of names, not their order. The order has to follow Message's alternatives
// by hand, because message_name() and decode() index the table by type.
static_assert(std::size(kNames) == std::variant_size_v<Message>);

template <size_t I = 0> bool decode_alt(size_t index, Dec& d, std::optional<Message>& out) {
  if constexpr (I < std::variant_size_v<Message>) {
    if (index != I) return decode_alt<I + 1>(index, d, out);
    // Value-initialised, so members start from defined values before the reader fills them.
    std::variant_alternative_t<I, Message> m{};
    fields(d, m);
    if (d.r.ok()) out = std::move(m);
    return true;
  } else {
    return false;
  }
}
}  // namespace

const char* message_name(const Message& m) { return kNames[m.index()]; }

Bytes encode(const Message& m) {
  Enc e;
  e.w.u8(kProtocolVersion);
  // Index 0 is sent as 1, which keeps 0 free as an invalid type. The position in the variant is
  // therefore part of the protocol: inserting or reordering alternatives renumbers those after
  // them.
  e.w.u8(static_cast<uint8_t>(m.index() + 1));
  // The field walkers take mutable references; encoding only reads through them.
  std::visit([&](const auto& msg) { fields(e, const_cast<std::remove_cvref_t<decltype(msg)>&>(msg)); }, m);
  return e.w.take();
}

// On success message is set and error stays empty; on failure it is the other way round. The size
// limit is tested before any byte is read.
Decoded decode(std::span<const uint8_t> bytes, const WireLimits& limits) {
  Decoded out;
  if (bytes.size() > limits.max_message) {
    out.error = "message of " + std::to_string(bytes.size()) + " bytes is over the limit";
    return out;
  }
  WireReader r(bytes, limits);
  uint8_t version = 0, type = 0;
  if (!r.u8(version) || !r.u8(type)) {
    out.error = "truncated header";
    return out;
  }
  if (version != kProtocolVersion) {
    out.error = "protocol version " + std::to_string(version) + " (expected " +
                std::to_string(kProtocolVersion) + ")";
    return out;
  }
  // This check keeps both type - 1 uses below in range, so the result of decode_alt() can be
  // ignored.
  if (type == 0 || type > std::variant_size_v<Message>) {
    out.error = "unknown message type " + std::to_string(type);
    return out;
  }
  Dec d{r};
  decode_alt(type - 1u, d, out.message);
  const char* name = kNames[type - 1];
  if (!r.ok()) {
    out.message.reset();
    out.error = std::string(name) + ": " + r.error();
  } else if (!r.at_end()) {
    // decode_alt() has already stored the message here, so it is withdrawn. Leftover bytes count
    // as an error, which means sender and receiver must agree on the exact field list of each
    // message.
    out.message.reset();
    out.error = std::string(name) + ": " + std::to_string(r.remaining()) + " trailing bytes";
  }
  return out;
}

}  // namespace wy::net
