#pragma once
// Bounds on data read from outside (scene data, templates, the build list, the save file):
// larger or deeper input is refused with an error before it costs memory in proportion to it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wy {

constexpr std::uintmax_t max_data_file_bytes = std::uintmax_t{64} << 20;
constexpr int max_data_nesting = 128;  // arrays and objects inside one another

// A whole file of at most max_data_file_bytes. Nullopt when it is missing (`error` empty),
// cannot be read or is too large (`error` says which, without the file name).
std::optional<std::string> read_data_file(const std::filesystem::path& file, std::string& error);

}  // namespace wy
