/*
 * Encodes RGBA pixels as PNG bytes in memory through libpng. Sizes are checked first, then libpng
 * pushes its output through append into a string. Its errors come back as a longjmp to the setjmp
 * in encode_png, which frees the libpng structs and returns nullopt.
 */
#include "platform/render/png_encode.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace wy {
namespace {

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), size);
}

// Nothing to flush, as the bytes go straight into a string.
void flush(png_structp) {}

// libpng requires that an error handler does not return, hence the jump.
void on_error(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "png error";
  longjmp(png_jmpbuf(png), 1);
}

void on_warning(png_structp, png_const_charp) {}

}  // namespace

std::optional<std::string> encode_png(int width, int height, std::span<const std::uint8_t> rgba,
                                      std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "image size is zero";
    return std::nullopt;
  }
  // Widened before multiplying, so large sizes do not overflow int. A 2 by 2 image needs 16 bytes.
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "pixel data does not match the image size";
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, on_error, on_warning);
  if (!png) {
    error = "png encoder could not start";
    return std::nullopt;
  }
  png_infop info = png_create_info_struct(png);
  std::string out;
  // Kept outside the jump so nothing with a destructor is live across it.
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // Rows point into the caller's pixels without copying; at width 3, row 2 starts at byte 24.
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgba.data() + static_cast<std::size_t>(y) * width * 4);
  // Must come before the write calls below, since on_error jumps back here.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (error.empty()) error = "png encoder failed";
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return std::nullopt;
  }
  png_set_write_fn(png, &out, append, flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // png_write_png takes its pixels from info, so the rows have to be set first.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace wy
