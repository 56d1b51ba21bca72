#pragma once
// The byte level of the network protocol: little-endian fixed-width floats, LEB128 varints
// (zigzag for signed values) and length-prefixed strings. Every read is bounds-checked; a
// failed read poisons the reader so a decoder can check once at the end.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace wy::net {

using Bytes = std::vector<uint8_t>;

// Upper bounds a decoder enforces on anything a peer sends.
struct WireLimits {
  size_t max_message = 64 * 1024;  // whole encoded message
  size_t max_string = 4096;        // any one string, in bytes
  size_t max_list = 1024;          // entries of any one list
};

class WireWriter {
 public:
  void u8(uint8_t v) { out_.push_back(v); }
  void boolean(bool v) { u8(v ? 1 : 0); }
  void varuint(uint64_t v);
  void varint(int64_t v) { varuint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void f32(float v);
  void str(std::string_view s);
  void bytes(std::span<const uint8_t> b);  // length-prefixed
  void vec3(Vec3 v) { f32(v.x); f32(v.y); f32(v.z); }
  void quat(Quat q) { f32(q.x); f32(q.y); f32(q.z); f32(q.w); }
  size_t size() const { return out_.size(); }
  const Bytes& data() const { return out_; }
  Bytes take() { return std::move(out_); }

 private:
  Bytes out_;
};

class WireReader {
 public:
  explicit WireReader(std::span<const uint8_t> in, const WireLimits& limits = {})
      : in_(in), limits_(limits) {}
  bool u8(uint8_t& v);
  bool boolean(bool& v);
  bool varuint(uint64_t& v);
  bool varint(int64_t& v);
  // Signed value that must fit in an int.
  bool i32(int& v);
  // Unsigned count no larger than the list limit.
  bool count(size_t& n);
  bool f32(float& v);  // NaN and infinities are refused
  bool str(std::string& s);
  bool bytes(Bytes& b);
  bool vec3(Vec3& v) { return f32(v.x) && f32(v.y) && f32(v.z); }
  bool quat(Quat& q) { return f32(q.x) && f32(q.y) && f32(q.z) && f32(q.w); }

  bool ok() const { return ok_; }
  bool at_end() const { return pos_ == in_.size(); }
  size_t remaining() const { return in_.size() - pos_; }
  // Why the first failed read failed ("truncated", "string too long", ...).
  const char* error() const { return error_; }
  bool fail(const char* why) {
    if (ok_) error_ = why;
    ok_ = false;
    return false;
  }
  const WireLimits& limits() const { return limits_; }

 private:
  std::span<const uint8_t> in_;
  WireLimits limits_;
  size_t pos_ = 0;
  bool ok_ = true;
  const char* error_ = "";
};

}  // namespace wy::net
