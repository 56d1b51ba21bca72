/*
 * Encodes values into a growing byte vector and decodes them from a span with a moving position.
 * WireReader checks lengths and limits before it copies, and its first failure sticks: u8() and
 * f32() refuse once `ok_` is false, and the other readers go through them.
 */
#include "platform/net/wire.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace wy::net {

void WireWriter::varuint(uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low eight bits, whose top bit says that more follows: 300 becomes 0xAC
    // 0x02.
    out_.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out_.push_back(static_cast<uint8_t>(v));
}

void WireWriter::f32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void WireWriter::str(std::string_view s) {
  varuint(s.size());
  out_.insert(out_.end(), s.begin(), s.end());
}

void WireWriter::bytes(std::span<const uint8_t> b) {
  varuint(b.size());
  out_.insert(out_.end(), b.begin(), b.end());
}

bool WireReader::u8(uint8_t& v) {
  if (!ok_) return false;
  if (pos_ >= in_.size()) return fail("truncated");
  v = in_[pos_++];
  return true;
}

bool WireReader::boolean(bool& v) {
  uint8_t b;
  if (!u8(b)) return false;
  if (b > 1) return fail("bad bool");
  v = b == 1;
  return true;
}

bool WireReader::varuint(uint64_t& v) {
  v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    uint8_t b;
    if (!u8(b)) return false;
    // The tenth byte starts at bit 63, so just its lowest bit fits in 64; refusing anything above
    // 1 also refuses an eleventh byte.
    if (shift == 63 && b > 1) return fail("varint overflow");
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return true;
  }
  return fail("varint overflow");
}

bool WireReader::varint(int64_t& v) {
  uint64_t u;
  if (!varuint(u)) return false;
  // Undoes the zigzag: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
  v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
  return true;
}

bool WireReader::i32(int& v) {
  int64_t x;
  if (!varint(x)) return false;
  if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
    return fail("int out of range");
  v = static_cast<int>(x);
  return true;
}

bool WireReader::count(size_t& n) {
  uint64_t x;
  if (!varuint(x)) return false;
  if (x > limits_.max_list) return fail("list too long");
  n = static_cast<size_t>(x);
  return true;
}

bool WireReader::f32(float& v) {
  if (!ok_) return false;
  if (remaining() < 4) return fail("truncated");
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
  pos_ += 4;
  std::memcpy(&v, &bits, 4);
  if (!std::isfinite(v)) return fail("non-finite float");
  return true;
}

bool WireReader::str(std::string& s) {
  uint64_t n;
  if (!varuint(n)) return false;
  if (n > limits_.max_string) return fail("string too long");
  // Compared with what is left instead of adding n to `pos_`, so a huge length cannot wrap around.
  if (n > remaining()) return fail("truncated");
  s.assign(reinterpret_cast<const char*>(in_.data() + pos_), static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return true;
}

bool WireReader::bytes(Bytes& b) {
  uint64_t n;
  if (!varuint(n)) return false;
  if (n > limits_.max_message) return fail("block too long");
  if (n > remaining()) return fail("truncated");
  b.assign(in_.begin() + static_cast<std::ptrdiff_t>(pos_),
           in_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
  pos_ += static_cast<size_t>(n);
  return true;
}

}  // namespace wy::net
