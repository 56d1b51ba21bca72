#pragma once
// A networked creature's pose and five animation values in its view's state stream. Readers
// keep the pose in realPosition/realRotation (the object itself follows TransformSync) and
// set the animation values on their own animator.
#include "platform/animation/animator.h"
#include "platform/core/math.h"
#include "platform/net/network_view.h"
#include "platform/net/stream.h"

namespace game {

class weepersyncanimation : public wy::StreamObserver {
  WY_COMPONENT(weepersyncanimation)
 public:
  static void describe(wy::TypeBuilder<weepersyncanimation>& t);
  wy::Vec3 realPosition{};
  wy::Quat realRotation{};
  wy::Ref<wy::Animator> anim;
  wy::Ref<wy::NetworkView> PV;

  void on_create() override;
  void on_first_tick() override;
  void on_stream(wy::NetStream& s) override;
};

}  // namespace game
