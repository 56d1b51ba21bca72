/*
 * Encodes small RGBA buffers to PNG and reads them back with libpng's simplified API, so the
 * encoder is checked against an independent decoder. Buffers whose length disagrees with the
 * stated size must be refused with an error text.
 */
#include "platform/render/png_encode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

TEST(PngEncode, RoundTripsPixelsInRowOrder) {
  const int w = 3, h = 2;
  std::vector<std::uint8_t> rgba(w * h * 4);
  // The 24 bytes run 0, 7, 14 up to 161 without wrapping, so they are all different and a swapped
  // row or channel would show.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7);
  std::string error;
  auto bytes = wy::encode_png(w, h, rgba, error);
  ASSERT_TRUE(bytes) << error;

  png_image image;
  // libpng wants the struct zeroed and its version set before the read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes->data(), bytes->size()));
  image.format = PNG_FORMAT_RGBA;
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, rgba);
}

TEST(PngEncode, RefusesSizesThatDoNotMatch) {
  std::vector<std::uint8_t> rgba(16);
  std::string error;
  EXPECT_FALSE(wy::encode_png(0, 4, rgba, error));
  EXPECT_FALSE(error.empty());
  error.clear();
  // 3 by 3 pixels need 36 bytes and the buffer has 16, which is exactly what 2 by 2 takes below.
  EXPECT_FALSE(wy::encode_png(3, 3, rgba, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(wy::encode_png(2, 2, rgba, error));
}

}  // namespace
