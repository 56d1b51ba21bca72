#pragma once
// Preferences in one SQLite table. Every change is its own committed transaction in WAL mode
// with synchronous=NORMAL: a killed process loses nothing it had written.
#include <filesystem>
#include <memory>

#include "platform/prefs/backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wy {

class SqlitePrefsBackend : public PrefsBackend {
 public:
  // Null, with `error` set, when the file cannot be opened or is not a preferences file;
  // `unreadable` tells the second (the file holds no store this can read) from the first.
  static std::unique_ptr<SqlitePrefsBackend> open(const std::filesystem::path& file, std::string& error,
                                                  bool* unreadable = nullptr);
  ~SqlitePrefsBackend() override;

  bool load_all(PrefMap& out) override;
  bool put(const std::string& key, const PrefValue& value) override;
  bool erase(const std::string& key) override;
  bool erase_all() override;
  // Rows of the table that could not be read as a preference (skipped by load_all).
  size_t skipped_rows() const { return skipped_; }
  // The last load_all failed because the file is damaged rather than busy or unreachable.
  bool damaged() const { return damaged_; }

 private:
  SqlitePrefsBackend() = default;
  bool run(sqlite3_stmt* s);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  size_t skipped_ = 0;
  bool damaged_ = false;
};

}  // namespace wy
