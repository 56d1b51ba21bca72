#pragma once
// A walking capsule moved by displacements: it slides along what it meets instead of passing
// through, and says whether it stands on the ground. It is a collider itself (trigger zones
// see it, rays hit it) and needs no rigid body.
#include "platform/physics/collider.h"

namespace wy {

enum MoveFlags : int { move_none = 0, move_sides = 1, move_above = 2, move_below = 4 };

class CharacterMover : public Collider {
  WY_COMPONENT(CharacterMover)
 public:
  static void describe(TypeBuilder<CharacterMover>& t) {
    describe_base(t);
    t.field("radius", &CharacterMover::radius_);
    t.field("height", &CharacterMover::height_);
    t.field("slope_limit", &CharacterMover::slope_limit_);
    t.field("skin_width", &CharacterMover::skin_width_);
  }

  // Moves by the displacement, sliding along what it hits; returns MoveFlags bits.
  int move(Vec3 displacement);
  // Moves at a horizontal speed for one frame time with gravity applied by the mover.
  int simple_move(Vec3 speed);
  bool grounded() const { return grounded_; }
  int last_flags() const { return flags_; }
  Vec3 vertical_velocity() const { return {0, fall_speed_, 0}; }

  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r; touch(); }
  float height() const { return height_; }
  void set_height(float h) { height_ = h; touch(); }
  float slope_limit() const { return slope_limit_; }
  void set_slope_limit(float degrees) { slope_limit_ = degrees; }
  ColliderShape shape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slope_limit_ = 45.0f;
  float skin_width_ = 0.02f;
  bool grounded_ = false;
  int flags_ = 0;
  float fall_speed_ = 0;
};

}  // namespace wy
