// Fitting a carried part at its fit point: the six end states, the flags, the buttons.
#include <gtest/gtest.h>

#include <optional>

#include "yard.h"

namespace game::test {
namespace {

// Takes a player through a whole fit: pick a part, aim at its fit point, step one frame so the
// action button gets the fit handler, then press it. The table test does this in a fresh yard for
// each row, so nothing carries over, and then checks the part, the player's flags and the HUD.
// Handler names and the point come from kFitTable through fit_row_of, which throws when no row
// matches. The second test fits one of two carried parts and drops the other.
const FitRow& fit_row_of(Part p) {
  for (const FitRow& r : kFitTable)
    if (r.part == p) return r;
  throw std::logic_error("no fit row");
}

enum class Host { none, car, engine };

struct EndCase {
  EndState end;
  Part part;
  Host parent;
  bool active;
  std::optional<std::string> tag;  // nullopt: as it was
  bool at_origin;                  // else where it was released
};

const EndCase kEnds[] = {
    {EndState::parked, Part::wheel1, Host::none, true, std::nullopt, true},
    {EndState::car, Part::DoorRL, Host::car, false, std::nullopt, false},
    {EndState::car_untagged, Part::BamperF, Host::car, false, "Untagged", false},
    {EndState::engine, Part::Crunk, Host::engine, false, "Untagged", false},
    {EndState::hidden, Part::DoorFL, Host::none, false, std::nullopt, false},
    {EndState::in_place, Part::Barrel, Host::none, true, std::nullopt, false},
};

TEST(Fit, EachEndStateLeavesThePartWhereItBelongs) {
  for (const EndCase& c : kEnds) {
    const FitRow& row = fit_row_of(c.part);
    SCOPED_TRACE(std::string(part_row(c.part).field));
    // An ASSERT returns from the whole test, so a row whose end state no longer agrees with
    // kFitTable also stops the rows after it.
    ASSERT_EQ(row.end, c.end);
    OfflineYard y("Ru");
    wy::SceneObject& part = add_part(y.w, c.part, {0, 1, 0});
    // Starting as a trigger makes the later is_trigger check prove a change; parts with no box
    // collider skip both.
    if (auto* b = part.get_component<wy::BoxCollider>()) b->set_trigger(true);
    wy::SceneObject& engine = add_part(y.w, Part::engine, {20, 1, 0});
    wy::SceneObject& point = add_target(y.w, row.point.match, {0, 1, 6});
    y.start();
    const std::string tag_before = part.tag();
    y.me->pick(c.part);
    aim(*y.me, point);
    y.w.step();
    ASSERT_EQ(y.bound(y.action(), row.fit_handler), 1);
    EXPECT_EQ(y.action_label().text, "Действие");
    // Read before the press, because a fit may move the part: wheel1 goes to the origin. Crunk
    // ends under the engine at x 20 yet must keep this world position, so reparenting may not
    // shift it.
    const wy::Vec3 released_at = part.position();
    ASSERT_TRUE(y.action().press());

    wy::SceneObject* host = c.parent == Host::car ? y.me->car() : c.parent == Host::engine ? &engine : nullptr;
    EXPECT_EQ(part.parent(), host);
    EXPECT_EQ(part.active_self(), c.active);
    EXPECT_EQ(part.tag(), c.tag.value_or(tag_before));
    EXPECT_TRUE(wy::approx(part.position(), c.at_origin ? wy::Vec3{} : released_at));
    auto* body = part.get_component<wy::RigidBody>();
    EXPECT_FALSE(body->is_kinematic());
    EXPECT_TRUE(body->use_gravity());
    EXPECT_EQ(body->constraints(), wy::constraints_none);
    if (auto* b = part.get_component<wy::BoxCollider>()) {
      EXPECT_FALSE(b->is_trigger());  // wheels made solid
    }

    EXPECT_FALSE(y.me->carried_flag(c.part));
    EXPECT_TRUE(y.me->fit_event(c.part));
    EXPECT_TRUE(y.me->ruka);
    EXPECT_EQ(y.me->WorkBarrelActive, c.part == Part::Barrel);
    EXPECT_FALSE(image_on(y.w, "butt4"));
    EXPECT_FALSE(y.drop().object().active_self());
    EXPECT_EQ(y.bound(y.drop(), row.drop_handler), 0);
  }
}

TEST(Fit, AfterAFitTheDropButtonOnlyDropsWhatIsStillCarried) {
  OfflineYard y("Ru");
  wy::SceneObject& crank = add_part(y.w, Part::Crunk, {0, 1, 0});
  wy::SceneObject& clutch = add_part(y.w, Part::Clutch, {4, 1, 0});
  add_part(y.w, Part::engine, {20, 1, 0});
  wy::SceneObject& point = add_target(y.w, by_tag("crunkk"), {0, 1, 6});
  y.start();
  y.me->pick(Part::Crunk);
  y.me->pick(Part::Clutch);
  aim(*y.me, point);
  y.w.step();
  ASSERT_TRUE(y.action().press());
  EXPECT_FALSE(crank.active_self());
  // The fit hid the drop button; the clutch is still carried, so the next frame offers its drop.
  y.drop().object().set_active(true);
  y.w.step();
  // One listener means the fitted crankshaft's drop is gone and only the clutch's is bound.
  EXPECT_EQ(y.drop().listener_count(), 1u);
  ASSERT_TRUE(y.drop().press());
  EXPECT_EQ(clutch.parent(), nullptr);
  EXPECT_TRUE(y.me->fit_event(Part::Crunk));  // untouched by the clutch's drop
}

}  // namespace
}  // namespace game::test
