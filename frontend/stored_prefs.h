#pragma once
// The one way game code reads and writes the stored preferences: through the typed keys of
// shared/prefs.h, so every key is kept in its row's type. A value stored in another type (an
// older build, a hand edit) reads as the row's reader kind says: the default for value
// readers, absent for presence-first readers, present for presence-only keys; it is reported
// once per key and run, and the next write replaces it. A float write of NaN or an infinity is
// refused and the stored value stays.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "shared/prefs.h"

namespace wy {
class World;
}

namespace game {

// With the row's default at read (numbers: its `missing`; strings: empty).
int read_pref(wy::World& w, IntPref key);
float read_pref(wy::World& w, FloatPref key);
std::string read_pref(wy::World& w, StringPref key);
// With the reader's own default, where readers of one key differ (the volume mixer's 0).
int read_pref(wy::World& w, IntPref key, int fallback);
float read_pref(wy::World& w, FloatPref key, float fallback);
std::string read_pref(wy::World& w, StringPref key, std::string_view fallback);

// Presence-only keys: stored in any type. Every other key: stored in its row's type.
bool pref_present(wy::World& w, const PrefKey& row);
template <class T> bool pref_present(wy::World& w, TypedPref<T> key) { return pref_present(w, *key.row); }

namespace detail {
void write_int(wy::World& w, const PrefKey& row, int value);
void write_float(wy::World& w, const PrefKey& row, float value);
void write_string(wy::World& w, const PrefKey& row, std::string_view value);
}  // namespace detail

// Only the row's own type is accepted: no narrowing, no bool or double for a number.
template <class T, class V>
  requires(std::same_as<std::remove_cvref_t<V>, T> ||
           (std::same_as<T, std::string> && std::convertible_to<V, std::string_view> &&
            !std::is_arithmetic_v<std::remove_cvref_t<V>>))
void write_pref(wy::World& w, TypedPref<T> key, V&& value) {
  if constexpr (std::same_as<T, int>) detail::write_int(w, *key.row, value);
  else if constexpr (std::same_as<T, float>) detail::write_float(w, *key.row, value);
  else detail::write_string(w, *key.row, std::string_view(value));
}

void delete_pref(wy::World& w, const PrefKey& row);
template <class T> void delete_pref(wy::World& w, TypedPref<T> key) { delete_pref(w, *key.row); }

}  // namespace game
