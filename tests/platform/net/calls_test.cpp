// Remote calls: inline on the sender, in order on the others, through declared receivers only.
#include <gtest/gtest.h>

#include "net_fixture.h"

namespace wy::test {
namespace {

using Lines = std::vector<std::string>;

// Declares "HitInt" with another argument shape than Probe does.
class Mismatch : public Component {
  WY_COMPONENT(Mismatch)
 public:
  static void describe(TypeBuilder<Mismatch>& t) { t.receiver("HitInt", &Mismatch::HitInt); }
  void HitInt(const std::string&) {}
};

// Three clients in one room, with actor numbers one above their index, so client 0 shows up as
// "from 1" in the journals. Views 5 and 6 are made in every world under the same ids before the
// room starts, since a call has to find its view by id on the far side.
struct RoomOf3 : ::testing::Test {
  RoomHarness h{3, with_templates()};
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      add_scene_object(h.world(i), 5, "Car");
      add_scene_object(h.world(i), 6, "Stand");
    }
    ASSERT_TRUE(h.start_room("r"));
  }
  // The name must belong to an object with a NetworkView, as both pointers are followed unchecked.
  NetworkView& view(int client, const char* name) {
    return *h.world(client).find(name, true)->get_component<NetworkView>();
  }
};

TEST_F(RoomOf3, SenderRunsInlineAndOthersInSendOrderAcrossViews) {
  view(0, "Car").rpc("Hit", RpcTarget::all);
  EXPECT_EQ(journal(h.world(0)), Lines{"Car:Hit from 1"});  // before the send returned
  view(0, "Stand").rpc("HitInt", RpcTarget::all, 1);
  view(0, "Car").rpc("HitStr", RpcTarget::all, std::string("x"));
  const Lines expected{"Car:Hit from 1", "Stand:HitInt 1 from 1", "Car:HitStr x from 1"};
  EXPECT_EQ(journal(h.world(0)), expected);
  EXPECT_TRUE(journal(h.world(1)).empty());
  h.step();
  EXPECT_EQ(journal(h.world(1)), expected);
  EXPECT_EQ(journal(h.world(2)), expected);
  EXPECT_EQ(journal(h.world(0)), expected);  // the sender does not get its own call back

  auto got = h.calls(CallRecord::Kind::received, 2);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].view, 6);
  EXPECT_EQ(got[1].method, "HitInt");
  EXPECT_EQ(std::get<int>(got[1].arg), 1);
  EXPECT_EQ(got[1].sender, 1);
}

TEST_F(RoomOf3, NestedSendsRunInlineAndKeepTheirOrder) {
  view(1, "Car").rpc("Relay", RpcTarget::all);
  // Relay's receiver sends HitInt 7 in turn. The journal is read before the step, since the other
  // clients relay too and their calls would join it later.
  EXPECT_EQ(journal(h.world(1)), (Lines{"Car:Relay from 2", "Car:HitInt 7 from 2"}));
  h.step();
  // The receiver's own nested send runs inline there too, before the sender's nested call.
  EXPECT_EQ(journal(h.world(2)), (Lines{"Car:Relay from 2", "Car:HitInt 7 from 3", "Car:HitInt 7 from 2"}));
}

TEST_F(RoomOf3, ReceiversRunOnDisabledComponentsAndInactiveObjects) {
  // The component is off on one receiver, the whole object on another, and the component on the
  // sender as well; the call must still run in all three worlds.
  h.world(1).find("Car")->get_component<Probe>()->set_enabled(false);
  h.world(2).find("Car")->set_active(false);
  h.world(0).find("Car")->get_component<Probe>()->set_enabled(false);
  view(0, "Car").rpc("HitInt", RpcTarget::all, 4);
  h.step();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(journal(h.world(i)), Lines{"Car:HitInt 4 from 1"}) << i;
}

TEST_F(RoomOf3, UnknownNamesViewsAndShapesAreDroppedWithAWarning) {
  NetworkView& car = view(0, "Car");
  // These four are refused on the sender: rpc returns false and nothing runs, not even locally.
  // The last one fails because Hit takes no argument.
  EXPECT_FALSE(car.rpc("Nope", RpcTarget::all));
  EXPECT_FALSE(car.rpc("NotRemote", RpcTarget::all));  // declared, but not a receiver
  EXPECT_FALSE(car.rpc("HitInt", RpcTarget::all, std::string("x")));
  EXPECT_FALSE(car.rpc("Hit", RpcTarget::all, 1));
  EXPECT_TRUE(journal(h.world(0)).empty());
  EXPECT_TRUE(h.log(0).contains("no receiver for call \"Nope\""));
  EXPECT_TRUE(h.log(0).contains("no receiver for call \"NotRemote\""));
  EXPECT_TRUE(h.log(0).contains("wrong argument for call \"HitInt\""));

  // A view that only the sender has, and a receiver of another shape on the far side.
  add_scene_object(h.world(0), 9, "Only");
  h.world(0).find("Stand")->add_component<Mismatch>();
  h.world(0).find("Stand")->get_component<Probe>()->set_enabled(true);
  view(0, "Only").rpc("Hit", RpcTarget::all);
  SceneObject& other = h.world(0).create_object("Odd");
  h.world(0).begin_batch();
  auto& odd = other.add_component<NetworkView>();
  odd.view_id = 10;
  other.add_component<Mismatch>();
  h.world(0).end_batch();
  add_scene_object(h.world(1), 10, "Odd");
  // The sender's Mismatch takes a string, so the call goes out. The view with the same id in world
  // 1 expects an int for HitInt and refuses it there.
  odd.rpc("HitInt", RpcTarget::all, std::string("s"));
  h.step();
  EXPECT_TRUE(h.log(1).contains("unknown view 9"));
  EXPECT_TRUE(h.log(1).contains("wrong argument for call \"HitInt\""));
  EXPECT_TRUE(journal(h.world(1)).empty());
  // One for the unknown view 9 and one for the wrong argument; the four calls refused on the
  // sender never got this far.
  EXPECT_EQ(h.net(1).stats().rejected, 2u);
}

TEST_F(RoomOf3, BufferedCallsAndInstantiationsReplayInOrderToALateJoiner) {
  view(0, "Car").rpc("HitInt", RpcTarget::all_buffered, 1);
  SceneObject* thing = h.net(0).instantiate("NetTemplates/Thing", {1, 0, 0}, {});
  ASSERT_NE(thing, nullptr);
  thing->get_component<NetworkView>()->rpc("HitInt", RpcTarget::all_buffered, 2);
  view(0, "Car").rpc("HitInt", RpcTarget::all, 3);  // not buffered
  view(2, "Stand").rpc("HitInt", RpcTarget::all_buffered, 4);
  h.step();
  h.net(2).leave_room();  // its cached call goes with it
  h.step();

  const int late = h.add_client();
  // A joiner brings its own scene objects, and they are in place before the join so that the
  // replayed calls find their views.
  add_scene_object(h.world(late), 5, "Car");
  add_scene_object(h.world(late), 6, "Stand");
  ASSERT_TRUE(h.join(late, "r"));
  h.step();
  // Of the four HitInt calls two are left: 3 was not buffered and 4 went with its sender. The call
  // on the thing needs the instantiation replayed before it, or it would have no view to run on.
  EXPECT_EQ(journal(h.world(late)), (Lines{"Car:HitInt 1 from 1", "thing:HitInt 2 from 1"}));
  EXPECT_NE(h.world(late).find("Thing(Clone)"), nullptr);
}

TEST_F(RoomOf3, OnlyTheOwnerCallsOnAnInstantiatedViewWhileSceneViewsTakeAnyMember) {
  SceneObject* thing = h.net(0).instantiate("NetTemplates/Thing", {}, {});
  ASSERT_NE(thing, nullptr);
  // The id is the same in every world, so the owner's value finds the copy on client 1.
  const int id = thing->get_component<NetworkView>()->id();
  h.step();
  NetworkView* far = h.net(1).find_view(id);
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(far->is_mine());
  journal(h.world(0)).clear();
  far->rpc("HitInt", RpcTarget::all, 9);  // runs on client 1 itself, goes nowhere else
  view(2, "Car").rpc("HitInt", RpcTarget::all, 8);
  h.step(2);
  EXPECT_EQ(journal(h.world(0)), Lines{"Car:HitInt 8 from 3"});
  EXPECT_EQ(journal(h.world(2)), Lines{"Car:HitInt 8 from 3"});
  // The refusal is made and logged at the relay, which is why neither client 0 nor client 2 has
  // the 9 in its journal.
  EXPECT_TRUE(h.relay().relay().log().contains("does not own it"));
}

}  // namespace
}  // namespace wy::test
