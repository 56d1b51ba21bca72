// Taking, carrying and dropping on one client: the claim's hold, the eight drop variants, and
// the flags the picks clear.
#include <gtest/gtest.h>

#include "yard.h"

namespace game::test {
namespace {

// Picks parts up and drops them offline, then reads back the parent, collider, body and flags to
// see what the pick and drop changed. A part is taken through the action button after aiming and
// stepping a frame, or by calling its pick directly; the drop button likewise has its handler
// after a stepped frame. Several tests first set a property to a value the handlers must alter, so
// that a missed change shows. collider_of prefers the mesh collider, falls back to the box, and
// gives null when there is neither.
wy::Collider* collider_of(wy::SceneObject& o) {
  if (auto* m = o.get_component<wy::MeshCollider>()) return m;
  return o.get_component<wy::BoxCollider>();
}

TEST(Hand, TakingTheCrankshaftHoldsItFrozenAtTheHand) {
  OfflineYard y("Ru");
  wy::SceneObject& crank = add_part(y.w, Part::Crunk, {0, 1, 0});
  // Set to something other than none, so that none after the take proves the claim changed it.
  crank.get_component<wy::RigidBody>()->set_interpolation(wy::Interpolation::interpolate);
  y.start();
  aim(*y.me, crank);
  y.w.step();
  EXPECT_EQ(y.action_label().text, "Взять");
  EXPECT_EQ(y.part_name().text, "Коленвал");
  ASSERT_TRUE(y.action().press());

  EXPECT_TRUE(y.me->carried_flag(Part::Crunk));
  EXPECT_FALSE(y.me->ruka);
  EXPECT_TRUE(y.drop().object().active_self());
  EXPECT_EQ(crank.parent(), y.me->headtarget.get());
  EXPECT_TRUE(wy::approx(crank.position(), y.me->headtarget->position()));
  EXPECT_TRUE(wy::approx(crank.local_rotation(), wy::euler(0, 180, 0)));
  auto* body = crank.get_component<wy::RigidBody>();
  EXPECT_EQ(body->constraints(), wy::freeze_all);
  EXPECT_FALSE(body->use_gravity());
  EXPECT_EQ(body->interpolation(), wy::Interpolation::none);
  EXPECT_FALSE(crank.get_component<wy::MeshCollider>()->enabled());
  // It goes where the hand goes.
  y.me->object().translate({3, 0, 0});
  y.w.step();
  // The body is frozen on all axes, so it keeps up by being a child of the hand.
  EXPECT_TRUE(wy::approx(crank.position(), y.me->headtarget->position()));
}

TEST(Hand, SportPartHangsAtTheSecondAnchorActivatedWithItsColliderOn) {
  OfflineYard y("Ru");
  wy::SceneObject& compressor = add_part(y.w, Part::Detal01, {0, 1, 0});
  compressor.get_component<wy::RigidBody>()->set_interpolation(wy::Interpolation::interpolate);
  compressor.set_active(false);
  y.start();
  y.me->fit_event(Part::Detal01) = true;
  // The engine stand hands sport parts back by calling the pick handler by name.
  ASSERT_TRUE(y.me->call_method("pickDetal01"));
  EXPECT_EQ(compressor.parent(), y.me->ZadTrigger3.get());
  EXPECT_TRUE(compressor.active_self());
  EXPECT_TRUE(compressor.get_component<wy::MeshCollider>()->enabled());
  EXPECT_EQ(compressor.get_component<wy::RigidBody>()->interpolation(), wy::Interpolation::interpolate);
  EXPECT_FALSE(y.me->fit_event(Part::Detal01));  // this pick clears it
}

TEST(Hand, PicksClearTheirFlagsOnlyOnTheActingCopy) {
  OfflineYard y("Ru");
  wy::SceneObject& barrel = add_part(y.w, Part::Barrel, {0, 1, 0});
  y.start();
  y.me->WorkBarrelActive = true;
  y.me->fit_event(Part::Barrel) = true;
  y.me->pick(Part::Barrel);
  EXPECT_FALSE(y.me->WorkBarrelActive);
  EXPECT_FALSE(y.me->fit_event(Part::Barrel));
  // Raised again because the pick has just cleared it, so the check below can show that the drop
  // does not.
  y.me->WorkBarrelActive = true;
  y.me->drop(Part::Barrel);
  EXPECT_TRUE(y.me->WorkBarrelActive);  // the drop leaves it
  EXPECT_EQ(barrel.parent(), nullptr);
  // A pick whose part was never found sends nothing and sets no flag.
  y.me->pick(Part::Clutch);
  EXPECT_FALSE(y.me->carried_flag(Part::Clutch));
  EXPECT_TRUE(y.me->ruka);
}

// Expected state after one drop. A trigger of true is the starting value kept; false means the
// part was made solid. For interpolation, newSeat1 keeps the starting extrapolate, while Barrel
// and Benz end at interpolate, a value this test does not set itself.
struct VariantCase {
  DropVariant variant;
  Part part;
  bool collider_enabled;  // after the drop
  bool trigger;           // after the drop; every part starts as a trigger
  wy::Interpolation interpolation;
};

// Every part starts with interpolation "extrapolate", so what the claim and drop set shows.
const VariantCase kVariants[] = {
    {DropVariant::A, Part::Crunk, true, true, wy::Interpolation::none},
    {DropVariant::B, Part::IgnSys, true, false, wy::Interpolation::none},
    {DropVariant::C, Part::DoorFL, true, false, wy::Interpolation::none},
    {DropVariant::D, Part::wheel1, true, false, wy::Interpolation::none},
    {DropVariant::E, Part::NewWheel1FL, true, true, wy::Interpolation::none},
    {DropVariant::F, Part::newSeat1, true, true, wy::Interpolation::extrapolate},
    {DropVariant::G, Part::Barrel, true, true, wy::Interpolation::interpolate},
    {DropVariant::H, Part::Benz, true, true, wy::Interpolation::interpolate},
};

TEST(Hand, EachDropVariantReleasesThePartItsOwnWay) {
  for (const VariantCase& c : kVariants) {
    const PartRow& row = part_row(c.part);
    SCOPED_TRACE(std::string(row.field));
    ASSERT_EQ(row.drop, c.variant);
    OfflineYard y("Eng");
    wy::SceneObject& part = add_part(y.w, c.part, {0, 1, 0});
    collider_of(part)->set_trigger(true);
    auto* body = part.get_component<wy::RigidBody>();
    body->set_interpolation(wy::Interpolation::extrapolate);
    y.start();
    aim(*y.me, part);
    y.w.step();
    ASSERT_TRUE(y.action().press());
    ASSERT_EQ(part.parent(), y.me->headtarget.get());
    // Looking away and stepping a frame puts the drop handler on its button while the part is
    // still held.
    aim_at_nothing(*y.me);
    y.w.step();
    ASSERT_EQ(y.bound(y.drop(), row.drop_handler), 1);
    if (c.variant == DropVariant::H) {
      // Marks the part fitted and hides it once the handler is bound, with no frame in between, so
      // the active state and cleared flag checked below come from the drop itself.
      y.me->fit_event(c.part) = true;
      part.set_active(false);
    }
    ASSERT_TRUE(y.drop().press());

    EXPECT_EQ(part.parent(), nullptr);
    EXPECT_TRUE(part.active_self());
    EXPECT_EQ(collider_of(part)->enabled(), c.collider_enabled);
    EXPECT_EQ(collider_of(part)->is_trigger(), c.trigger);
    EXPECT_FALSE(body->is_kinematic());
    EXPECT_TRUE(body->use_gravity());
    EXPECT_EQ(body->constraints(), wy::constraints_none);
    EXPECT_EQ(body->interpolation(), c.interpolation);
    EXPECT_TRUE(y.me->ruka);
    EXPECT_FALSE(y.me->carried_flag(c.part));
    EXPECT_FALSE(y.drop().object().active_self());
    // The handler is gone at once, with no frame stepped, so a second press would not run this
    // drop again.
    EXPECT_EQ(y.bound(y.drop(), row.drop_handler), 0);
    if (c.variant == DropVariant::H) {
      EXPECT_FALSE(y.me->fit_event(c.part));
    }
    // It falls from where it was held.
    const float held_at = part.position().y;
    // A body still frozen or without gravity would stay at held_at and fail the strict comparison.
    y.w.run_frames(10);
    EXPECT_LT(part.position().y, held_at);
  }
}

TEST(Hand, StockWheelDropIsIgnoredWhileItsCornerIsFitted) {
  OfflineYard y("Ru");
  wy::SceneObject& wheel = add_part(y.w, Part::wheel1, {0, 1, 0});
  y.start();
  y.me->pick(Part::wheel1);
  // This frame binds the drop while the wheel is not yet marked fitted; the flag is raised only
  // afterwards, so the press still reaches the handler.
  y.w.step();
  y.me->fit_event(Part::wheel1) = true;
  ASSERT_TRUE(y.drop().press());
  // The handler hid the image and went; the receiver changed nothing.
  EXPECT_FALSE(image_on(y.w, "butt5"));
  EXPECT_TRUE(y.drop().object().active_self());
  EXPECT_EQ(wheel.parent(), y.me->headtarget.get());
  EXPECT_TRUE(y.me->carried_flag(Part::wheel1));
  EXPECT_FALSE(y.me->ruka);
}

}  // namespace
}  // namespace game::test
