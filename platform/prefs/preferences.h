#pragma once
// The preferences store of one world: ints, floats and strings by key. A missing key reads as
// 0, 0.0 or "" (or the reader's default); so does a key stored with another type. A write of
// the value already stored touches nothing, so writing a key every frame costs no I/O.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/backend.h"

namespace wy {

class World;
class SqlitePrefsBackend;

class Preferences {
 public:
  explicit Preferences(World& w);
  ~Preferences();

  // The store's file in the world's folder.
  static constexpr const char* file_name = "prefs.sqlite3";

  // Replaces the backend and reads what it holds. Without a call, the first use opens
  // "prefs.sqlite3" in the world's folder when its storage is on disk (a file there that is
  // not a readable store is moved aside as "prefs.sqlite3.bad-N" with a warning, and a fresh
  // one made), or memory otherwise. open_file() only reports such a file, and goes on in memory.
  void use_backend(std::unique_ptr<PrefsBackend> backend);
  void use_memory();
  bool open_file(const std::filesystem::path& file);

  bool has_key(std::string_view key);
  // The value under the key in whatever type it is stored, or null; valid until the next change.
  const PrefValue* stored(std::string_view key) { return find(key); }
  int get_int(std::string_view key, int fallback = 0);
  float get_float(std::string_view key, float fallback = 0.0f);
  std::string get_string(std::string_view key, std::string_view fallback = {});
  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  void delete_key(std::string_view key);
  void delete_all();

  PrefsBackend& backend();

 private:
  void ensure();
  bool attach(const std::filesystem::path& file, bool recover);
  std::unique_ptr<SqlitePrefsBackend> open_store(const std::filesystem::path& file, bool recover);
  std::optional<std::string> move_aside(const std::filesystem::path& file);
  const PrefValue* find(std::string_view key);
  void put(std::string_view key, PrefValue value);
  World& world_;
  std::unique_ptr<PrefsBackend> backend_;
  PrefMap cache_;
};

}  // namespace wy
