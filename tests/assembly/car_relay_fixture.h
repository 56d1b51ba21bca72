#pragma once
// The shared car as the car relay sees it, built in code on the yard's car: every ghost,
// model, collider and place of the relay as a child object (ghosts and models hidden, the
// substitute wheel colliders on), a vehicle controller, a state sync, wheel colliders on the
// collider objects, the canister with its litres, the barrel, and a stand whose part flags a
// test sets. Offline for one client, or inside a room harness's set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assembly/pvcartag.h"
#include "economy/gas_bak.h"
#include "economy/register.h"
#include "platform/core/reflection.h"
#include "platform/vehicle/register.h"
#include "yard.h"

namespace game::test {

// Stands in for the engine stand: only the part flags the relay reads.
class FakeStand : public wy::Component {
  WY_COMPONENT(FakeStand)
 public:
  static void describe(wy::TypeBuilder<FakeStand>& t) {
    for (std::size_t i = 0; i < kStandFlags.size(); ++i)
      t.field_at<bool>(std::string(kStandFlags[i]), [i](FakeStand& s) -> bool& { return s.engine[i]; });
  }
  std::array<bool, 14> engine{};
  void set_all(bool on) { engine.fill(on); }
};

// Hears every install and removal call that reaches the car, beside the relay.
class CallCounter : public wy::Component {
  WY_COMPONENT(CallCounter)
 public:
  static void describe(wy::TypeBuilder<CallCounter>& t) {
    auto hear = [&t](std::string_view name) {
      t.receiver_call(std::string(name), [name](CallCounter& c) { c.heard.emplace_back(name); });
    };
    for (std::string_view call : kCarInstallCalls) hear(call);
    for (const CarRemoval& call : kCarRemovalCalls) hear(call.name);
  }
  std::vector<std::string> heard;
  int count(std::string_view call) const { return static_cast<int>(std::count(heard.begin(), heard.end(), call)); }
};

inline bool is_wheel_collider_object(std::string_view field) {
  return field.starts_with("NewWheelCollider") || (field.starts_with("Wheel") && field.ends_with("Colliders"));
}

inline PVCARTAG& build_car(wy::World& w) {
  wy::register_vehicle_types();
  register_economy_types();
  wy::TypeRegistry::instance().add<FakeStand>();
  wy::TypeRegistry::instance().add<CallCounter>();
  wy::SceneObject& car = *w.find_with_tag("PVCAR", true);
  wy::SceneObject& benz = add_part(w, Part::Benz, {5, 1, 5});
  auto& gas = benz.add_component<GasBak>();
  wy::SceneObject& barrel = add_part(w, Part::Barrel, {8, 1, 5});

  wy::SceneObject& stand = w.create_object("Stand");
  auto& flags = stand.add_component<FakeStand>();
  wy::SceneObject& filter_engine = w.create_object("FilterEngine", &stand);
  wy::SceneObject& compressor_engine = w.create_object("CompressorEngine", &stand);
  compressor_engine.set_active(false);

  car.add_component<wy::RigidBody>().set_kinematic(true);
  auto& ctrl = car.add_component<wy::VehicleController>();
  auto& sync = car.add_component<wy::VehicleStateSync>();
  auto& relay = car.add_component<PVCARTAG>();
  car.add_component<CallCounter>();
  for (std::string_view field : kCarObjectFields) {
    wy::SceneObject* o = nullptr;
    if (field == "PVCAR") o = &car;
    else if (field == "Benz") o = &benz;
    else if (field == "Barrel") o = &barrel;
    else if (field == "FilterEngine") o = &filter_engine;
    else if (field == "CompressorEngine") o = &compressor_engine;
    else {
      o = &w.create_object(std::string(field), &car);
      o->set_position({0, 0, -40.0f - static_cast<float>(relay.objects.size())});
      if (is_wheel_collider_object(field)) o->add_component<wy::WheelCollider>();
      o->set_active(field.starts_with("fakeWheelColliders"));
    }
    *relay.object_field(field) = o;
  }
  relay.object_field("fakeBenz")->get()->set_position({-1, 1, -2});
  relay.object_field("BarrelFake")->get()->set_position({0, 2, -2});
  for (const auto& group : kSeatFigures)
    for (std::string_view name : group) *relay.object_field(name) = &w.create_object(std::string(name), &car);
  relay.gb = &gas;
  relay.CarCtrl = &ctrl;
  relay.car_sync = &sync;
  relay.engineCol = &flags;
  return relay;
}

// The parts of one client's car.
struct CarView {
  PVCARTAG* relay = nullptr;

  wy::SceneObject& o(std::string_view field) const { return *relay->object_field(field)->get(); }
  bool shown(std::string_view field) const { return o(field).active_self(); }
  wy::VehicleController& ctrl() const { return *relay->CarCtrl; }
  wy::VehicleStateSync& sync() const { return *relay->car_sync; }
  GasBak& gas() const { return *relay->gb; }
  FakeStand& stand() const {
    auto* s = dynamic_cast<FakeStand*>(relay->engineCol.get());
    if (!s) throw std::logic_error("the relay is not wired to the stand stand-in");
    return *s;
  }
  wy::WheelCollider* collider(std::string_view field) const { return o(field).get_component<wy::WheelCollider>(); }
  CallCounter& calls() const { return *o("PVCAR").get_component<CallCounter>(); }
};

// One offline client; flags are set on its own player as the hand would set them.
struct RelayYard : OfflineYard, CarView {
  RelayYard() {
    add_part(w, Part::SeatDriver, {3, 1, 10});
    relay = &build_car(w);
    start();
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) w.step();
  }
  void carry(Part p) {
    me->carried_flag(p) = true;
    me->ruka = false;
    step();
  }
  // The fit receiver's end: the hand is free and the fit event set.
  void fit(Part p) {
    me->carried_flag(p) = false;
    me->fit_event(p) = true;
    me->ruka = true;
    step();
  }
  void free_hand() {
    me->carried.fill(false);
    me->ruka = true;
    step();
  }
  int logged(std::string_view line) {
    int n = 0;
    for (const auto& l : w.log().lines()) n += l.text == line;
    return n;
  }
};

}  // namespace game::test

namespace game::test {

// A room of clients, each with the car and a few loose parts, and its own player.
struct RelayRoom {
  std::vector<PVCARTAG*> relays;  // each client's car relay, on its own world
  std::vector<wy::SceneObject*> players;
  wy::RoomHarness h;

  wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [this](wy::World& w, int) {
      prepare(w, "Ru");
      for (Part p : {Part::DoorFL, Part::wheel2, Part::SeatDriver}) add_part(w, p, {0, 1, 10});
      relays.push_back(&build_car(w));
    };
    return s;
  }

  explicit RelayRoom(int clients = 2) : h(clients, settings()) {
    EXPECT_TRUE(h.start_room("yard"));
    for (int i = 0; i < clients; ++i) spawn(i);
    h.step(3);
  }
  void spawn(int i) {
    players.push_back(h.net(i).instantiate(kPlayerTemplate, {10.0f * static_cast<float>(i), 0, -20}, {}));
  }
  CarView car(int i) const { return CarView{relays[static_cast<size_t>(i)]}; }
  // Client `on`'s copy of client `whose`'s player.
  MissionComplite& copy(int on, int whose) {
    const int id = players[static_cast<size_t>(whose)]->get_component<wy::NetworkView>()->id();
    return *h.net(on).find_view(id)->object().get_component<MissionComplite>();
  }
  MissionComplite& me(int i) { return copy(i, i); }
  wy::SceneObject& part(int on, Part p) { return h.net(on).find_view(view_of(p))->object(); }
  // The calls client `i` sent on the car's view, in order.
  std::vector<std::string> car_calls(int i) const {
    std::vector<std::string> out;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, i))
      if (c.view == kCarView) out.push_back(c.method);
    return out;
  }
  int sent(int i, std::string_view method) const {
    int n = 0;
    for (const auto& m : car_calls(i)) n += m == method;
    return n;
  }
};

}  // namespace game::test
