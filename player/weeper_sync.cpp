/*
 * Sends and receives a creature's pose and animation values through one stream callback. The
 * writing side takes them from its object and animator; the reading side checks that the whole
 * state arrived, then keeps the pose in fields and passes the rest to its animator.
 */
#include "player/weeper_sync.h"

#include <array>
#include <string_view>

#include "platform/core/scene_object.h"

namespace game {

namespace {
// The array order is also the order in the stream, so both ends need the same lists.
constexpr std::array<std::string_view, 2> kBools{"Turn Left", "Turn Right"};
constexpr std::array<std::string_view, 3> kFloats{"Speed", "AngularSpeed", "Direction"};
}  // namespace

void weepersyncanimation::describe(wy::TypeBuilder<weepersyncanimation>& t) {
  t.field("realPosition", &weepersyncanimation::realPosition);
  t.field("realRotation", &weepersyncanimation::realRotation);
  t.field("anim", &weepersyncanimation::anim);
  t.field("PV", &weepersyncanimation::PV);
}

void weepersyncanimation::on_create() { PV = object().get_component<wy::NetworkView>(); }

void weepersyncanimation::on_first_tick() { anim = object().get_component<wy::Animator>(); }

void weepersyncanimation::on_stream(wy::NetStream& s) {
  // Before the first tick the animator is not taken yet; the object's own is the same one.
  wy::Animator* a = anim ? anim.get() : object().get_component<wy::Animator>();
  if (s.is_writing()) {
    s.write(object().position());
    s.write(object().rotation());
    // Defaults are written when there is no animator, because the reader expects the same number
    // of values every time.
    for (auto name : kBools) s.write(a ? a->get_bool(name) : false);
    for (auto name : kFloats) s.write(a ? a->get_float(name) : 0.0f);
    return;
  }
  // Everything is read into locals first, so a stream that ends early leaves the previous state
  // whole.
  wy::Vec3 p;
  wy::Quat q;
  std::array<bool, kBools.size()> bools{};
  std::array<float, kFloats.size()> floats{};
  if (!s.read(p) || !s.read(q)) return;
  for (auto& b : bools)
    if (!s.read(b)) return;
  for (auto& f : floats)
    if (!s.read(f)) return;
  realPosition = p;
  realRotation = q.normalized();
  // The pose is already stored by now; only the animation values need an animator.
  if (!a) return;
  for (size_t k = 0; k < kBools.size(); ++k) a->set_bool(kBools[k], bools[k]);
  for (size_t k = 0; k < kFloats.size(); ++k) a->set_float(kFloats[k], floats[k]);
}

}  // namespace game
