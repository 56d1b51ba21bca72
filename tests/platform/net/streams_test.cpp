// State streams, ownership moves and transform sync.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace wy::test {
namespace {

// A scene object whose view observes one Gauge.
Gauge& add_gauge_object(World& w, int view_id, const std::string& ownership = "fixed") {
  w.begin_batch();
  SceneObject& o = w.create_object("Meter");
  auto& view = o.add_component<NetworkView>();
  view.view_id = view_id;
  view.ownership = ownership;
  auto& g = o.add_component<Gauge>();
  view.observed.push_back(Ref<StreamObserver>(&g));
  o.add_component<Granter>();
  w.end_batch();
  return g;
}

// Three clients each hold their own copy of the same scene object under view id 7, so g[i] and
// view(i) are client i's copy. Actor numbers run one ahead: client 0 is actor 1 and the master,
// client 1 is actor 2.
struct Streams : ::testing::Test {
  RoomHarness h{3, with_templates()};
  std::vector<Gauge*> g;
  // The objects are created before the room starts, and in client order, because view(i) relies on
  // the index in g matching the client.
  void make(const std::string& ownership) {
    for (int i = 0; i < 3; ++i) g.push_back(&add_gauge_object(h.world(i), 7, ownership));
    ASSERT_TRUE(h.start_room("r"));
  }
  NetworkView& view(int i) { return *g[i]->object().get_component<NetworkView>(); }
  // Each field is derived from i, so one number tells which update a reader holds: 3 gives f 1.5,
  // s "v3", v (1, 2, 3) and a turn of 3 degrees about y.
  void set(Gauge& x, int i) {
    x.b = true;
    x.i = i;
    x.f = 0.5f * i;
    x.s = "v" + std::to_string(i);
    x.v = {1, 2, float(i)};
    x.q = euler(0, float(i), 0);
  }
};

TEST_F(Streams, OwnerWritesAtTheRateAndOthersReadInOrder) {
  make("fixed");
  set(*g[0], 3);
  // The count starts after the room is up. At 10 a second, the 60 steps below are one second, or
  // one stream every six steps.
  const auto sent0 = h.net(0).stats().streams_sent;
  h.step(60);
  EXPECT_EQ(h.net(0).stats().streams_sent - sent0, 10u);  // 10 a second
  EXPECT_EQ(h.net(1).stats().streams_sent, 0u);          // not the owner
  for (int i : {1, 2}) {
    EXPECT_TRUE(g[i]->b);
    EXPECT_EQ(g[i]->i, 3);
    EXPECT_FLOAT_EQ(g[i]->f, 1.5f);
    EXPECT_EQ(g[i]->s, "v3");
    EXPECT_TRUE(approx(g[i]->v, {1, 2, 3}));
    EXPECT_TRUE(approx(g[i]->q, euler(0, 3, 0)));
    // One fewer than the ten sent, so the last update may still be on its way when the steps end.
    EXPECT_GE(g[i]->reads, 9);
  }
}

// An update is applied whole or not at all. The cut one still carries the bool, the int 2 and the
// float, yet the reader has to keep i at 1 as well as the missing string.
TEST_F(Streams, AShortUpdateLeavesTheReaderUnchanged) {
  make("fixed");
  set(*g[0], 1);
  h.step(20);
  ASSERT_EQ(g[1]->i, 1);
  set(*g[0], 2);
  g[0]->short_write = 3;  // the string, vector and rotation are missing
  const auto dropped = h.net(1).stats().streams_dropped;
  h.step(20);
  EXPECT_EQ(g[1]->i, 1);
  EXPECT_EQ(g[1]->s, "v1");
  EXPECT_GT(h.net(1).stats().streams_dropped, dropped);
}

TEST_F(Streams, NothingIsSentForEmptyWritesAloneOrOffline) {
  make("fixed");
  g[0]->write_nothing = true;
  const auto before = h.net(0).stats().streams_sent;
  h.step(30);
  EXPECT_EQ(h.net(0).stats().streams_sent, before);
  g[0]->write_nothing = false;
  h.net(1).leave_room();
  h.net(2).leave_room();
  // Both departures must reach client 0 before the baseline is taken, or streams sent while it
  // still saw others would count.
  h.step(3);
  const auto sent = h.net(0).stats().streams_sent;
  h.step(30);
  EXPECT_EQ(h.net(0).stats().streams_sent, sent);  // alone in the room

  World w;
  Gauge& solo = add_gauge_object(w, 7);
  // This world stands outside the harness and never connects, so offline mode has to be on before
  // the room is created.
  w.get<Network>().set_offline_mode(true);
  w.get<Network>().create_room("test");
  solo.i = 5;
  w.run_frames(30);
  EXPECT_EQ(w.get<Network>().stats().streams_sent, 0u);
}

// Ownership changes on the taker first and reaches the others with the next steps. From then on
// the old owner sends nothing and reads like the rest, which is why client 0 ends up with the 4
// written by client 1.
TEST_F(Streams, TakeoverMovesAtOnceAndTheNewOwnerWrites) {
  make("takeover");
  set(*g[0], 1);
  h.step(10);
  view(1).request_ownership();
  EXPECT_TRUE(view(1).is_mine());  // at once on the taker
  set(*g[1], 4);
  h.step(2);
  EXPECT_EQ(view(0).owner_actor(), 2);
  EXPECT_EQ(view(2).owner_actor(), 2);
  // Taken only once client 0 knows of the new owner, so a stream it sent before the change is not
  // counted against it.
  const auto sent0 = h.net(0).stats().streams_sent;
  h.step(20);
  EXPECT_EQ(h.net(0).stats().streams_sent, sent0);
  EXPECT_EQ(g[0]->i, 4);
  EXPECT_EQ(g[2]->i, 4);
  // The owner leaves: the scene view returns to the master.
  h.net(1).leave_room();
  h.step(2);
  EXPECT_TRUE(view(0).is_mine());
  EXPECT_EQ(view(2).owner_actor(), 1);
}

TEST_F(Streams, RequestViewsAskTheOwnerAndFixedViewsStay) {
  // The request goes to the current owner alone: client 0's Granter is asked once and client 1's
  // not at all. After the grant all three copies agree on actor 3, which is client 2.
  make("request");
  view(2).request_ownership();
  EXPECT_FALSE(view(2).is_mine());  // only once the owner's side grants it
  h.step(3);
  EXPECT_EQ(g[0]->object().get_component<Granter>()->asked, 1);
  EXPECT_EQ(g[1]->object().get_component<Granter>()->asked, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view(i).owner_actor(), 3) << i;

  RoomHarness f(2, with_templates());
  SceneObject& a = add_scene_object(f.world(0), 8);
  SceneObject& b = add_scene_object(f.world(1), 8);
  ASSERT_TRUE(f.start_room("r"));
  b.get_component<NetworkView>()->request_ownership();
  f.step(3);
  EXPECT_TRUE(a.get_component<NetworkView>()->is_mine());
  EXPECT_FALSE(b.get_component<NetworkView>()->is_mine());
}

TEST_F(Streams, LateJoinerLearnsWhoOwnsATakenView) {
  make("takeover");
  view(2).request_ownership();
  h.step(2);
  // The view changed hands before this client existed, so it can learn the owner only from what it
  // is told on joining. Its meter is added before the join, and pushed last so that g[late] is its
  // own.
  const int late = h.add_client();
  g.push_back(&add_gauge_object(h.world(late), 7, "takeover"));
  ASSERT_TRUE(h.join(late, "r"));
  h.step();
  EXPECT_EQ(view(late).owner_actor(), 3);
}

TEST(NetTransformSync, ReadersGlideTowardTheOwnersPose) {
  RoomHarness h(2, with_templates());
  ASSERT_TRUE(h.start_room("r"));
  SceneObject* thing = h.net(0).instantiate("NetTemplates/Thing", {0, 0, 0}, {});
  ASSERT_NE(thing, nullptr);
  h.step(10);
  // The copy is looked up by view id, which both clients share. The ten steps above give it time
  // to be created, since the result is dereferenced straight away.
  SceneObject& copy = h.net(1).find_view(thing->get_component<NetworkView>()->id())->object();
  thing->set_pose({1, 0, 0}, euler(0, 90, 0));
  // Step until the first update with the new pose lands, then one frame: part of the way.
  ASSERT_TRUE(h.run_until([&] { return copy.get_component<TransformSync>()->target_position().x == 1; }, 20));
  h.step();
  const float x = copy.position().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 1.0f);
  h.step(60);
  EXPECT_TRUE(approx(copy.position(), {1, 0, 0}, 1e-3f));
  EXPECT_TRUE(approx(copy.rotation(), euler(0, 90, 0), 0.1f));
  // A far jump snaps instead of gliding.
  thing->set_position({50, 0, 0});
  // Twelve steps, a fifth of what the glide was given, have to cover 49 units to the same
  // tolerance.
  h.step(12);
  EXPECT_TRUE(approx(copy.position(), {50, 0, 0}, 1e-3f));
  // The owner's own copy never moves on its own.
  EXPECT_TRUE(approx(thing->position(), {50, 0, 0}));
}

}  // namespace
}  // namespace wy::test
