/*
 * Checks the type tag before each read; one failure fails all later reads.
 */
#include "platform/net/stream.h"

namespace wy {

bool NetStream::expect(uint8_t tag) {
  uint8_t t = 0;
  if (writing_ || failed_ || !in_.u8(t) || t != tag) {
    failed_ = true;
    return false;
  }
  return true;
}

}  // namespace wy
