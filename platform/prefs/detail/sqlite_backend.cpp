/*
 * Keeps preferences in a single SQLite table, one row per key with a kind number beside the value.
 * open prepares four statements that live as long as the connection; put, erase and erase_all bind
 * and hand theirs to run, which steps it, resets it and counts successes. load_all reads rows
 * back, skipping those whose kind and stored type disagree, and records whether a failure means
 * damage.
 */
#include "platform/prefs/detail/sqlite_backend.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace wy {

namespace {
// These numbers are stored in the file, so renumbering them would make existing rows load as
// another type or be skipped.
enum Kind : int { kind_int = 0, kind_float = 1, kind_string = 2 };

// The file is there but holds no readable store: not a database, damaged, or a table of
// another shape. A busy, locked or unwritable file is none of these.
bool damage(int rc) {
  // The low byte is the primary code; extended codes add detail above it, so 267 reduces to 11,
  // SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}
}  // namespace

bool same_pref(const PrefValue& a, const PrefValue& b) {
  // An int 1 and a float 1 differ; past this check the get on b cannot throw.
  if (a.index() != b.index()) return false;
  if (auto* fa = std::get_if<float>(&a)) {
    float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof(float)) == 0;
  }
  return a == b;
}

std::unique_ptr<SqlitePrefsBackend> SqlitePrefsBackend::open(const std::filesystem::path& file, std::string& error,
                                                             bool* unreadable) {
  if (unreadable) *unreadable = false;
  std::unique_ptr<SqlitePrefsBackend> b(new SqlitePrefsBackend());
  std::error_code ec;
  // The error code is not examined here: if the folder is missing, the open below fails and
  // reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // NOMUTEX leaves locking to the caller: two threads must not use this connection at the same
  // time.
  int rc = sqlite3_open_v2(file.c_str(), &b->db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  auto fail = [&](const char* step) {
    error = file.string() + ": " + step + ": " + (b->db_ ? sqlite3_errmsg(b->db_) : sqlite3_errstr(rc));
    if (unreadable && b->db_ && rc != SQLITE_CANTOPEN) *unreadable = damage(sqlite3_extended_errcode(b->db_));
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail("cannot open");
  rc = SQLITE_OK;
  // Set before the setup statements, which may themselves have to wait for another connection's
  // lock.
  sqlite3_busy_timeout(b->db_, 2000);
  // The value column has no declared type, so SQLite keeps integers, reals and text as bound, and
  // load_all can check them. An existing table is left as it is; if it lacks these columns,
  // preparing fails with SQLITE_ERROR, which damage accepts.
  const char* setup =
      "PRAGMA journal_mode=WAL;"
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
  if (sqlite3_exec(b->db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot set up");
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v2(b->db_, sql, -1, out, nullptr) == SQLITE_OK;
  };
  if (!prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &b->upsert_) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", &b->remove_) ||
      !prepare("DELETE FROM prefs", &b->clear_) ||
      !prepare("SELECT key, kind, value FROM prefs", &b->select_))
    return fail("cannot prepare");
  return b;
}

SqlitePrefsBackend::~SqlitePrefsBackend() {
  // Statements go first, since sqlite3_close refuses a connection that still has some.
  for (sqlite3_stmt* s : {upsert_, remove_, clear_, select_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

bool SqlitePrefsBackend::run(sqlite3_stmt* s) {
  int rc = sqlite3_step(s);
  bool ok = rc == SQLITE_DONE;
  if (!ok) error_ = sqlite3_errmsg(db_);
  // A statement must be reset before it can be bound again, and resetting keeps the old bindings,
  // so they are cleared separately.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  if (ok) ++writes_;
  return ok;
}

bool SqlitePrefsBackend::load_all(PrefMap& out) {
  out.clear();
  skipped_ = 0;
  int rc;
  while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(select_, 0);
    int kind = sqlite3_column_int(select_, 1);
    // The type is taken before any text conversion of this column, after which SQLite no longer
    // defines it.
    int type = sqlite3_column_type(select_, 2);
    if (!k) { ++skipped_; continue; }
    std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
    if (kind == kind_int && type == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select_, 2);
      // A stored 3000000000 exceeds 2147483647 and is skipped rather than wrapped.
      if (v < INT32_MIN || v > INT32_MAX) { ++skipped_; continue; }
      out[key] = static_cast<int>(v);
    } else if (kind == kind_float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      // Written by something else, a value may be beyond what a float holds.
      double v = sqlite3_column_double(select_, 2);
      if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) { ++skipped_; continue; }
      out[key] = static_cast<float>(v);
    } else if (kind == kind_string && type == SQLITE_TEXT) {
      const char* t = reinterpret_cast<const char*>(sqlite3_column_text(select_, 2));
      out[key] = std::string(t, static_cast<size_t>(sqlite3_column_bytes(select_, 2)));
    } else {
      ++skipped_;
    }
  }
  bool ok = rc == SQLITE_DONE;
  if (!ok) error_ = sqlite3_errmsg(db_);
  // Skipped rows do not count as damage; only a failed read can. On failure, out keeps the rows
  // read so far.
  damaged_ = !ok && damage(rc);
  sqlite3_reset(select_);
  return ok;
}

bool SqlitePrefsBackend::put(const std::string& key, const PrefValue& value) {
  // Explicit lengths keep embedded zero bytes, and SQLITE_TRANSIENT makes SQLite take its own copy
  // of the text.
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsert_, 2, kind_int);
    sqlite3_bind_int64(upsert_, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_int(upsert_, 2, kind_float);
    // Widening to double is exact, so a finite float comes back unchanged when load_all narrows
    // it.
    sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
  } else {
    const auto& s = std::get<std::string>(value);
    sqlite3_bind_int(upsert_, 2, kind_string);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  return run(upsert_);
}

// Deleting an absent key still ends in SQLITE_DONE, so it returns true and counts as a write.
bool SqlitePrefsBackend::erase(const std::string& key) {
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return run(remove_);
}

bool SqlitePrefsBackend::erase_all() { return run(clear_); }

}  // namespace wy
