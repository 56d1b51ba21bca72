#pragma once
// A small yard built in code: the interface the car-interaction component looks up, a car,
// loose parts and fit points where a test puts them, and a player template whose interaction
// ray a test aims at whatever it wants under it. Offline for one client, or a room harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/mission_complite.h"
#include "assembly/register.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/register.h"
#include "platform/net/testing/room_harness.h"
#include "platform/physics/collider.h"
#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/register.h"
#include "platform/ui/register.h"
#include "shared/part_table.h"

namespace game::test {

inline constexpr const char* kPlayerTemplate = "NetTemplates/Player";
inline constexpr int kCarView = 900;
// Scene view ids of the loose parts: one block, in part-table order.
inline constexpr int kFirstPartView = 1000;
inline int view_of(Part p) { return kFirstPartView + static_cast<int>(index_of(p)); }

inline void register_all() {
  wy::register_net_types();
  wy::register_physics_types();
  wy::register_prefs_types();
  wy::register_ui_types();
  register_assembly_types();
}

inline std::vector<wy::Vec3> cube(float half) {
  std::vector<wy::Vec3> v;
  for (float x : {-half, half})
    for (float y : {-half, half})
      for (float z : {-half, half}) v.push_back({x, y, z});
  return v;
}

// Buttons with an image and a rich label below them, the part-name label, the camera object.
inline void build_hud(wy::World& w) {
  w.begin_batch();
  wy::SceneObject& canvas = w.create_object("CanvasGame");
  canvas.add_component<wy::Canvas>();
  for (const char* tag : {"butt4", "butt5", "butt10", "butt6", "ButtPass2", "Finish"}) {
    wy::SceneObject& b = w.create_object(std::string("Button ") + tag, &canvas);
    b.set_tag(tag);
    b.add_component<wy::UiRect>();
    b.add_component<wy::Image>().set_enabled(false);
    b.add_component<wy::Button>();
    w.create_object("Text", &b).add_component<wy::RichLabel>();
  }
  wy::SceneObject& text = w.create_object("PartName", &canvas);
  text.set_tag("TextHelp");
  text.add_component<wy::RichLabel>();
  w.create_object("CarCamera").set_tag("CarCamera");
  wy::SceneObject& car = w.create_object("Car");
  car.set_tag("PVCAR");
  car.add_component<wy::NetworkView>().view_id = kCarView;
  w.end_batch();
  // The drop button shows only while something is carried.
  w.find_with_tag("butt5")->set_active(false);
}

// A loose part as the part table finds it, with the view, body and collider its claim and
// drop use; kinematic until it is first released, so it rests where it is put.
inline wy::SceneObject& add_part(wy::World& w, Part p, wy::Vec3 at) {
  const PartRow& row = part_row(p);
  w.begin_batch();
  const bool by_name = row.found_by.test == TestKind::name;
  wy::SceneObject& o = w.create_object(std::string(by_name ? row.found_by.text : row.field));
  if (!by_name) o.set_tag(std::string(row.found_by.text));
  o.set_position(at);
  o.add_component<wy::NetworkView>().view_id = view_of(p);
  o.add_component<wy::RigidBody>().set_kinematic(true);
  const bool box = row.claim == ClaimCall::ClaimObjectBoxCollider ||
                   (row.claim == ClaimCall::ClaimObjectWheel && p != Part::NewRul && p != Part::Benz);
  if (box) o.add_component<wy::BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
  else o.add_component<wy::MeshCollider>().set_vertices(cube(0.25f));
  w.end_batch();
  return o;
}

// A ray target (fit point, seat, handle) recognised by its tag or its name.
inline wy::SceneObject& add_target(wy::World& w, const Match& m, wy::Vec3 at) {
  wy::SceneObject& o = w.create_object(m.test == TestKind::name ? std::string(m.text) : "Target");
  if (m.test == TestKind::tag) o.set_tag(std::string(m.text));
  o.set_position(at);
  o.add_component<wy::BoxCollider>().set_size({0.5f, 0.5f, 0.5f});
  return o;
}

// The player: ray origin at head height, the hand anchor off the ray's line, the sport-part
// anchor behind.
inline void add_player_template(wy::World& w) {
  w.get<wy::Resources>().add(kPlayerTemplate, [](wy::World& world, wy::Vec3 pos, wy::Quat rot) {
    world.begin_batch();
    wy::SceneObject& root = world.create_object("Player(Clone)");
    root.set_tag("Player");
    root.set_pose(pos, rot);
    root.add_component<wy::NetworkView>();
    auto& mc = root.add_component<MissionComplite>();
    wy::SceneObject& ray = world.create_object("Ray", &root);
    ray.set_local_position({0, 1, 0});
    wy::SceneObject& hand = world.create_object("Hand", &root);
    hand.set_local_position({0.7f, 0.6f, 0.4f});
    wy::SceneObject& back = world.create_object("Back", &root);
    back.set_local_position({0, 1, -0.8f});
    mc.rayGame = &ray;
    mc.headtarget = &hand;
    mc.ZadTrigger3 = &back;
    mc.player = &root;
    world.end_batch();
    return &root;
  });
}

inline void prepare(wy::World& w, const std::string& language) {
  register_all();
  auto& prefs = w.get<wy::Preferences>();
  prefs.use_memory();
  if (!language.empty()) prefs.set_string("Language", language);
  build_hud(w);
  add_player_template(w);
}

inline wy::Button& hud_button(wy::World& w, const char* tag) {
  return *w.find_with_tag(tag, true)->get_component<wy::Button>();
}
inline wy::RichLabel& hud_label(wy::World& w, const char* tag) {
  return *w.find_with_tag(tag, true)->get_component_in_children<wy::RichLabel>(true);
}
inline bool image_on(wy::World& w, const char* tag) { return hud_button(w, tag).target_image()->enabled(); }

// Puts `target` 1.5 units straight ahead of the player's ray.
inline void aim(MissionComplite& m, const wy::SceneObject& target) {
  m.rayGame->set_pose(target.position() - wy::Vec3{0, 0, 1.5f}, wy::Quat{});
}
inline void aim_at_nothing(MissionComplite& m) { m.rayGame->set_pose(m.object().position() + wy::Vec3{0, 50, 0}, wy::Quat{}); }

// One offline client with its own player.
struct OfflineYard {
  wy::World w;
  MissionComplite* me = nullptr;

  explicit OfflineYard(const std::string& language = "Ru") {
    prepare(w, language);
    auto& net = w.get<wy::Network>();
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
    me = net.instantiate(kPlayerTemplate, {0, 0, -20}, {})->get_component<MissionComplite>();
  }
  // Parts and targets are placed before the first frame of the player, as a scene holds them.
  void start() { w.step(); }
  wy::Button& action() { return hud_button(w, "butt4"); }
  wy::Button& drop() { return hud_button(w, "butt5"); }
  wy::Button& take_out() { return hud_button(w, "butt10"); }
  wy::RichLabel& action_label() { return hud_label(w, "butt4"); }
  wy::RichLabel& take_out_label() { return hud_label(w, "butt10"); }
  wy::RichLabel& drop_label() { return hud_label(w, "butt5"); }
  wy::RichLabel& part_name() { return *w.find_with_tag("TextHelp")->get_component<wy::RichLabel>(); }
  int bound(wy::Button& b, std::string_view handler) { return b.listener_count(*me, handler); }
};

}  // namespace game::test
