#pragma once
// Where a world keeps what outlives a run: the preferences file and the save file. A world
// starts in memory, so tests never touch the user's files; an application moves it to disk,
// by default under the user's data directory ($XDG_DATA_HOME, else ~/.local/share).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace wy {

class World;

class Storage {
 public:
  explicit Storage(World& w);

  // Keeps files under `root`/<world name>/; an empty root takes the user's data directory.
  void use_disk(std::filesystem::path root = {});
  void use_memory();
  bool on_disk() const { return on_disk_; }
  // The world's own folder (created on first write).
  std::filesystem::path world_dir() const;
  // The user's data directory for this application, by the XDG rules.
  static std::filesystem::path default_root();
  // A file name that stays inside the world's folder: no separators, no "." or "..".
  static bool valid_name(std::string_view name);

  // Nullopt when the file is missing or, with `error` set when given, cannot be read or is
  // over max_data_file_bytes.
  std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const;
  // Written to a temporary file, flushed to the device, then renamed over the old one: a
  // crash leaves the old file or the new one, never a torn one.
  bool write_atomic(std::string_view name, std::string_view text);
  bool exists(std::string_view name) const;
  bool remove(std::string_view name);
  // Renames a bad file out of the way to the first free "<name>.bad-N" (no upper bound) and
  // returns the new name.
  std::optional<std::string> move_aside(std::string_view name);

 private:
  bool check(std::string_view name) const;
  World& world_;
  bool on_disk_ = false;
  std::filesystem::path root_;
  std::map<std::string, std::string, std::less<>> memory_;
};

}  // namespace wy
