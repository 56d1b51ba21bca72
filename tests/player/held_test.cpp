// The camera device and the flashlight: the three twin pairs over one table, the hold and
// release poses, what blocks a pick-up, refused claims, two claims of one item, a leaver, and
// what a joiner replays from the relay's cache.
#include <gtest/gtest.h>

#include "frontend/stored_prefs.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "player/held_extras.h"
#include "player/held_items.h"
#include "walker.h"

namespace game::test {
namespace {

constexpr int kDeviceView = 200;
constexpr int kLightView = 201;
constexpr int kCarView = 202;
constexpr float kHalf = 0.1f;  // half the items' box size

template <class P, class D>
wy::SceneObject* build_holder(wy::World& w, wy::Vec3 pos, wy::Quat rot) {
  wy::SceneObject* root = build_walker(w, pos, rot);
  auto& p = root->add_component<P>();
  auto& d = root->add_component<D>();
  wy::SceneObject& cam = *root->find_child("player")->find_child("Camera");
  p.HoldPosition = &child(w, *root, "HoldPosition", {0.3f, 1.2f, 0.4f});
  p.HoldPositionLight = &child(w, *root, "HoldPositionLight", {-0.3f, 1.2f, 0.4f});
  p.rig = &child(w, *root, "CameraRig").add_component<wy::IkRig>();
  p.rigLight = &child(w, *root, "LightRig").add_component<wy::IkRig>();
  p.rig->weight = p.rigLight->weight = 0;
  // The view models, with the taker's own items in view: a tap on the held item hits them.
  auto view_model = [&](const char* name, const char* own, wy::ObjectRef& model, wy::ObjectRef& item) {
    wy::SceneObject& m = child(w, cam, name);
    wy::SceneObject& i = child(w, m, own, {0, -0.05f, 0.6f});
    i.add_component<wy::BoxCollider>().set_size({0.2f, 0.2f, 0.2f});
    i.add_component<wy::RigidBody>().set_kinematic(true);
    m.set_active(false);
    model = &m;
    item = &i;
  };
  view_model("CameraPos", "OwnDevice", p.CameraPos, p.currentWeapon);
  view_model("CameraPosLight", "OwnLight", p.CameraPosLight, p.currentWeaponLight);
  d.gunManager = &p;
  d.rig = p.rig;
  d.rigLight = p.rigLight;
  d.CameraPos = p.CameraPos;
  d.CameraPosLight = p.CameraPosLight;
  return root;
}

const char* const kTemplates[] = {"NetTemplates/Held0", "NetTemplates/Held1", "NetTemplates/Held2"};

wy::SceneObject& world_item(wy::World& w, const char* name, const char* tag, int view, wy::Vec3 at) {
  wy::SceneObject& o = w.create_object(name);
  o.set_tag(tag);
  o.set_position(at);
  o.add_component<wy::NetworkView>().view_id = view;
  auto& body = o.add_component<wy::RigidBody>();
  body.set_kinematic(true);  // held still until the first release
  body.set_use_gravity(false);
  o.add_component<wy::BoxCollider>().set_size({2 * kHalf, 2 * kHalf, 2 * kHalf});
  return o;
}

void prepare_held(wy::World& w) {
  prepare(w);
  auto& res = w.get<wy::Resources>();
  res.add(kTemplates[0], build_holder<GunManager, drop>);
  res.add(kTemplates[1], build_holder<gunmanager1, drop1>);
  res.add(kTemplates[2], build_holder<gunmanager2, drop2>);
  w.begin_batch();
  world_item(w, "CameraDevice", "CanGrab", kDeviceView, {40, 0, 0});
  world_item(w, "flashlight", "CanLight", kLightView, {44, 0, 0});
  world_item(w, "Car", "CanGrab", kCarView, {48, 0, 0});  // tagged like the device, to forge claims
  w.end_batch();
}

struct Room {
  wy::RoomHarness h;
  std::vector<int> views;
  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [](wy::World& w, int) {
      prepare_held(w);
      // Left from an earlier game: the owner's first tick deletes them.
      write_pref(w, prefkey::PickUpCamera, 1);
      write_pref(w, prefkey::PickUpLight, 1);
    };
    return s;
  }
  // One player per client, client i with the twin of index twins[i].
  explicit Room(std::vector<int> twins, int clients = 2) : h(clients, settings()) {
    EXPECT_TRUE(h.start_room("held"));
    for (int i = 0; i < static_cast<int>(twins.size()); ++i) spawn(i, twins[static_cast<size_t>(i)]);
    h.step(4);
  }
  void spawn(int i, int twin) {
    wy::SceneObject* p = h.net(i).instantiate(kTemplates[twin], {6.0f * static_cast<float>(i), 0, 0}, {});
    p->get_component<wy::RigidBody>()->set_use_gravity(false);
    views.push_back(p->get_component<wy::NetworkView>()->id());
  }
  wy::SceneObject& player(int on, int whose) { return h.net(on).find_view(views[static_cast<size_t>(whose)])->object(); }
  HeldPickup& pick(int on, int whose) { return *player(on, whose).get_component<HeldPickup>(); }
  HeldDrop& dropper(int on, int whose) { return *player(on, whose).get_component<HeldDrop>(); }
  wy::SceneObject& device(int on) { return h.net(on).find_view(kDeviceView)->object(); }
  wy::SceneObject& light(int on) { return h.net(on).find_view(kLightView)->object(); }

  // Puts the item straight ahead of client i's camera, its near face `hit` from the tap ray's
  // origin, and returns the screen point to tap.
  wy::Vec2 ahead(int i, wy::SceneObject& item, float hit) {
    wy::Camera* cam = wy::main_camera(h.world(i));
    const wy::SceneObject& c = cam->object();
    const wy::Vec3 s = cam->world_to_screen_point(c.position() + c.forward() * 5.0f);
    const wy::Ray ray = cam->screen_point_to_ray(s);
    item.set_pose(ray.point_at(hit + kHalf), c.rotation());
    return {s.x, s.y};
  }
  void tap(int i, wy::Vec2 at) {
    auto& in = h.world(i).get<wy::Input>().inject();
    in.touch_down(0, at);
    h.step();
    in.touch_up(0);
    h.step(3);
  }
  // A tap on the held item's own copy, in client i's view.
  void tap_held(int i, wy::ObjectRef& own) {
    wy::Camera* cam = wy::main_camera(h.world(i));
    const wy::Vec3 s = cam->world_to_screen_point(own->position());
    tap(i, {s.x, s.y});
  }
  int sent(const char* method, int client) {
    int n = 0;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, client)) n += c.method == method;
    return n;
  }
};

bool stored(wy::World& w, IntPref k) { return pref_present(w, k); }

void expect_held(wy::SceneObject& item, wy::SceneObject& at, const char* tag, wy::IkRig& rig) {
  EXPECT_EQ(item.parent(), &at);
  EXPECT_NEAR(distance(item.position(), at.position()), 0, 1e-4);
  const wy::Vec3 e = item.local_euler_angles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(std::abs(e.y), 180, 1e-3);
  auto* body = item.get_component<wy::RigidBody>();
  EXPECT_EQ(body->constraints(), 126);
  EXPECT_TRUE(body->is_kinematic());
  EXPECT_FALSE(body->use_gravity());
  EXPECT_TRUE(item.get_component<wy::BoxCollider>()->is_trigger());
  EXPECT_EQ(item.tag(), tag);
  EXPECT_EQ(rig.weight, 1);
}

void expect_free(wy::SceneObject& item, const char* tag, wy::IkRig& rig) {
  EXPECT_EQ(item.parent(), nullptr);
  auto* body = item.get_component<wy::RigidBody>();
  EXPECT_EQ(body->constraints(), 0);
  EXPECT_FALSE(body->is_kinematic());
  EXPECT_TRUE(body->use_gravity());
  EXPECT_FALSE(item.get_component<wy::BoxCollider>()->is_trigger());
  EXPECT_EQ(item.tag(), tag);
  EXPECT_EQ(rig.weight, 0);
}

// The twin tables, row by row: who takes at which distance, with which call and buffering,
// the keys each step writes and deletes, and who may run the death drops.
TEST(HeldTwins, RayLengthsCallsBufferingAndKeys) {
  struct Case {
    int twin;
    std::vector<IntPref> first_keys;
    const char* claim;
    bool claim_buffered;
    const char* light_claim;
    std::vector<IntPref> take_keys;
    bool takes_at_3;
    bool second_drop_buffered;
    bool die_on_any_copy;
  };
  const Case cases[] = {
      {0, {prefkey::PLAYER1}, "ClaimWeapon", false, "ClaimLight", {prefkey::PickUp1, prefkey::PickUpCamera}, true, false, true},
      {1, {prefkey::PLAYER2, prefkey::came1}, "ClaimWeapon", true, "ClaimLight", {prefkey::PickUpCamera, prefkey::PickUp3}, false, true, true},
      {2, {prefkey::PLAYER3, prefkey::came1}, "ClaimWeapon3", true, "ClaimLight3", {prefkey::PickUpCamera, prefkey::PickUp2}, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(held::kPickupTwins[static_cast<size_t>(c.twin)].type);
    Room r({c.twin, c.twin});
    wy::World& w1 = r.h.world(1);
    for (IntPref k : c.first_keys) EXPECT_EQ(read_pref(w1, k), 1);
    EXPECT_FALSE(stored(w1, prefkey::PickUpCamera));
    EXPECT_FALSE(stored(w1, prefkey::PickUpLight));
    // 3.0 away: only the 3.1 ray reaches it.
    r.tap(1, r.ahead(1, r.device(1), 3.0f));
    EXPECT_EQ(r.pick(1, 1).Equip, c.takes_at_3);
    if (!c.takes_at_3) {
      EXPECT_EQ(r.sent(c.claim, 1), 0);
      r.tap(1, r.ahead(1, r.device(1), 2.4f));
      ASSERT_TRUE(r.pick(1, 1).Equip);
    }
    ASSERT_EQ(r.h.calls(wy::CallRecord::Kind::sent, 1).size(), 1u);
    const wy::CallRecord claim = r.h.calls(wy::CallRecord::Kind::sent, 1).front();
    EXPECT_EQ(claim.method, c.claim);
    EXPECT_EQ(claim.buffered, c.claim_buffered);
    EXPECT_EQ(std::get<int>(claim.arg), kDeviceView);
    for (IntPref k : c.take_keys) EXPECT_EQ(read_pref(w1, k), 1);
    EXPECT_FALSE(stored(w1, prefkey::PickUpLight));

    // The tap on the held device: "Drop" twice, the second buffered as the table says.
    r.h.clear_calls();
    r.tap_held(1, r.pick(1, 1).currentWeapon);
    EXPECT_FALSE(r.pick(1, 1).Equip);
    const auto drops = r.h.calls(wy::CallRecord::Kind::sent, 1);
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(drops[0].method, "Drop");
    EXPECT_FALSE(drops[0].buffered);
    EXPECT_EQ(drops[1].method, "Drop");
    EXPECT_EQ(drops[1].buffered, c.second_drop_buffered);
    for (IntPref k : c.take_keys) EXPECT_FALSE(stored(w1, k));

    // The flashlight's claim, unbuffered for every twin.
    r.h.clear_calls();
    r.tap(1, r.ahead(1, r.light(1), 2.0f));
    ASSERT_TRUE(r.pick(1, 1).Equip);
    EXPECT_EQ(r.sent(c.light_claim, 1), 1);
    EXPECT_EQ(read_pref(w1, prefkey::PickUpLight), 1);
    r.h.clear_calls();
    r.tap_held(1, r.pick(1, 1).currentWeaponLight);
    EXPECT_EQ(r.sent("DropLight", 1), 2);
    EXPECT_FALSE(stored(w1, prefkey::PickUpLight));

    // The death drops on a copy this client does not own.
    write_pref(r.h.world(0), prefkey::PickUpLight, 1);
    write_pref(r.h.world(0), c.take_keys[1], 1);
    r.dropper(0, 1).DropCamDie();
    r.dropper(0, 1).DropLightDie();
    EXPECT_NE(stored(r.h.world(0), c.take_keys[1]), c.die_on_any_copy);
    EXPECT_NE(stored(r.h.world(0), prefkey::PickUpLight), c.die_on_any_copy);
  }
}

TEST(HeldPoses, TakeShowsTheHoldPoseEverywhereAndTheViewModelToTheTaker) {
  Room r({0, 0});
  r.tap(1, r.ahead(1, r.device(1), 1.0f));
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    HeldPickup& p = r.pick(on, 1);
    expect_held(r.device(on), *p.HoldPosition, "DropGrab", *p.rig);
    EXPECT_EQ(r.device(on).active_self(), on == 0);  // hidden from its taker only
    EXPECT_EQ(p.CameraPos->active_self(), on == 1);
    EXPECT_EQ(p.Equip, on == 1);
  }
  HeldPickup& mine = r.pick(1, 1);
  EXPECT_EQ(mine.currentWeapon->tag(), "DropGrab");
  EXPECT_EQ(r.device(1).layer(), 12);
  EXPECT_EQ(read_pref(r.h.world(1), prefkey::PickUp1), 1);

  // Holding the device, a tap on the free flashlight does nothing.
  r.h.clear_calls();
  r.tap(1, r.ahead(1, r.light(1), 1.0f));
  EXPECT_EQ(r.sent("ClaimLight", 1), 0);
  EXPECT_EQ(r.light(0).tag(), "CanLight");

  // The drop: released where it was held, falling, on every client.
  r.light(1).set_position({44, 0, 0});
  r.tap_held(1, mine.currentWeapon);
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    expect_free(r.device(on), "CanGrab", *r.pick(on, 1).rig);
    EXPECT_TRUE(r.device(on).active_self());
  }
  EXPECT_FALSE(mine.CameraPos->active_self());
  EXPECT_EQ(r.device(1).layer(), 13);
  const float y = r.device(0).position().y;
  r.h.step(10);
  EXPECT_LT(r.device(0).position().y, y - 0.01f);
}

TEST(HeldClaims, AClaimOfAnotherObjectChangesNothing) {
  struct Case {
    const char* call;
    int view;
  };
  const Case cases[] = {{"ClaimWeapon", kCarView}, {"ClaimWeapon", kLightView}, {"ClaimLight", kDeviceView}, {"ClaimLight", 99999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " " + std::to_string(c.view));
    Room r({0, 0});
    r.pick(1, 1).claim(c.call[5] == 'W' ? held::Item::camera : held::Item::light, c.view);
    for (int v : {kDeviceView, kLightView, kCarView}) EXPECT_EQ(r.h.net(1).find_view(v)->object().parent(), nullptr);
    EXPECT_EQ(r.pick(1, 1).rig->weight, 0);
    EXPECT_TRUE(r.h.log(1).contains("dropped"));
  }
}

// Both players tap the free device in the same frame: every client ends with the lower actor
// holding it, and the other's client undoes its own take.
TEST(HeldClaims, TwoClaimsOfOneItemLeaveTheLowerActorHoldingIt) {
  Room r({0, 0}, 3);
  const wy::Vec2 a0 = r.ahead(0, r.device(0), 1.0f);
  const wy::Vec2 a1 = r.ahead(1, r.device(1), 1.0f);
  r.h.world(0).get<wy::Input>().inject().touch_down(0, a0);
  r.h.world(1).get<wy::Input>().inject().touch_down(0, a1);
  r.h.step();
  r.h.world(0).get<wy::Input>().inject().touch_up(0);
  r.h.world(1).get<wy::Input>().inject().touch_up(0);
  r.h.step(4);
  for (int on = 0; on < 3; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    EXPECT_EQ(r.device(on).parent(), r.pick(on, 0).HoldPosition.get());
    EXPECT_EQ(r.pick(on, 1).rig->weight, 0);
  }
  HeldPickup& loser = r.pick(1, 1);
  EXPECT_FALSE(loser.Equip);
  EXPECT_FALSE(loser.CameraPos->active_self());
  EXPECT_TRUE(r.device(1).active_self());
  EXPECT_FALSE(stored(r.h.world(1), prefkey::PickUp1));
  EXPECT_FALSE(stored(r.h.world(1), prefkey::PickUpCamera));
  EXPECT_TRUE(r.pick(0, 0).Equip);
  EXPECT_FALSE(r.device(0).active_self());
}

TEST(HeldClaims, ALeaversItemStaysInTheWorld) {
  Room r({0, 0});
  r.tap(1, r.ahead(1, r.device(1), 1.0f));
  ASSERT_EQ(r.device(0).parent(), r.pick(0, 1).HoldPosition.get());
  r.h.net(1).leave_room();
  r.h.step(6);
  EXPECT_EQ(r.h.net(0).find_view(r.views[1]), nullptr);
  ASSERT_NE(r.h.net(0).find_view(kDeviceView), nullptr);
  EXPECT_EQ(r.device(0).parent(), nullptr);
  EXPECT_EQ(r.device(0).tag(), "CanGrab");
}

// What a joiner replays: the newest take or drop of each player and item, in send order.
TEST(HeldJoiners, SeeTheDeviceFreeAfterATakeAndADrop) {
  for (int twin : {1, 2}) {
    SCOPED_TRACE(held::kPickupTwins[static_cast<size_t>(twin)].type);
    Room r({twin, twin});
    for (int cycle = 0; cycle < 50; ++cycle) {
      r.tap(1, r.ahead(1, r.device(1), 1.0f));
      ASSERT_TRUE(r.pick(1, 1).Equip) << cycle;
      r.tap_held(1, r.pick(1, 1).currentWeapon);
      ASSERT_FALSE(r.pick(1, 1).Equip) << cycle;
    }
    r.h.clear_calls();
    const int j = r.h.add_client();
    ASSERT_TRUE(r.h.connect(j));
    ASSERT_TRUE(r.h.join(j, "held"));
    r.h.step(10);
    int replayed = 0;
    for (const auto& c : r.h.calls(wy::CallRecord::Kind::received, j)) replayed += c.view == r.views[1];
    EXPECT_EQ(replayed, 1);  // the last "Drop" alone
    wy::NetworkView* v = r.h.net(j).find_view(kDeviceView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->object().parent(), nullptr);
    EXPECT_EQ(v->object().tag(), "CanGrab");
  }
}

// A player copy created on the holder's client while the device is hidden there still finds it,
// and releases it on that client when its own player drops it later.
TEST(HeldJoiners, ACopyMadeWhileTheItemIsHiddenStillReleasesIt) {
  Room r({0, 0});
  r.tap(1, r.ahead(1, r.device(1), 1.0f));
  ASSERT_FALSE(r.device(1).active_self());
  const int j = r.h.add_client();
  ASSERT_TRUE(r.h.connect(j));
  ASSERT_TRUE(r.h.join(j, "held"));
  r.spawn(j, 0);
  r.h.step(6);
  EXPECT_EQ(r.dropper(1, j).currentWeapon.get(), &r.device(1));
  r.tap_held(1, r.pick(1, 1).currentWeapon);
  r.tap(j, r.ahead(j, r.device(j), 1.0f));
  ASSERT_EQ(r.device(1).parent(), r.pick(1, j).HoldPosition.get());
  r.tap_held(j, r.pick(j, j).currentWeapon);
  EXPECT_EQ(r.device(1).parent(), nullptr);
  EXPECT_EQ(r.device(1).tag(), "CanGrab");
}

TEST(HeldJoiners, SeeTheDeviceInTheHandAfterATake) {
  Room r({1, 1});
  r.tap(1, r.ahead(1, r.device(1), 1.0f));
  const int j = r.h.add_client();
  ASSERT_TRUE(r.h.connect(j));
  ASSERT_TRUE(r.h.join(j, "held"));
  r.h.step(10);
  wy::NetworkView* holder = r.h.net(j).find_view(r.views[1]);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(r.h.net(j).find_view(kDeviceView)->object().parent(),
            holder->object().get_component<HeldPickup>()->HoldPosition.get());
}

// Every call of the family is declared, with its argument, on every component the table names.
TEST(HeldTwins, EveryCallHasItsReceivers) {
  register_all();
  for (const held::HeldCall& c : held::kHeldCalls)
    for (std::string_view type : c.receivers) {
      if (type.empty()) continue;
      SCOPED_TRACE(std::string(type) + "." + std::string(c.name));
      const wy::TypeInfo* t = wy::TypeRegistry::instance().find(type);
      ASSERT_NE(t, nullptr);
      const wy::MethodInfo* m = t->method(c.name);
      ASSERT_NE(m, nullptr);
      EXPECT_TRUE(m->receiver);
      EXPECT_EQ(m->arg, c.int_arg ? wy::ArgKind::Int : wy::ArgKind::None);
    }
}

TEST(HeldExtras, VectorSlerpTurnsAlongTheGreatCircleAndLerpsTheLength) {
  struct Case {
    wy::Vec3 a, b;
    float t;
    wy::Vec3 want;
  };
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 3}, 0.5f, {2 * h, 0, 2 * h}},
      {{1, 0, 0}, {0, 0, 3}, 0, {1, 0, 0}},
      {{1, 0, 0}, {0, 0, 3}, 2, {0, 0, 3}},  // clamped
      {{0, 2, 0}, {0, 4, 0}, 0.5f, {0, 3, 0}},
      {{0, 0, 0}, {0, 0, 2}, 0.5f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    const wy::Vec3 got = slerp_vector(c.a, c.b, c.t);
    EXPECT_NEAR(distance(got, c.want), 0, 1e-4) << c.t;
  }
  // Opposite directions still keep the length.
  EXPECT_NEAR(slerp_vector({1, 0, 0}, {-1, 0, 0}, 0.5f).length(), 1, 1e-4);
}

// The local followers: one step a frame toward the camera; `lighttransform` takes its light
// from "Spot(player2)" at its first tick, whatever scene data gave it.
TEST(HeldExtras, LocalFollowersStepTowardTheCamera) {
  wy::World w(wy::WorldSettings{.name = "follow", .seed = 1, .clock = {.frame_time = 1.0 / 60}});
  register_all();
  w.begin_batch();
  wy::SceneObject& cam = w.create_object("Cam");
  cam.set_pose({0, 0, 4}, wy::euler(0, 90, 0));
  wy::SceneObject& spot = w.create_object("Spot(player2)");
  spot.set_position({4, 0, 0});
  spot.add_component<wy::Light>();
  wy::SceneObject& own = w.create_object("OwnLight");
  own.set_position({4, 0, 0});
  auto& a = w.create_object("A").add_component<cameratarget>();
  a.lightT = &own;
  a.camT = &cam;
  a.t = 0.5f;
  auto& b = w.create_object("B").add_component<lighttransform>();
  b.lightT = &own;  // replaced by the spot at the first tick
  b.camT = &cam;
  b.t = 0.5f;
  w.end_batch();
  w.step();  // the first ticks, then one step each
  EXPECT_EQ(b.lightT.get(), &spot);
  EXPECT_EQ(b.lightC.get(), spot.get_component<wy::Light>());
  const float h = 4 * std::sqrt(0.5f);
  for (wy::SceneObject* o : {&own, &spot}) {
    SCOPED_TRACE(o->name());
    EXPECT_NEAR(distance(o->position(), {h, 0, h}), 0, 1e-3);
    EXPECT_NEAR(o->euler_angles().y, 45, 1e-2);
  }
}

TEST(HeldExtras, TheNetworkedLightFollowerBrightensAndMovesTheLightEverywhere) {
  Room r({0, 0});
  for (int on = 0; on < 2; ++on) {
    wy::World& w = r.h.world(on);
    w.begin_batch();
    wy::SceneObject& o = w.create_object("Follower");
    o.add_component<wy::NetworkView>().view_id = 210;
    auto& f = o.add_component<lighttransform1>();
    wy::SceneObject& light = w.create_object("Spot", &o);
    f.lightC = &light.add_component<wy::Light>();
    f.lightT = &light;
    f.camT = &w.create_object("CamT");
    f.camT->set_position({0, 0, 4});
    f.t = 0.5f;
    f.flashlight = &w.create_object("Lamp");
    f.flashlight->set_active(false);
    w.end_batch();
  }
  r.h.step(3);  // the scene view is the master's: client 0 sends "Light" every tick
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    auto& f = *r.h.world(on).find("Follower")->get_component<lighttransform1>();
    EXPECT_EQ(f.lightC->intensity, 3);
    EXPECT_TRUE(f.flashlight->active_self());
    EXPECT_GT(f.lightT->position().z, 2.0f);
  }
  EXPECT_GE(r.sent("Light", 0), 2);
  EXPECT_EQ(r.sent("Light", 1), 0);
}

TEST(HeldExtras, DesktopPickUpByKeysAndByPointer) {
  wy::World w(wy::WorldSettings{.name = "desk", .seed = 1, .clock = {.frame_time = 1.0 / 60}});
  prepare_held(w);
  auto& net = w.get<wy::Network>();
  net.set_offline_mode(true);
  net.create_room("test");
  w.step();
  wy::SceneObject* me = net.instantiate(kTemplates[0], {0, 0, 0}, {});
  me->get_component<wy::RigidBody>()->set_use_gravity(false);
  w.begin_batch();
  wy::SceneObject& dest = w.create_object("Destination");
  dest.set_position({1, 2, 3});
  auto& wp = me->add_component<WeaponPick>();
  wp.button = &w.create_object("Take");
  wp.buttonoff = &w.create_object("Leave");
  wp.camera = &w.create_object("Lens");
  w.end_batch();
  w.step(3);
  EXPECT_FALSE(wp.button->active_self());
  for (int i = 0; i < 70; ++i) w.step();  // LaunchProjectile after 1 s
  EXPECT_EQ(wp.equipPosition.get(), &dest);
  // Look at the device 2 away and press E.
  wy::Camera* cam = wy::main_camera(w);
  wy::SceneObject& device = *w.find("CameraDevice");
  device.set_position(cam->object().position() + cam->object().forward() * 2.0f);
  w.step();
  EXPECT_TRUE(wp.canGrab);
  w.get<wy::Input>().inject().key_tap(wy::KeyCode::e);
  w.step();
  EXPECT_EQ(wp.currentWeapon.get(), &device);
  EXPECT_EQ(wp.camera->tag(), "Cameraoff");
  EXPECT_TRUE(device.get_component<wy::BoxCollider>()->is_trigger());
  EXPECT_EQ(me->get_component<wy::RigidBody>()->constraints(), 36);
  w.get<wy::Input>().inject().key_tap(wy::KeyCode::g);
  w.step();
  EXPECT_EQ(wp.currentWeapon.get(), nullptr);
  EXPECT_EQ(wp.camera->tag(), "CanGrab");
  EXPECT_FALSE(device.get_component<wy::BoxCollider>()->is_trigger());

  // `pickup`: a tap parks the object at its destination, below "Destination".
  wy::SceneObject& box = w.create_object("Box");
  box.add_component<wy::RigidBody>();
  box.add_component<pickup>().theDest = &dest;
  box.get_component<pickup>()->on_tap();
  EXPECT_EQ(box.parent(), &dest);
  EXPECT_NEAR(distance(box.position(), {1, 2, 3}), 0, 1e-4);
  EXPECT_FALSE(box.get_component<wy::RigidBody>()->use_gravity());
}

}  // namespace
}  // namespace game::test
