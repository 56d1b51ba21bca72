// Checks of what a client keeps outside its scene objects: shared materials by name, and its
// stored preferences.
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "app/scenario/executor.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"

namespace wy::scenario {
namespace {

// What a preference holds, in the type it was stored with; unset when it is missing.
Value stored_value(Preferences& p, const std::string& key) {
  if (!p.has_key(key)) return {};
  const float f = p.get_float(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(f)) return f;  // a float is never stored as NaN
  static const std::string none = "\x01(not a string)";
  if (std::string s = p.get_string(key, none); s != none) return s;
  return p.get_int(key);
}

}  // namespace

// `expect C material NAME OP COLOUR`
void Executor::expect_material(const Command& c) {
  const auto& a = c.args;
  const std::shared_ptr<Material> m = session_->world(c.client).get<Materials>().find(a[1].text);
  if (!m) throw Failure{fmt::format("client {}: no shared material \"{}\"", c.client, a[1].text)};
  Value want;
  std::string e;
  if (!parse_value(value_text(a, 3), FieldKind::Color, want, e)) throw Failure{e};
  expect_holds(c, fmt::format("material \"{}\"", a[1].text), m->color(), *parse_op(a[2].text), want);
}

// `expect C pref KEY exists|absent` or `expect C pref KEY OP VALUE`, VALUE read in the type
// the key is stored with.
void Executor::expect_pref(const Command& c) {
  const auto& a = c.args;
  const std::string subject = fmt::format("pref \"{}\"", a[1].text);
  const Value found = stored_value(session_->world(c.client).get<Preferences>(), a[1].text);
  if (a.size() == 3) {
    const bool want = a[2].text == "exists";
    if ((found.index() != 0) != want)
      throw Failure{fmt::format("client {}: expected {} to be {}, found {}", c.client, subject, a[2].text,
                                found.index() == 0 ? "none stored" : format_value(found))};
    return;
  }
  if (found.index() == 0) throw Failure{fmt::format("client {}: expected {} {} {}, found none stored", c.client, subject, a[2].text, value_text(a, 3))};
  Value want;
  std::string e;
  if (!parse_value(value_text(a, 3), *kind_of(found), want, e)) throw Failure{fmt::format("{}: {}", subject, e)};
  expect_holds(c, subject, found, *parse_op(a[2].text), want);
}

}  // namespace wy::scenario
