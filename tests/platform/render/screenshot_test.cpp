/*
 * Captures screenshots into a world's storage and decodes the stored PNG to check size and pixels.
 * Without a frame source the picture is filled with the main camera's background at screen size;
 * with one, the source's frame is written instead. The fixture keeps storage in memory, so capture
 * and read meet there and not on disk.
 */
#include "platform/render/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "platform/app/storage.h"
#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace {

// Returns RGBA bytes, or an empty vector when libpng refuses the data. The sizes are written only
// once the header has been read, so callers set them to 0 first.
std::vector<std::uint8_t> decode(const std::string& bytes, unsigned& w, unsigned& h) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  w = image.width;
  h = image.height;
  std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  return px;
}

struct Shots : ::testing::Test {
  Shots() { w.get<wy::Storage>().use_memory(); }
  wy::World w;
};

TEST_F(Shots, HeadlessTheFrameIsTheScreenInTheMainCamerasBackground) {
  w.get<wy::Input>().inject().screen_size(40, 20);
  auto& cam = w.create_object("Main Camera");
  cam.set_tag("MainCamera");
  cam.add_component<wy::Camera>().backgroundColor = wy::Color(0, 1, 0.5f, 1);
  w.step();
  ASSERT_TRUE(w.get<wy::Screenshots>().capture("shot.png"));
  unsigned width = 0, height = 0;
  const auto px = decode(*w.get<wy::Storage>().read("shot.png"), width, height);
  ASSERT_EQ(px.size(), 40u * 20u * 4u);
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 20u);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  // 0.5 * 255 is 127.5, which is rounded up to 128.
  EXPECT_EQ(px[2], 128);
  EXPECT_EQ(px[3], 255);
  // Third from the end is the green byte of the last pixel, so the fill reaches the far corner.
  EXPECT_EQ(px[px.size() - 3], 255);
}

TEST_F(Shots, ARenderersFrameReplacesTheOlderFile) {
  auto& shots = w.get<wy::Screenshots>();
  // This capture has neither a camera added by the test nor a frame source, and still succeeds.
  ASSERT_TRUE(shots.capture("shot.png"));
  shots.set_frame_source([] { return wy::Frame{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}}; });
  // The step moves game time on, so the second record gets a later time than the first.
  w.step();
  ASSERT_TRUE(shots.capture("shot.png"));
  unsigned width = 0, height = 0;
  const auto px = decode(*w.get<wy::Storage>().read("shot.png"), width, height);
  EXPECT_EQ(px, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
  ASSERT_EQ(shots.records().size(), 2u);
  EXPECT_GT(shots.records()[1].game_time, shots.records()[0].game_time);
}

}  // namespace
