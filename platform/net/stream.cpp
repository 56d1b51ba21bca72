#include "platform/net/stream.h"

namespace wy {
namespace {
enum Tag : uint8_t { tag_bool = 1, tag_int, tag_float, tag_string, tag_vec3, tag_quat };
}

void NetStream::write(bool v) { out_.u8(tag_bool); out_.boolean(v); ++written_; }
void NetStream::write(int v) { out_.u8(tag_int); out_.varint(v); ++written_; }
void NetStream::write(float v) { out_.u8(tag_float); out_.f32(v); ++written_; }
void NetStream::write(const std::string& v) { out_.u8(tag_string); out_.str(v); ++written_; }
void NetStream::write(Vec3 v) { out_.u8(tag_vec3); out_.vec3(v); ++written_; }
void NetStream::write(Quat v) { out_.u8(tag_quat); out_.quat(v); ++written_; }

bool NetStream::expect(uint8_t tag) {
  uint8_t t = 0;
  if (writing_ || failed_ || !in_.u8(t) || t != tag) {
    failed_ = true;
    return false;
  }
  return true;
}

bool NetStream::read(bool& v) {
  bool x;
  if (!expect(tag_bool) || !in_.boolean(x)) return !(failed_ = true);
  v = x;
  return true;
}
bool NetStream::read(int& v) {
  int x;
  if (!expect(tag_int) || !in_.i32(x)) return !(failed_ = true);
  v = x;
  return true;
}
bool NetStream::read(float& v) {
  float x;
  if (!expect(tag_float) || !in_.f32(x)) return !(failed_ = true);
  v = x;
  return true;
}
bool NetStream::read(std::string& v) {
  std::string x;
  if (!expect(tag_string) || !in_.str(x)) return !(failed_ = true);
  v = std::move(x);
  return true;
}
bool NetStream::read(Vec3& v) {
  Vec3 x;
  if (!expect(tag_vec3) || !in_.vec3(x)) return !(failed_ = true);
  v = x;
  return true;
}
bool NetStream::read(Quat& v) {
  Quat x;
  if (!expect(tag_quat) || !in_.quat(x)) return !(failed_ = true);
  v = x;
  return true;
}

}  // namespace wy
