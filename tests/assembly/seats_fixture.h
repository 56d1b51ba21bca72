#pragma once
// The car in use, built in code on the relay's car: seats' rear places, exit markers, the
// driver's collider, opening models with their animation controllers, the steering animation,
// the car and passenger canvases, look panel, joystick and vehicle camera; and a player with
// the seat-figure component, a walking body and a stand-in walking controller registered under
// the controller's name (this module reaches it by that name only).
#include <string>
#include <vector>

#include "assembly/diepanel.h"
#include "car_relay_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/register.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shared/openings.h"
#include "shared/seats.h"

namespace game::test {

inline constexpr const char* kSeatPlayer = "NetTemplates/SeatPlayer";
inline constexpr int kSteeringView = 901;

// Stands in for the walking controller: enabled flag and the walking body fields.
class CustomCharacterController : public wy::Component {
  WY_COMPONENT(CustomCharacterController)
 public:
  static void describe(wy::TypeBuilder<CustomCharacterController>& t) {
    for (std::size_t i = 0; i < 8; ++i)
      t.field_at<wy::ObjectRef>("player" + std::to_string(i + 1),
                                [i](CustomCharacterController& c) -> wy::ObjectRef& { return c.body[i]; });
  }
  std::array<wy::ObjectRef, 8> body{};
};

// Marker positions the seats leave to.
inline wy::Vec3 exit_marker_at(Seat s) { return {-3.0f + 2.0f * static_cast<float>(s), 0, 2}; }

inline void add_seat_player_template(wy::World& w) {
  w.get<wy::Resources>().add(kSeatPlayer, [](wy::World& world, wy::Vec3 pos, wy::Quat rot) {
    world.begin_batch();
    wy::SceneObject& root = world.create_object("SeatPlayer(Clone)");
    root.set_tag("Player");
    root.set_layer(3);
    root.set_pose(pos, rot);
    root.add_component<wy::NetworkView>();
    root.add_component<wy::RigidBody>();
    root.add_component<wy::CapsuleCollider>();
    world.create_object("PCanvas", &root).add_component<wy::Canvas>();
    auto& walker = root.add_component<CustomCharacterController>();
    for (std::size_t i = 0; i < walker.body.size(); ++i) {
      wy::SceneObject& part = world.create_object("player" + std::to_string(i + 1), &root);
      part.set_layer(12);
      walker.body[i] = &part;
    }
    auto& mc = root.add_component<MissionComplite>();
    wy::SceneObject& ray = world.create_object("Ray", &root);
    ray.set_local_position({0, 1, 0});
    wy::SceneObject& hand = world.create_object("Hand", &root);
    hand.set_local_position({0.7f, 0.6f, 0.4f});
    mc.rayGame = &ray;
    mc.headtarget = &hand;
    mc.ZadTrigger3 = &hand;
    mc.player = &root;
    auto& panel = root.add_component<diepanel>();
    panel.player = &root;
    panel.MyPlayer = &walker;
    world.end_batch();
    return &root;
  });
}

inline wy::SceneObject& tagged(wy::World& w, std::string_view name, std::string_view tag, wy::SceneObject* parent) {
  wy::SceneObject& o = w.create_object(std::string(name), parent);
  o.set_tag(std::string(tag));
  return o;
}

// What the seats, openings and steering buttons find in the scene, on the relay's car.
inline void build_car_use(wy::World& w) {
  wy::register_animation_types();
  wy::TypeRegistry::instance().add<CustomCharacterController>();
  wy::SceneObject& car = *w.find_with_tag("PVCAR", true);
  car.get_component<wy::NetworkView>()->ownership = "takeover";
  w.begin_batch();
  for (const SeatRow& s : kSeats) tagged(w, s.exit_marker, s.exit_marker, &car).set_position(exit_marker_at(s.seat));
  for (const char* rear : {"ZadPass1", "ZadPass2"}) {
    wy::SceneObject& place = tagged(w, rear, rear, &car);
    place.set_position({0, -30, 0});
    place.add_component<wy::BoxCollider>();
  }
  tagged(w, "BoxColliderVodila", "BoxColliderVodila", &car);
  for (const Opening& o : kOpenings) tagged(w, o.handle_tag, o.handle_tag, &car).add_component<wy::Animator>();
  wy::SceneObject& steering = tagged(w, "SteeringAnimation", "CanLight", &car);
  steering.add_component<wy::Animator>();
  auto& view = steering.add_component<wy::NetworkView>();
  view.view_id = kSteeringView;
  view.ownership = "takeover";
  wy::SceneObject& game_canvas = *w.find("CanvasGame");
  tagged(w, "PausePanel1", "PausePanel1", &game_canvas);
  tagged(w, "MoveStick", "MoveStick", &game_canvas);
  for (const char* c : {"CanvasCar", "CanvasPass"}) tagged(w, c, c, nullptr).add_component<wy::Canvas>().set_enabled(false);
  w.find_with_tag("CarCamera")->add_component<wy::VehicleCamera>().mode = 2;
  w.end_batch();
}

// A room of clients, each with the car in use and its own player.
struct SeatRoom {
  std::vector<PVCARTAG*> relays;
  std::vector<wy::SceneObject*> players;
  wy::RoomHarness h;

  static wy::RoomHarness::Settings settings(SeatRoom* r) {
    wy::RoomHarness::Settings s;
    s.setup = [r](wy::World& w, int) {
      prepare(w, "Ru");
      add_seat_player_template(w);
      r->relays.push_back(&build_car(w));
      build_car_use(w);
    };
    return s;
  }

  explicit SeatRoom(int clients = 2) : h(clients, settings(this)) {
    EXPECT_TRUE(h.start_room("yard"));
    for (int i = 0; i < clients; ++i)
      players.push_back(h.net(i).instantiate(kSeatPlayer, {10.0f * static_cast<float>(i), 0, -20}, {}));
    h.step(3);
  }
  int player_view(int whose) const { return players[static_cast<size_t>(whose)]->get_component<wy::NetworkView>()->id(); }
  wy::SceneObject& root(int on, int whose) { return h.net(on).find_view(player_view(whose))->object(); }
  MissionComplite& copy(int on, int whose) { return *root(on, whose).get_component<MissionComplite>(); }
  MissionComplite& me(int i) { return copy(i, i); }
  wy::World& w(int i) { return h.world(i); }
  wy::SceneObject& named(int on, std::string_view name) { return *w(on).find(name, true); }
  // The calls client `i` sent on its own player's view, in order.
  std::vector<std::string> player_calls(int i) const {
    std::vector<std::string> out;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, i))
      if (c.view == player_view(i)) out.push_back(c.method);
    return out;
  }
  int figure_layer(int on, int group) {
    return relays[static_cast<size_t>(on)]->figures[static_cast<size_t>(group - 1)][0]->layer();
  }
  int body_layer(int on, int whose) { return root(on, whose).find_child("player1")->layer(); }
  bool logged(int i, std::string_view part) {
    for (const auto& l : w(i).log().lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace game::test
