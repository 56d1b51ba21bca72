#include "platform/prefs/preferences.h"

#include "platform/app/storage.h"
#include "platform/core/world.h"
#include "platform/prefs/detail/sqlite_backend.h"

namespace wy {

Preferences::Preferences(World& w) : world_(w) {}
Preferences::~Preferences() = default;

void Preferences::use_backend(std::unique_ptr<PrefsBackend> backend) {
  backend_ = std::move(backend);
  cache_.clear();
  if (!backend_->load_all(cache_))
    world_.log().error("preferences: cannot read the stored values: {}", backend_->last_error());
}

void Preferences::use_memory() { use_backend(std::make_unique<MemoryPrefsBackend>()); }

bool Preferences::open_file(const std::filesystem::path& file) {
  std::string error;
  auto b = SqlitePrefsBackend::open(file, error);
  if (!b) {
    // Keep working for this run; nothing is lost that was stored before.
    world_.log().error("preferences: {}; this run keeps them in memory", error);
    use_memory();
    return false;
  }
  auto* raw = b.get();
  use_backend(std::move(b));
  if (raw->skipped_rows() > 0)
    world_.log().warn("preferences: {} unreadable entries in {} were skipped", raw->skipped_rows(), file.string());
  return true;
}

void Preferences::ensure() {
  if (backend_) return;
  Storage& storage = world_.get<Storage>();
  if (storage.on_disk()) open_file(storage.world_dir() / "prefs.sqlite3");
  else use_memory();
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
