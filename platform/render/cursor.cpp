/*
 * Takes over a new cursor look when it differs from the held one, forcing software off without an
 * image.
 */
#include "platform/render/cursor.h"

namespace wy {

void CursorState::set(std::string image, Vec2 hot_spot, bool software) {
  if (image == image_ && hot_spot.x == hot_spot_.x && hot_spot.y == hot_spot_.y && software == software_) return;
  image_ = std::move(image);
  hot_spot_ = hot_spot;
  software_ = !image_.empty() && software;
  ++changes_;
}

}  // namespace wy
