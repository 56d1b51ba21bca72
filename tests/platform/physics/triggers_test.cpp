#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {

// A safe zone on layer 2 and another player's copy: a capsule without a rigid body.
struct ZoneScene {
  World w{physics_world_settings()};
  std::vector<std::string> lines;
  SceneObject& zone = make_box(w, "SafeZone", {0, 1, 0}, {2, 2, 2});
  SceneObject& walker = w.create_object("player");
  ZoneScene() {
    zone.set_layer(kIgnoreRaycastLayer);
    zone.get_component<BoxCollider>()->set_trigger(true);
    walker.set_tag("Player");
    walker.set_position({-4.05f, 1, 0});
    auto& cap = walker.add_component<CapsuleCollider>();
    cap.set_radius(0.4f);
    cap.set_height(1.8f);
    log_contacts(zone, lines, "zone");
    log_contacts(walker, lines, "walker");
  }
  // Walks 0.1 per physics step.
  void walk(int steps) {
    for (int i = 0; i < steps; ++i) {
      walker.translate({0.1f, 0, 0});
      w.step();
    }
  }
};

}  // namespace

TEST(Triggers, BodylessObjectWalkingThroughAZoneEntersStaysAndExits) {
  ZoneScene s;
  s.walk(80);
  // Overlap while |x| < 1 + 0.4: x from -1.35 to 1.35 is 28 steps.
  EXPECT_EQ(count(s.lines, "zone:enter player"), 1);
  EXPECT_EQ(count(s.lines, "walker:enter SafeZone"), 1);
  EXPECT_EQ(count(s.lines, "zone:stay player"), 27);
  EXPECT_EQ(count(s.lines, "walker:stay SafeZone"), 27);
  EXPECT_EQ(count(s.lines, "zone:exit player"), 1);
  EXPECT_EQ(count(s.lines, "walker:exit SafeZone"), 1);
  ASSERT_GE(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0], "zone:enter player") << "the trigger's side hears it first";
  EXPECT_EQ(s.lines[1], "walker:enter SafeZone");
  EXPECT_EQ(s.lines.back(), "walker:exit SafeZone");
}

TEST(Triggers, DisablingOrDeactivatingSendsNoExit) {
  ZoneScene s;
  s.walk(35);  // inside
  ASSERT_EQ(count(s.lines, "zone:enter player"), 1);
  s.walker.get_component<CapsuleCollider>()->set_enabled(false);
  s.w.run_frames(3);
  EXPECT_EQ(count(s.lines, "zone:exit player"), 0);
  s.walker.get_component<CapsuleCollider>()->set_enabled(true);
  s.w.step();
  EXPECT_EQ(count(s.lines, "zone:enter player"), 2) << "enabled again inside: a new entry";
  s.zone.set_active(false);
  s.w.run_frames(3);
  EXPECT_EQ(count(s.lines, "walker:exit SafeZone"), 0);
  s.zone.set_active(true);
  s.w.step();
  EXPECT_EQ(count(s.lines, "walker:enter SafeZone"), 3);
}

TEST(Triggers, BodiesChildCollidersAndTheLayerMatrix) {
  World w(physics_world_settings());
  std::vector<std::string> lines;
  make_ground(w);
  SceneObject& zone = make_box(w, "zone", {0, 1, 0}, {4, 2, 4});
  zone.get_component<BoxCollider>()->set_trigger(true);
  log_contacts(zone, lines, "zone");
  // A falling body whose collider sits on a child: the child and the body's object hear it.
  SceneObject& body = w.create_object("crate");
  body.set_position({0, 6, 0});
  add_body(body);
  SceneObject& part = make_box(w, "panel", {0, 6, 0}, {1, 0.2f, 1}, &body);
  log_contacts(body, lines, "crate");
  log_contacts(part, lines, "panel");
  // On a layer that ignores the zone's layer: no contact at all.
  SceneObject& ghost = make_box(w, "ghost", {1, 1, 1}, {0.5f, 0.5f, 0.5f});
  ghost.set_layer(9);
  physics(w).ignore_layer_collision(9, 0);
  w.run_frames(150);
  EXPECT_EQ(count(lines, "zone:enter panel"), 1);
  EXPECT_EQ(count(lines, "panel:enter zone"), 1);
  EXPECT_EQ(count(lines, "crate:enter zone"), 1);
  EXPECT_EQ(count(lines, "zone:enter ghost"), 0);
  EXPECT_NEAR(body.position().y, 0.1f, 0.02f) << "comes to rest inside the zone";
  EXPECT_EQ(count(lines, "zone:exit panel"), 0);
}

TEST(Triggers, CallbacksMayDisableDestroyAndMove) {
  ZoneScene s;
  // A one-shot trigger sound switches its own collider off on entry.
  s.zone.get_component<ContactLog>()->on_enter = [&](Collider&) {
    s.zone.get_component<BoxCollider>()->set_enabled(false);
  };
  s.walk(40);
  EXPECT_EQ(count(s.lines, "zone:enter player"), 1);
  EXPECT_EQ(count(s.lines, "walker:enter SafeZone"), 0) << "the zone left before the walker heard";
  EXPECT_EQ(count(s.lines, "zone:stay player"), 0);
  EXPECT_EQ(count(s.lines, "zone:exit player"), 0);

  // A death trigger destroys what enters it; a teleport moves it away.
  ZoneScene t;
  t.zone.get_component<ContactLog>()->on_enter = [&](Collider& c) { t.w.destroy(c.object()); };
  for (int i = 0; i < 40 && t.w.find("player"); ++i) t.walk(1);
  EXPECT_EQ(t.w.find("player"), nullptr);
  EXPECT_EQ(count(t.lines, "zone:enter player"), 1);
  t.w.run_frames(3);
  EXPECT_EQ(t.w.hook_errors(), 0u);
  ZoneScene u;
  u.zone.get_component<ContactLog>()->on_enter = [&](Collider& c) {
    c.object().set_position({65, -18, -167});
  };
  u.walk(30);
  EXPECT_EQ(count(u.lines, "zone:exit player"), 1);
}

// A box zone against the shapes that take the general convex test (a mesh's hull, a
// capsule, a box, turned or not): touching is a contact, a small gap is none.
TEST(Triggers, ConvexShapesTouchTheZoneOnlyWhenTheyMeetIt) {
  const std::vector<Vec3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                  {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
  struct Case { const char* shape; float gap; bool touches; };
  const Case cases[] = {{"mesh", 0.05f, false}, {"mesh", -0.05f, true}, {"mesh", -1.0f, true},
                        {"capsule", 0.05f, false}, {"capsule", -0.05f, true}, {"capsule", -1.0f, true},
                        {"box", 0.05f, false},     {"box", -0.05f, true},     {"box", -1.0f, true},
                        {"turned box", 0.05f, false}, {"turned box", -0.3f, true}};
  for (const Case& c : cases) {
    World w(physics_world_settings());
    std::vector<std::string> lines;
    SceneObject& zone = make_box(w, "zone", {0, 0, 0}, {2, 2, 2});
    zone.get_component<BoxCollider>()->set_trigger(true);
    log_contacts(zone, lines, "zone");
    SceneObject& o = w.create_object("thing");
    // The thing's near face (half width 0.5) sits `gap` beyond the zone's face at x = 1.
    o.set_position({1.5f + c.gap, 0, 0});
    const std::string shape = c.shape;
    if (shape == "mesh") {
      o.add_component<MeshCollider>().set_vertices(cube);
    } else if (shape == "box" || shape == "turned box") {
      o.add_component<BoxCollider>().set_size({1, 1, 1});
      // Turned 45 degrees about y, its edge (0.71 from its centre) points at the zone.
      if (shape == "turned box") {
        o.set_rotation(angle_axis(45, Vec3::up()));
        o.set_position({1.0f + 0.7071f + c.gap, 0, 0});
      }
    } else {
      auto& cap = o.add_component<CapsuleCollider>();
      cap.set_radius(0.5f);
      cap.set_height(1.5f);
    }
    w.step();
    EXPECT_EQ(count(lines, "zone:enter thing"), c.touches ? 1 : 0) << c.shape << " gap " << c.gap;
  }
}

// Contacts nobody hears are not tracked; a listener that arrives while its object is already
// inside a zone hears it enter on the next step, then stay.
TEST(Triggers, AListenerAddedInsideAZoneHearsItEnter) {
  World w(physics_world_settings());
  std::vector<std::string> lines;
  SceneObject& zone = make_box(w, "zone", {0, 0, 0}, {2, 2, 2});
  zone.get_component<BoxCollider>()->set_trigger(true);
  SceneObject& crate = make_box(w, "crate", {0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
  w.run_frames(3);
  log_contacts(crate, lines, "crate");
  w.run_frames(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"crate:enter zone", "crate:stay zone"}));
}
