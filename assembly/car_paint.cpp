/*
 * Moves two colours between named materials, the preferences store and a network stream. The
 * materials are the meeting point: neither component calls the other. On their first tick both
 * load the stored colours into their materials, and from then on SetColorCar copies its materials
 * back to the store every tick. A preset or a received update therefore only has to recolour a
 * material, and it is stored if SetColorCar names that same material.
 */
#include "assembly/car_paint.h"

#include <cmath>

#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "frontend/stored_prefs.h"
#include "platform/render/material.h"
#include "shared/prefs.h"

namespace game {

// The order red, green, blue is relied on by index in store and stored_paint.
const PaintKeys kPaintKeys1{prefkey::red, prefkey::green, prefkey::blue};
const PaintKeys kPaintKeys2{prefkey::red2, prefkey::green2, prefkey::blue2};

namespace {

std::shared_ptr<wy::Material> material(wy::World& w, const std::string& name) {
  return name.empty() ? nullptr : w.get<wy::Materials>().get(name);
}

// One channel of a stored colour, made a shown colour.
// Missing or stored in another type reads 0 (the typed read reports the other type).
float stored_channel(wy::World& w, FloatPref key, const std::string& who) {
  const float v = read_pref(w, key);
  if (v < 0.0f || v > 1.0f) {
    w.log().warn("{}: stored \"{}\" {} is outside 0 to 1; clamped", who, key.key(), v);
    return wy::clamp01(v);
  }
  return v;
}

// Alpha is not kept. `SetColorRed` gives a material alpha 0.376, but the same colour read back
// through stored_paint has alpha 1.
void store(wy::World& w, const PaintKeys& keys, const wy::Color& c) {
  write_pref(w, keys[0], c.r);
  write_pref(w, keys[1], c.g);
  write_pref(w, keys[2], c.b);
}

}  // namespace

wy::Color stored_paint(wy::World& w, const PaintKeys& keys, const std::string& who) {
  return wy::Color{stored_channel(w, keys[0], who), stored_channel(w, keys[1], who),
                   stored_channel(w, keys[2], who), 1.0f};
}

void SetColorCar::describe(wy::TypeBuilder<SetColorCar>& t) {
  t.field("ColorRed1", &SetColorCar::ColorRed1);
  t.field("ColorRed2", &SetColorCar::ColorRed2);
  // Each handler keeps a reference to its row, which is valid because kPaintPresets lives as long
  // as the program.
  for (const PaintPresetRow& row : kPaintPresets)
    t.method_call(std::string(row.method), [&row](SetColorCar& c) { c.apply_preset(row); });
}

// Warns once per component. Callers ignore the result and test each material themselves, so one
// unset name doesn't stop the other from being painted.
bool SetColorCar::materials_set() {
  if (!ColorRed1.empty() && !ColorRed2.empty()) return true;
  if (!warned_unset_)
    world().log().warn("{}: ColorRed1 or ColorRed2 names no material; the paint skips it", describe_location());
  warned_unset_ = true;
  return false;
}

void SetColorCar::apply_preset(const PaintPresetRow& row) {
  materials_set();
  for (const std::string* name : {&ColorRed1, &ColorRed2})
    if (auto m = material(world(), *name)) m->set_color(row.color);
}

// Must run before the first on_tick, which would otherwise store the materials' initial colours
// over the saved ones.
void SetColorCar::on_first_tick() {
  materials_set();
  if (auto m = material(world(), ColorRed1)) m->set_color(stored_paint(world(), kPaintKeys1, describe_location()));
  if (auto m = material(world(), ColorRed2)) m->set_color(stored_paint(world(), kPaintKeys2, describe_location()));
}

void SetColorCar::on_tick() {
  if (auto m = material(world(), ColorRed1)) store(world(), kPaintKeys1, m->color());
  if (auto m = material(world(), ColorRed2)) store(world(), kPaintKeys2, m->color());
}

void SyncColors::describe(wy::TypeBuilder<SyncColors>& t) {
  t.field("body1", &SyncColors::body1);
  t.field("body2", &SyncColors::body2);
  t.field("isMain", &SyncColors::isMain);
}

void SyncColors::on_first_tick() {
  if ((body1.empty() || body2.empty()) && !warned_unset_) {
    world().log().warn("{}: body1 or body2 names no material; the exchange skips it", describe_location());
    warned_unset_ = true;
  }
  if (auto m = material(world(), body1)) m->set_color(stored_paint(world(), kPaintKeys1, describe_location()));
  if (auto m = material(world(), body2)) m->set_color(stored_paint(world(), kPaintKeys2, describe_location()));
  // Opens the exchange. isMain starts true, so a writer sends nothing until the stored colours are
  // in the materials.
  isMain = false;
  started_ = true;
  // An update that came before this tick is the exchange, over the restored colours.
  if (early_) {
    apply(*early_);
    early_.reset();
    isMain = true;
  }
}

// The exchange happens once in either direction: sending or applying an update sets isMain, and
// later calls then carry nothing.
void SyncColors::on_stream(wy::NetStream& s) {
  if (s.is_writing()) {
    if (!isMain) write(s);
    isMain = true;
    return;
  }
  if (started_ && isMain) return;  // the exchange is over
  std::optional<Six> v = read(s);
  if (!v) return;  // a broken update leaves the exchange open
  // Applied now, the colours would be overwritten by the restore in on_first_tick, so they are
  // held until it has run. A later early update replaces an earlier one.
  if (!started_) {
    early_ = v;
    return;
  }
  apply(*v);
  isMain = true;
}

void SyncColors::write(wy::NetStream& s) {
  for (const std::string* name : {&body1, &body2}) {
    auto m = material(world(), *name);
    // A missing material is sent as black instead of being left out, so the reader finds six
    // floats with the second colour at index 3.
    const wy::Color c = m ? m->color() : wy::Color{0, 0, 0, 1};
    s.write(c.r);
    s.write(c.g);
    s.write(c.b);
  }
}

// All or nothing: a failed read or a non-finite number discards the whole update, so half a colour
// is never applied. Finite values out of range are clamped instead, 1.2 becoming 1.
std::optional<SyncColors::Six> SyncColors::read(wy::NetStream& s) {
  Six v{};
  for (float& f : v) {
    if (s.read(f) && std::isfinite(f)) continue;
    if (!warned_bad_)
      world().log().warn("{}: a colour update without six numbers is ignored", describe_location());
    warned_bad_ = true;
    return std::nullopt;
  }
  for (float& f : v) f = wy::clamp01(f);
  return v;
}

void SyncColors::apply(const Six& v) {
  if (auto m = material(world(), body1)) m->set_color(wy::Color{v[0], v[1], v[2], 1.0f});
  if (auto m = material(world(), body2)) m->set_color(wy::Color{v[3], v[4], v[5], 1.0f});
}

}  // namespace game
