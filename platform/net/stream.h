#pragma once
// State streams: the owner of a view writes its observed components' values at the stream
// rate and every other client reads them back in the same order.
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/net/wire.h"

namespace wy {

// One component's slice of one state-stream update. Values carry their type, so a reader
// that asks for another type than was written fails just like a read past the end.
class NetStream {
 public:
  static NetStream writer() { return NetStream(true, {}); }
  static NetStream reader(std::span<const uint8_t> data) { return NetStream(false, data); }

  bool is_writing() const { return writing_; }
  bool is_reading() const { return !writing_; }

  template <class T> void write(const T& v) {
    static_assert(is_value<T>, "a stream carries bool, int, float, string, Vec3 and Quat only");
    out_.u8(tag<T>());
    if constexpr (std::is_same_v<T, bool>) out_.boolean(v);
    else if constexpr (std::is_same_v<T, int>) out_.varint(v);
    else if constexpr (std::is_same_v<T, float>) out_.f32(v);
    else if constexpr (std::is_same_v<T, std::string>) out_.str(v);
    else if constexpr (std::is_same_v<T, Vec3>) out_.vec3(v);
    else out_.quat(v);
    ++written_;
  }
  void write(const char* v) { write(std::string(v)); }

  // False, and the stream failed, past the end or on a value of another type. A handler
  // reads all its values before it applies any, so a failed update leaves it unchanged.
  template <class T> bool read(T& v) {
    static_assert(is_value<T>, "a stream carries bool, int, float, string, Vec3 and Quat only");
    T x{};
    bool ok = expect(tag<T>());
    if constexpr (std::is_same_v<T, bool>) ok = ok && in_.boolean(x);
    else if constexpr (std::is_same_v<T, int>) ok = ok && in_.i32(x);
    else if constexpr (std::is_same_v<T, float>) ok = ok && in_.f32(x);
    else if constexpr (std::is_same_v<T, std::string>) ok = ok && in_.str(x);
    else if constexpr (std::is_same_v<T, Vec3>) ok = ok && in_.vec3(x);
    else ok = ok && in_.quat(x);
    if (!ok) return !(failed_ = true);
    v = std::move(x);
    return true;
  }

  bool failed() const { return failed_; }
  size_t written() const { return written_; }
  const net::Bytes& data() const { return out_.data(); }
  net::Bytes take() { return out_.take(); }

 private:
  // The carried types in tag order: a value's tag is its place here, from 1, so this order
  // is part of the wire format.
  using Values = std::tuple<bool, int, float, std::string, Vec3, Quat>;
  template <class T, size_t... I> static constexpr uint8_t tag_in(std::index_sequence<I...>) {
    uint8_t t = 0;
    ((std::is_same_v<T, std::tuple_element_t<I, Values>> ? (t = static_cast<uint8_t>(I + 1)) : 0), ...);
    return t;
  }
  template <class T> static constexpr uint8_t tag() {
    return tag_in<T>(std::make_index_sequence<std::tuple_size_v<Values>>{});
  }
  template <class T> static constexpr bool is_value = tag<T>() != 0;

  NetStream(bool writing, std::span<const uint8_t> data) : writing_(writing), in_(data) {}
  bool expect(uint8_t tag);
  bool writing_;
  bool failed_ = false;
  size_t written_ = 0;
  net::WireWriter out_;
  net::WireReader in_;
};

// Base of components that a view observes (its "observed" list in scene data).
class StreamObserver : public Component {
  WY_COMPONENT(StreamObserver)
 public:
  static void describe(TypeBuilder<StreamObserver>&) {}
  // Writing on the owner's client, reading on the others.
  virtual void on_stream(NetStream&) {}
};

}  // namespace wy
