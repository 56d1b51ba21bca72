/*
 * Saves a screenshot under a checked file name. capture takes a frame from source_ when one is
 * set, otherwise a plain fill from background_frame, then encodes it, writes it and records it. A
 * failed step logs a warning and returns false.
 */
#include "platform/render/screenshot.h"

#include <algorithm>
#include <cmath>

#include "platform/app/storage.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/png_encode.h"

namespace wy {

namespace {
// The clamp keeps bright values from wrapping: 1.5 would become 383 and end as 127. 0.5 gives 128.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

// Black when there is no main camera, and opaque whatever the camera colour's alpha.
Frame Screenshots::background_frame() const {
  auto& input = world_.get<Input>();
  Frame f;
  f.width = input.screen_width();
  f.height = input.screen_height();
  Color c{0, 0, 0, 1};
  if (Camera* cam = main_camera(world_)) c = cam->backgroundColor;
  const std::uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), 255};
  // A negative size gives an empty buffer, which encode_png then refuses.
  f.rgba.resize(static_cast<std::size_t>(std::max(0, f.width)) * static_cast<std::size_t>(std::max(0, f.height)) * 4);
  for (std::size_t i = 0; i < f.rgba.size(); i += 4) std::copy(px, px + 4, f.rgba.begin() + static_cast<std::ptrdiff_t>(i));
  return f;
}

bool Screenshots::capture(std::string_view file_name) {
  if (!Storage::valid_name(file_name)) {
    world_.log().warn("screenshot: \"{}\" is not a file name inside the world's folder", file_name);
    return false;
  }
  const Frame frame = source_ ? source_() : background_frame();
  std::string error;
  const auto png = encode_png(frame.width, frame.height, frame.rgba, error);
  if (!png) {
    world_.log().warn("screenshot {}: {}", file_name, error);
    return false;
  }
  if (!world_.get<Storage>().write_atomic(file_name, *png)) {
    world_.log().warn("screenshot {}: cannot be written", file_name);
    return false;
  }
  // Reached only after the write succeeded, so failed captures leave no record.
  records_.push_back({std::string(file_name), world_.time()});
  return true;
}

}  // namespace wy
