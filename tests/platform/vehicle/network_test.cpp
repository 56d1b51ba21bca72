// The car in a room: only the view's owner drives, the others follow its stream, and an
// ownership request hands the driving over.
#include <gtest/gtest.h>

#include "car_scene.h"
#include "platform/net/register.h"
#include "platform/net/testing/room_harness.h"

using namespace wy;
using namespace wy::test;

namespace {

struct CarRoom : ::testing::Test {
  std::vector<Car> cars;
  std::unique_ptr<RoomHarness> h;
  void SetUp() override {
    register_net_types();
    RoomHarness::Settings s;
    s.frame_time = 0.02;
    s.setup = [this](World& w, int) {
      add_ground(w);
      cars.push_back(build_car(w, 7));
    };
    h = std::make_unique<RoomHarness>(2, s);
    ASSERT_TRUE(h->start_room("r"));
    h->step(100);
    for (auto& c : cars) {
      c.ctrl->set_fuel(20);
      c.ctrl->start_engine();
    }
  }
  void drive(int client, float throttle, int frames, float brake = 0) {
    for (int i = 0; i < frames; ++i) {
      cars[static_cast<size_t>(client)].ctrl->set_input(throttle, brake, 0);
      h->step();
    }
  }
};

}  // namespace

TEST_F(CarRoom, OnlyTheOwnerDrivesAndTheOtherFollows) {
  ASSERT_TRUE(cars[0].ctrl->has_authority());
  ASSERT_FALSE(cars[1].ctrl->has_authority());
  const Vec3 start = cars[0].position();
  drive(1, 1, 100);  // the non-owner presses the throttle
  EXPECT_LT(distance(cars[0].position(), start), 0.05f);
  EXPECT_LT(distance(cars[1].position(), start), 0.05f);

  drive(0, 1, 150);
  EXPECT_GT(distance(cars[0].position(), start), 10.0f);
  // Within the stream's delay (10 updates a second, one frame on the wire, smoothing).
  const float speed = cars[0].body->velocity().length();
  EXPECT_LT(distance(cars[1].position(), cars[0].position()), speed * 0.25f + 0.3f);
  EXPECT_TRUE(cars[1].body->is_kinematic()) << "the follower's body follows its transform";
  EXPECT_LT(std::fabs(cars[1].ctrl->fuel() - cars[0].ctrl->fuel()), 0.01f)
      << "the fuel level comes from the owner";
  drive(0, 0, 250, 1);  // brought to rest: the copies meet
  EXPECT_LT(cars[0].speed(), 0.05f);
  EXPECT_LT(distance(cars[1].position(), cars[0].position()), 0.05f);
  EXPECT_TRUE(approx(cars[1].root->rotation(), cars[0].root->rotation(), 0.5f));
}

TEST_F(CarRoom, AfterAnOwnershipRequestTheNewOwnerDrives) {
  auto* view1 = cars[1].root->get_component<NetworkView>();
  view1->request_ownership();
  ASSERT_TRUE(h->run_until([&] { return view1->is_mine(); }, 30));
  h->step(5);
  EXPECT_FALSE(cars[0].ctrl->has_authority());
  const Vec3 start = cars[1].position();
  drive(0, 1, 50);  // the old owner's input no longer counts
  EXPECT_LT(distance(cars[1].position(), start), 0.05f);
  drive(1, 1, 150);
  EXPECT_GT(distance(cars[1].position(), start), 10.0f);
  EXPECT_FALSE(cars[1].body->is_kinematic());
  EXPECT_LT(distance(cars[0].position(), cars[1].position()), cars[1].body->velocity().length() * 0.25f + 0.3f);
}
