#pragma once
// Streams its object's position and rotation from the view's owner; the other clients glide
// toward the latest pose instead of jumping at every update.
#include "platform/net/stream.h"

namespace wy {

class NetworkView;

class TransformSync : public StreamObserver {
  WY_COMPONENT(TransformSync)
 public:
  static void describe(TypeBuilder<TransformSync>& t);

  bool sync_position = true;
  bool sync_rotation = true;
  float smoothing = 15;       // per second: the share of the remaining gap closed follows 1 - e^(-k t)
  float snap_distance = 5;    // farther than this from the target: jump there

  void on_stream(NetStream& s) override;
  void on_tick() override;

  bool has_target() const { return has_target_; }
  Vec3 target_position() const { return target_position_; }
  Quat target_rotation() const { return target_rotation_; }

 private:
  bool has_target_ = false;
  Vec3 target_position_;
  Quat target_rotation_;
};

}  // namespace wy
