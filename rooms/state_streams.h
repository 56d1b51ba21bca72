#pragma once
// Two one-value streams: the steering wheel's "turnAngle" and a car body's local scale,
// written by the owner and set as read on every other client.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/net/stream.h"

namespace game {

class animationPV : public wy::StreamObserver {
  WY_COMPONENT(animationPV)
 public:
  static void describe(wy::TypeBuilder<animationPV>& t);
  wy::Ref<wy::Animator> charAnim;
  void on_stream(wy::NetStream& s) override;
};

class carsync : public wy::StreamObserver {
  WY_COMPONENT(carsync)
 public:
  static void describe(wy::TypeBuilder<carsync>& t);
  // A streamed scale is applied only with every component in this range: a peer's 0 or 1e30
  // would otherwise wreck the body and anything later put under it.
  static constexpr float kMinScale = 0.01f, kMaxScale = 100.0f;
  wy::ObjectRef Body;
  void on_stream(wy::NetStream& s) override;

 private:
  bool warned_ = false;
};

}  // namespace game
