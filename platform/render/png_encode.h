#pragma once
// PNG encoding shared by screenshots (headless and drawn): pixels in, file bytes out, so the
// caller decides where and how atomically they land.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace wy {

// `rgba` holds width * height * 4 bytes, rows from the top. Nullopt when the size is zero,
// does not match, or the encoder fails (`error` says which).
std::optional<std::string> encode_png(int width, int height, std::span<const std::uint8_t> rgba,
                                      std::string& error);

}  // namespace wy
