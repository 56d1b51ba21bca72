/*
 * Reads a whole file into memory under a size cap. A regular file is refused early by its reported
 * size, and the read loop counts the bytes again for whatever passes that check.
 */
#include "platform/core/data_file.h"

#include <fstream>

namespace wy {

std::optional<std::string> read_data_file(const std::filesystem::path& file, std::string& error) {
  error.clear();
  const std::string too_large = "larger than " + std::to_string(max_data_file_bytes >> 20) + " MiB, the limit for data files";
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) return std::nullopt;
  if (std::filesystem::is_directory(status)) {
    error = "is a folder, not a file";
    return std::nullopt;
  }
  if (std::filesystem::is_regular_file(status)) {
    auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > max_data_file_bytes) {
      error = "is " + too_large;
      return std::nullopt;
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  // The size may change after the check (or not be known, for a pipe): read at most one byte
  // past the limit.
  std::string text;
  char chunk[1 << 16];
  // The last chunk is usually short: read() then fails but gcount() is still positive. A
  // 70000-byte file arrives as 65536 bytes, then 4464.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<size_t>(in.gcount()));
    if (text.size() > max_data_file_bytes) {
      error = "is " + too_large;
      return std::nullopt;
    }
  }
  // Reaching the end sets only eof and fail; bad means a real read error.
  if (in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  return text;
}

}  // namespace wy
