// Network instantiate: at once on the caller, on arrival elsewhere, from the cache for late
// joiners, and gone everywhere with its creator.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace wy::test {
namespace {

constexpr const char* kThing = "NetTemplates/Thing";

TEST(NetInstantiate, CloneIsCreatedAtOnceOwnedByTheCallerAndMirroredElsewhere) {
  RoomHarness h(3, with_templates());
  ASSERT_TRUE(h.start_room("r"));
  SceneObject* thing = h.net(1).instantiate(kThing, {1, 2, 3}, euler(0, 90, 0));
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->name(), "Thing(Clone)");
  EXPECT_TRUE(thing->get_component<Probe>()->created);  // hooks ran inside the call
  auto* root = thing->get_component<NetworkView>();
  auto* hand = thing->find_child("Hand")->get_component<NetworkView>();
  EXPECT_EQ(root->id(), 2 * kViewsPerActor + 1);
  EXPECT_EQ(hand->id(), 2 * kViewsPerActor + 2);
  EXPECT_TRUE(root->is_mine());
  EXPECT_EQ(root->creator_actor(), 2);
  h.step();
  for (int i : {0, 2}) {
    NetworkView* far = h.net(i).find_view(root->id());
    ASSERT_NE(far, nullptr) << i;
    EXPECT_EQ(far->object().name(), "Thing(Clone)");
    EXPECT_EQ(far->owner_actor(), 2);
    EXPECT_FALSE(far->is_mine());
    EXPECT_TRUE(approx(far->object().position(), {1, 2, 3}));
    EXPECT_TRUE(approx(far->object().rotation(), euler(0, 90, 0)));
    EXPECT_NE(h.net(i).find_view(hand->id()), nullptr);
  }
  // Outside a room there is nothing to instantiate into.
  h.net(2).leave_room();
  EXPECT_EQ(h.net(2).instantiate(kThing, {}, {}), nullptr);
  EXPECT_TRUE(h.log(2).contains("outside a room"));
}

TEST(NetInstantiate, LateJoinerGetsCachedObjectsAndTheyGoWithTheirCreator) {
  RoomHarness h(2, with_templates());
  ASSERT_TRUE(h.start_room("r"));
  SceneObject* mine = h.net(0).instantiate(kThing, {}, {});
  SceneObject* theirs = h.net(1).instantiate(kThing, {5, 0, 0}, {});
  ASSERT_TRUE(mine && theirs);
  const int their_id = theirs->get_component<NetworkView>()->id();
  h.step();
  const int late = h.add_client();
  ASSERT_TRUE(h.join(late, "r"));
  h.step();
  ASSERT_EQ(h.world(late).find_all_with_tag("Net").size(), 2u);
  EXPECT_EQ(h.net(late).find_view(their_id)->owner_actor(), 2);

  h.net(1).leave_room();
  h.step(2);
  for (int i : {0, late}) {
    // The notice came first, with the leaver's object still there; its destroy hooks saw
    // the hierarchy whole.
    EXPECT_TRUE(notices(h.world(i)).has("player left 2 objects=2")) << i;
    EXPECT_EQ(h.world(i).find_all_with_tag("Net").size(), 1u) << i;
    EXPECT_EQ(h.net(i).find_view(their_id), nullptr) << i;
    EXPECT_EQ(journal(h.world(i)), std::vector<std::string>{"thing:destroy children=1 from 0"}) << i;
  }
  // The leaver's world drops the room's objects too.
  EXPECT_TRUE(h.world(1).find_all_with_tag("Net").empty());
}

TEST(NetInstantiate, UnknownTemplatesLocalDestroysAndNetworkDestroys) {
  RoomHarness::Settings s;
  s.setup = [](World& w, int i) {
    if (i == 0) add_templates(w);
  };
  RoomHarness h(3, s);
  ASSERT_TRUE(h.start_room("r"));
  add_templates(h.world(2));
  SceneObject* a = h.net(0).instantiate(kThing, {}, {});
  SceneObject* b = h.net(0).instantiate(kThing, {}, {});
  ASSERT_TRUE(a && b);
  const int a_id = a->get_component<NetworkView>()->id();
  h.step();
  // A peer without the template logs and carries on.
  EXPECT_TRUE(h.log(1).contains("no template named \"NetTemplates/Thing\""));
  EXPECT_TRUE(h.world(1).find_all_with_tag("Net").empty());
  // A local destroy is tolerated: later calls for it are dropped as unknown.
  h.world(2).destroy(h.net(2).find_view(a_id)->object());
  h.step();
  a->get_component<NetworkView>()->rpc("Hit", RpcTarget::all);
  h.step();
  EXPECT_TRUE(h.log(2).contains("unknown view"));
  // A network destroy removes it everywhere and from the cache.
  ASSERT_TRUE(h.net(0).destroy(*b));
  h.step(2);
  EXPECT_TRUE(h.world(2).find_all_with_tag("Net").empty());
  const int late = h.add_client();
  add_templates(h.world(late));
  ASSERT_TRUE(h.join(late, "r"));
  h.step();
  EXPECT_EQ(h.world(late).find_all_with_tag("Net").size(), 1u);
  EXPECT_FALSE(h.net(late).destroy(*h.world(late).find("Thing(Clone)")));  // not its object
}

}  // namespace
}  // namespace wy::test
