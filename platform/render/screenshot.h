#pragma once
// Screenshots: the current frame as PNG, written atomically to a file of the world's folder,
// replacing an older file of that name. Headless, the frame is the screen size in the main
// camera's background colour; a renderer installs its drawn frame as the source.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wy {

class World;

struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

struct ScreenshotRecord {
  std::string name;
  double game_time = 0;
};

class Screenshots {
 public:
  explicit Screenshots(World& w) : world_(w) {}
  using FrameSource = std::function<Frame()>;
  void set_frame_source(FrameSource source) { source_ = std::move(source); }

  // False, with a log line, when the name leaves the world's folder or the frame cannot be
  // encoded or written; nothing else happens then.
  bool capture(std::string_view file_name);
  const std::vector<ScreenshotRecord>& records() const { return records_; }

  // The headless frame.
  Frame background_frame() const;

 private:
  World& world_;
  FrameSource source_;
  std::vector<ScreenshotRecord> records_;
};

}  // namespace wy
