#pragma once
// State streams: the owner of a view writes its observed components' values at the stream
// rate and every other client reads them back in the same order.
#include <string>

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

  void write(bool v);
  void write(int v);
  void write(float v);
  void write(const std::string& v);
  void write(const char* v) { write(std::string(v)); }
  void write(Vec3 v);
  void write(Quat v);
  template <class T> void write(T) = delete;  // no silent conversions (double, size_t, ...)

  // False, and the stream failed, past the end or on a value of another type. A handler
  // reads all its values before it applies any, so a failed update leaves it unchanged.
  bool read(bool& v);
  bool read(int& v);
  bool read(float& v);
  bool read(std::string& v);
  bool read(Vec3& v);
  bool read(Quat& v);

  bool failed() const { return failed_; }
  size_t written() const { return written_; }
  const net::Bytes& data() const { return out_.data(); }
  net::Bytes take() { return out_.take(); }

 private:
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
