/*
 * Streams one value per component, with the same method serving both directions: it writes when
 * the stream is writing and otherwise reads and applies.
 */
#include "rooms/state_streams.h"

#include "platform/core/world.h"

namespace game {

void animationPV::describe(wy::TypeBuilder<animationPV>& t) { t.field("charAnim", &animationPV::charAnim); }

void animationPV::on_stream(wy::NetStream& s) {
  if (s.is_writing()) {
    // A value is written even without an animator, so the reader still finds its one float.
    s.write(charAnim ? charAnim->get_float("turnAngle") : 0.0f);
    return;
  }
  float angle = 0;
  if (s.read(angle) && charAnim) charAnim->set_float("turnAngle", angle);
}

void carsync::describe(wy::TypeBuilder<carsync>& t) { t.field("Body", &carsync::Body); }

void carsync::on_stream(wy::NetStream& s) {
  if (s.is_writing()) {
    s.write(Body ? Body->local_scale() : wy::Vec3::one());
    return;
  }
  wy::Vec3 scale;
  // The read comes first, so the value is consumed even when Body is unset.
  if (!s.read(scale) || !Body) return;
  const auto ok = [](float v) { return v >= kMinScale && v <= kMaxScale; };  // NaN fails too
  if (ok(scale.x) && ok(scale.y) && ok(scale.z)) {
    Body->set_local_scale(scale);
  } else if (!warned_) {
    // Warns once per component, as a bad scale could arrive with every update.
    warned_ = true;
    world().log().warn("{}: streamed scale ({}, {}, {}) is outside [{}, {}]; ignored", describe_location(), scale.x,
                       scale.y, scale.z, kMinScale, kMaxScale);
  }
}

}  // namespace game
