/*
 * Reads and writes preferences by their row, checking that the stored type is the one the row
 * declares. Reads go through typed, which yields a pointer only on a match; read_pref turns null
 * into a fallback and pref_present turns it into false. Presence-only keys skip that result and
 * ask the store directly. Writes go straight to the store, except that a float must be finite. The
 * sets of keys already warned about belong to the world, so they are shared by all callers using
 * it.
 */
#include "frontend/stored_prefs.h"

#include <cmath>
#include <set>

#include "platform/core/world.h"
#include "platform/prefs/preferences.h"

namespace game {

namespace {

// Keys already reported in this world, so a key read every frame warns once.
struct PrefWarnings {
  // Kept apart from the refused writes, so a key reported for one reason can still be reported for
  // the other.
  std::set<std::string, std::less<>> clashes;
  std::set<std::string, std::less<>> refused;
};

const char* type_name(PrefType t) {
  switch (t) {
    case PrefType::int_: return "an int";
    case PrefType::float_: return "a float";
    case PrefType::string: return "a string";
  }
  return "?";
}

const char* type_name(const wy::PrefValue& v) {
  if (std::holds_alternative<int>(v)) return "an int";
  if (std::holds_alternative<float>(v)) return "a float";
  return "a string";
}

// The text completes the warning in typed, after "it" and before "until written again", so it must
// stay a verb phrase.
const char* clash_reading(PrefMissing rule) {
  switch (rule) {
    case PrefMissing::absent: return "counts as present";
    case PrefMissing::presence_first: return "counts as absent";
    default: return "reads as its default";
  }
}

// A type outside the three cases matches nothing, and the value is then treated as a clash.
bool holds(const wy::PrefValue& v, PrefType t) {
  switch (t) {
    case PrefType::int_: return std::holds_alternative<int>(v);
    case PrefType::float_: return std::holds_alternative<float>(v);
    case PrefType::string: return std::holds_alternative<std::string>(v);
  }
  return false;
}

// The stored value when it has the row's type; null when absent or stored in another type
// (reported once).
const wy::PrefValue* typed(wy::World& w, const PrefKey& row) {
  const wy::PrefValue* v = w.get<wy::Preferences>().stored(row.key);
  // An absent key returns null here without a warning. A float row holding the int 1 goes on to
  // the warning below, and its reader then gets the fallback.
  if (!v || holds(*v, row.type)) return v;
  auto& warned = w.get<PrefWarnings>().clashes;
  // insert reports true only for a key not yet in the set, which limits the warning to the first
  // clash.
  if (warned.insert(std::string(row.key)).second)
    w.log().warn("preferences: \"{}\" is stored as {}, not {}; it {} until written again", row.key,
                 type_name(*v), type_name(row.type), clash_reading(row.missing_rule));
  return nullptr;
}

}  // namespace

int read_pref(wy::World& w, IntPref key) { return read_pref(w, key, static_cast<int>(key.row->missing)); }
float read_pref(wy::World& w, FloatPref key) { return read_pref(w, key, static_cast<float>(key.row->missing)); }
std::string read_pref(wy::World& w, StringPref key) { return read_pref(w, key, {}); }

int read_pref(wy::World& w, IntPref key, int fallback) {
  const wy::PrefValue* v = typed(w, *key.row);
  // std::get throws on the wrong alternative. typed has compared the value with the row's type, so
  // an IntPref must point to an int row; the float and string readers rely on the same match.
  return v ? std::get<int>(*v) : fallback;
}

float read_pref(wy::World& w, FloatPref key, float fallback) {
  const wy::PrefValue* v = typed(w, *key.row);
  return v ? std::get<float>(*v) : fallback;
}

std::string read_pref(wy::World& w, StringPref key, std::string_view fallback) {
  const wy::PrefValue* v = typed(w, *key.row);
  return v ? std::get<std::string>(*v) : std::string(fallback);
}

bool pref_present(wy::World& w, const PrefKey& row) {
  if (row.missing_rule == PrefMissing::absent) {
    typed(w, row);  // reports a clash; the key counts as present all the same
    return w.get<wy::Preferences>().has_key(row.key);
  }
  // A string "1" under an int row counts as absent here, while a stored int 0 counts as present.
  return typed(w, row) != nullptr;
}

namespace detail {

void write_int(wy::World& w, const PrefKey& row, int value) { w.get<wy::Preferences>().set_int(row.key, value); }

void write_float(wy::World& w, const PrefKey& row, float value) {
  if (!std::isfinite(value)) {
    // Such a value would not survive the store's file; keeping the old one loses nothing.
    if (w.get<PrefWarnings>().refused.insert(std::string(row.key)).second)
      w.log().warn("preferences: \"{}\" = {} is not a finite number; not stored, the stored value stays", row.key,
                   value);
    return;
  }
  w.get<wy::Preferences>().set_float(row.key, value);
}

void write_string(wy::World& w, const PrefKey& row, std::string_view value) {
  w.get<wy::Preferences>().set_string(row.key, value);
}

}  // namespace detail

// Works whatever type is stored, so deleting also ends a type clash; later reads then use their
// fallback.
void delete_pref(wy::World& w, const PrefKey& row) { w.get<wy::Preferences>().delete_key(row.key); }

}  // namespace game
