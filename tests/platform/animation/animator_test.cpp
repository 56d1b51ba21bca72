#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/animation/animator.h"

using namespace wy;

namespace {
struct Anim : ::testing::Test {
  World w;
  Animator& a = w.create_object("CanLight").add_component<Animator>();
};
}  // namespace

TEST_F(Anim, DampedFloatConvergesWithoutOvershootAndFollowsANewTargetAtOnce) {
  const float dt = 1.0f / 60.0f;
  float last = 0;
  for (int i = 0; i < 120; ++i) {  // two seconds at a damping time of 0.25 s
    a.set_float("turnAngle", -10, 0.25f, dt);
    const float v = a.get_float("turnAngle");
    EXPECT_LE(v, last + 1e-6f) << "frame " << i;  // moves one way only
    EXPECT_GE(v, -10.0f) << "frame " << i;       // never past the target
    last = v;
  }
  EXPECT_NEAR(a.get_float("turnAngle"), -10, 0.01f);
  // After one damping time a critically damped move has covered most of the way.
  Animator& b = w.create_object("b").add_component<Animator>();
  for (int i = 0; i < 15; ++i) b.set_float("x", 1, 0.25f, dt);
  EXPECT_GT(b.get_float("x"), 0.5f);
  EXPECT_LT(b.get_float("x"), 0.95f);

  for (int i = 0; i < 120; ++i) a.set_float("turnAngle", 0, 0.25f, dt);
  EXPECT_NEAR(a.get_float("turnAngle"), 0, 0.01f);
}

TEST_F(Anim, EachFloatKeepsItsOwnDampingSpeed) {
  const float dt = 0.02f;
  Animator& solo = w.create_object("solo").add_component<Animator>();
  for (int i = 0; i < 10; ++i) {
    a.set_float("x", 1, 0.3f, dt);
    a.set_float("y", -4, 0.1f, dt);  // interleaved with another parameter
    solo.set_float("x", 1, 0.3f, dt);
  }
  EXPECT_FLOAT_EQ(a.get_float("x"), solo.get_float("x"));
  a.set_float("x", 0.25f);  // a plain write stops the motion
  a.set_float("x", 0.25f, 0.3f, dt);
  EXPECT_FLOAT_EQ(a.get_float("x"), 0.25f);
}

TEST_F(Anim, ParametersKeepTheirKindStatesAndEvents) {
  a.set_bool("isOpen", true);
  a.set_float("isOpen", 1);  // refused: it is a bool
  EXPECT_TRUE(a.get_bool("isOpen"));
  EXPECT_EQ(a.get_float("isOpen"), 0.0f);
  EXPECT_TRUE(w.log().contains("isOpen"));
  a.set_trigger("Jump");
  EXPECT_TRUE(a.get_trigger("Jump"));
  EXPECT_TRUE(a.consume_trigger("Jump"));
  EXPECT_FALSE(a.consume_trigger("Jump"));
  a.set_integer("gear", 3);
  EXPECT_EQ(a.get_integer("gear"), 3);
  a.play("zatuhanie");
  a.play("alphaa");
  EXPECT_EQ(a.last_state(), "alphaa");
  EXPECT_EQ(a.played_states().size(), 2u);
  EXPECT_EQ(a.fire_event("Step"), 0);  // nobody declares it: logged
  EXPECT_TRUE(w.log().contains("\"Step\""));
}

TEST(AnimDeclared, ParametersOfTheControllerAssetExistFromCreationWithTheirKind) {
  World w;
  w.begin_batch();
  Animator& a = w.create_object("Character").add_component<Animator>();
  a.floatParameters = {"Blend", "x"};
  a.triggerParameters = {"Jump"};
  w.end_batch();
  EXPECT_TRUE(a.has_parameter("Blend"));
  EXPECT_EQ(a.get_float("Blend"), 0.0f);
  EXPECT_FALSE(a.get_trigger("Jump"));
  a.set_float("Jump", 1);  // a trigger: refused
  EXPECT_TRUE(w.log().contains("\"Jump\""));
}
