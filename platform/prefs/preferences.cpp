/*
 * Answers reads from an in-memory cache and sends each change to a backend first, updating the
 * cache once the backend has accepted it, so a failed write leaves both as they were. Reads and
 * changes pass through ensure(), which picks a backend on first use. A file store comes in through
 * attach() and open_store(), which fill the cache before the backend is swapped in and fall back
 * to memory when the file cannot be used. Failures are logged, not thrown.
 */
#include "platform/prefs/preferences.h"

#include "platform/app/storage.h"
#include "platform/core/world.h"
#include "platform/prefs/detail/sqlite_backend.h"

namespace wy {

Preferences::Preferences(World& w) : world_(w) {}
Preferences::~Preferences() = default;

// The backend must not be null, since it is read at once. The cache is emptied first so that keys
// of the previous backend do not show through. When reading fails, the new backend stays in place
// all the same.
void Preferences::use_backend(std::unique_ptr<PrefsBackend> backend) {
  backend_ = std::move(backend);
  cache_.clear();
  if (!backend_->load_all(cache_))
    world_.log().error("preferences: cannot read the stored values: {}", backend_->last_error());
}

void Preferences::use_memory() { use_backend(std::make_unique<MemoryPrefsBackend>()); }

bool Preferences::open_file(const std::filesystem::path& file) { return attach(file, false); }

// Callers dereference backend_ right after this, so both branches must leave it set. That holds
// even for a bad file, because open_store() then switches to memory.
void Preferences::ensure() {
  if (backend_) return;
  Storage& storage = world_.get<Storage>();
  if (storage.on_disk()) attach(storage.world_dir() / file_name, true);
  else use_memory();
}

bool Preferences::attach(const std::filesystem::path& file, bool recover) {
  auto b = open_store(file, recover);
  // Memory is already in use at this point, so a false result still leaves a working store.
  if (!b) return false;
  // skipped_rows() belongs to the SQLite class, while backend_ holds the base type. The raw
  // pointer stays good after the move because backend_ now owns the object.
  auto* raw = b.get();
  backend_ = std::move(b);
  if (raw->skipped_rows() > 0)
    world_.log().warn("preferences: {} unreadable entries in {} were skipped", raw->skipped_rows(), file.string());
  return true;
}

std::unique_ptr<SqlitePrefsBackend> Preferences::open_store(const std::filesystem::path& file, bool recover) {
  std::string error;
  bool unreadable = false;
  auto b = SqlitePrefsBackend::open(file, error, &unreadable);
  if (b && !b->load_all(cache_)) {
    error = file.string() + ": cannot read: " + b->last_error();
    // A file that is merely busy does not count as unreadable, so it is not moved aside below.
    unreadable = b->damaged();
    // The backend is destroyed before the file is renamed, so it no longer works on it.
    b.reset();
  }
  if (b) return b;
  // A load that failed part way may have left entries behind.
  cache_.clear();
  std::optional<std::string> aside;
  if (recover && unreadable) aside = move_aside(file);
  if (!aside) {
    // Keep working for this run; nothing is lost that was stored before.
    world_.log().error("preferences: {}; this run keeps them in memory", error);
    use_memory();
    return nullptr;
  }
  world_.log().warn("preferences: {}; kept as {} and started afresh in {}", error, *aside, file.string());
  b = SqlitePrefsBackend::open(file, error);
  if (b && b->load_all(cache_)) return b;
  world_.log().error("preferences: {}; this run keeps them in memory", b ? b->last_error() : error);
  use_memory();
  return nullptr;
}

// A file that is no readable store is kept for whoever wants it back, and a fresh one takes
// its place, so what the player changes from now on is kept. Returns the kept file.
std::optional<std::string> Preferences::move_aside(const std::filesystem::path& file) {
  Storage& storage = world_.get<Storage>();
  auto aside = storage.move_aside(file.filename().string());
  if (!aside) return std::nullopt;
  const auto kept = storage.world_dir() / *aside;
  std::error_code ec;
  for (const char* journal : {"-wal", "-shm"})  // a stale journal must not replay into the fresh file
    if (std::filesystem::exists(file.string() + journal, ec))
      std::filesystem::rename(file.string() + journal, kept.string() + journal, ec);
  return kept.string();
}

PrefsBackend& Preferences::backend() {
  ensure();
  return *backend_;
}

const PrefValue* Preferences::find(std::string_view key) {
  ensure();
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : &it->second;
}

bool Preferences::has_key(std::string_view key) { return find(key) != nullptr; }

int Preferences::get_int(std::string_view key, int fallback) {
  const PrefValue* v = find(key);
  // get_if matches the exact type: a key stored as the float 2.0 gives the fallback here, not 2.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) {
  const PrefValue* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : fallback;
}

std::string Preferences::get_string(std::string_view key, std::string_view fallback) {
  const PrefValue* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(fallback);
}

void Preferences::put(std::string_view key, PrefValue value) {
  ensure();
  auto it = cache_.find(key);
  if (it != cache_.end() && same_pref(it->second, value)) return;
  std::string k(key);
  // On failure the cache keeps the old value, so a later put() of the same new value does not
  // count as unchanged and tries the backend again.
  if (!backend_->put(k, value)) {
    world_.log().error("preferences: cannot store \"{}\": {}", key, backend_->last_error());
    return;
  }
  cache_[std::move(k)] = std::move(value);
}

void Preferences::set_int(std::string_view key, int value) { put(key, value); }
void Preferences::set_float(std::string_view key, float value) { put(key, value); }
void Preferences::set_string(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void Preferences::delete_key(std::string_view key) {
  ensure();
  auto it = cache_.find(key);
  if (it == cache_.end()) return;
  // The key is passed from the cache entry itself, so the entry has to stay until the backend is
  // done.
  if (!backend_->erase(it->first)) {
    world_.log().error("preferences: cannot delete \"{}\": {}", key, backend_->last_error());
    return;
  }
  cache_.erase(it);
}

void Preferences::delete_all() {
  ensure();
  if (!backend_->erase_all()) {
    world_.log().error("preferences: cannot delete all: {}", backend_->last_error());
    return;
  }
  cache_.clear();
}

}  // namespace wy
