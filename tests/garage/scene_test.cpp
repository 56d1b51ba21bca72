// The garage scene: both cars' records and verdicts once the checks have run, and the Sedan
// standing on its wheels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/runner.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_holder.h"
#include "platform/scene/scene_manager.h"

namespace Morvik::test {
namespace {

std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}

// Kept apart from the gtest fixture so that one test can hold two independent worlds, as the
// settling test does.
struct Loaded {
  wy::World w{wy::WorldSettings{"garage", 1, {0.02, 0.02, 1.0 / 3.0}}};
  CarConstructorCore* core = nullptr;

  // A failed ASSERT leaves only this function, not the test that called it. A caller that builds
  // its own Loaded therefore checks core before using it.
  void load() {
    wy::app::register_all_types();
    auto& scenes = w.get<wy::SceneManager>();
    ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
    const wy::SceneEntry* entry = scenes.build_list()->by_name("Garage");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(scenes.load_now(entry->index)) << scenes.last_error();
    wy::SceneObject* cam = w.find_path("/Main Camera");
    ASSERT_NE(cam, nullptr);
    core = cam->get_component<CarConstructorCore>();
    ASSERT_NE(core, nullptr);
  }

  // Makes a car current without going through the choice screen: it is activated first, then
  // handed to core, and only then are its checks run. The other car is not deactivated here. The
  // returned keeper is the one core has just picked up, not one looked up separately.
  ParametersKeeper& use(const char* car) {
    wy::SceneObject* o = w.find_path(std::string("/Cars/") + car);
    EXPECT_NE(o, nullptr);
    o->set_active(true);
    core->Car = wy::ObjectRef(o);
    core->ConstructionModeInitialize();
    return *core->ParamsKeeper.get();
  }

  // Gives each part marked unMountable its pick hull through AddMC. Call it after use(), since it
  // walks the car that core currently holds.
  void pick_colliders() {
    for (CarPart* p : core->Car.get()->get_components_in_children<CarPart>())
      if (p->unMountable) core->AddMC(&p->object());
  }

  float rest_height(bool with_pick_colliders) {
    use("Sedan");
    if (with_pick_colliders) pick_colliders();
    // At 0.02 s a step, 150 steps give the suspension three seconds to come to rest.
    for (int i = 0; i < 150; ++i) w.step();
    return core->Car.get()->position().y;
  }
};

class GarageScene : public ::testing::Test, public Loaded {
 public:
  void SetUp() override { load(); }
};

TEST_F(GarageScene, TheSedanIsReadyInAllThreeAndThePickupInNone) {
  ParametersKeeper& sedan = use("Sedan");
  EXPECT_TRUE(core->isEngineOk) << core->PartTypeToBeMounted;
  EXPECT_TRUE(core->isSuspensionOk);
  EXPECT_TRUE(core->isBodyOk) << core->PartTypeToBeMounted;
  EXPECT_FLOAT_EQ(sedan.Engine.MotorPower, 600);
  EXPECT_EQ(core->car_mass, 989);
  ASSERT_EQ(sedan.Wheels.size(), 4u);
  for (const aWheel& wh : sedan.Wheels) {
    EXPECT_FLOAT_EQ(wh.BrakingEfficiency, 2000) << member_name(wh.wheelLocation);
    // The expected layout is front-wheel drive: the front pair has motor and steering, the rear
    // pair the handbrake.
    const bool front = wh.wheelLocation == WheelLocation::FL || wh.wheelLocation == WheelLocation::FR;
    EXPECT_EQ(wh.motor, front) << member_name(wh.wheelLocation);
    EXPECT_EQ(wh.steering, front);
    EXPECT_EQ(wh.handbrake, !front);
    EXPECT_NE(wh.WheelCollider.get(), nullptr);
  }
  EXPECT_EQ(sedan.WheelRR(), &sedan.Wheels[3]);
  ASSERT_EQ(sedan.vinyls.size(), 2u);
  EXPECT_EQ(sedan.vinyls[1].Name, "Flames");
  // Placement leaves every part where the scene already has it.
  std::vector<std::pair<CarPart*, wy::Vec3>> before;
  for (CarPart* p : core->Car.get()->get_components_in_children<CarPart>()) before.emplace_back(p, p->object().position());
  core->PutPartsAtTheirPlaces();
  for (auto& [p, at] : before) EXPECT_TRUE(wy::approx(p->object().position(), at, 1e-4f)) << p->showedname;

  // The same core has just passed the Sedan in all three checks, so false here shows that the
  // verdicts are worked out again for each car and not carried over. The mass likewise falls from
  // 989 to 500.
  use("Pickup");
  EXPECT_FALSE(core->isEngineOk);
  EXPECT_FALSE(core->isSuspensionOk);
  EXPECT_FALSE(core->isBodyOk);
  EXPECT_EQ(core->car_mass, 500);
}

// Runs the same drop twice, with and without pick hulls, and compares the resting heights. A hull
// that took part in contacts would lift the car off its wheels, which the Grounded and Travel
// checks would also show.
TEST_F(GarageScene, TheSedanSettlesOnItsWheelsAndPickCollidersDoNotPropItUp) {
  const float with_hulls = rest_height(true);
  for (const aWheel& wh : core->ParamsKeeper.get()->Wheels) {
    EXPECT_TRUE(wh.Grounded) << member_name(wh.wheelLocation);
    EXPECT_NEAR(wh.Travel, 0.10f, 0.01f) << member_name(wh.wheelLocation);
  }
  size_t hulls = 0;
  for (CarPart* p : core->Car.get()->get_components_in_children<CarPart>())
    if (auto* mc = p->object().get_component<wy::MeshCollider>()) {
      // Adds 1 only when the collider is both a trigger and convex, so a solid or concave one is
      // not counted towards the total below.
      hulls += mc->is_trigger() && mc->convex();
      EXPECT_EQ(mc->vertices(), p->object().get_component<wy::MeshHolder>()->vertices) << p->showedname;
    }
  EXPECT_GT(hulls, 50u);
  // The pointer ray finds a part by its hull: the hood from above, before the body below it.
  wy::SceneObject* hood = w.find_path("/Cars/Sedan/Body/Sedan Body/Hood");
  ASSERT_NE(hood, nullptr);
  auto hit = w.get<wy::PhysicsWorld>().raycast(hood->position() + wy::Vec3{0, 3, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->object(), hood);
  // A second world with its own Sedan: the first one already carries hulls and has already
  // settled, so it cannot supply the plain height.
  Loaded plain;
  plain.load();
  ASSERT_NE(plain.core, nullptr);
  const float without = plain.rest_height(false);
  EXPECT_NEAR(with_hulls, without, 0.001f);
}

// References inside the car must be redirected to the copy's own children. If they still led to
// the original, both cars would share wheel colliders and dummies, and changing one would disturb
// the other.
TEST_F(GarageScene, ACloneOfACarHasWheelRecordsOfItsOwn) {
  wy::SceneObject& sedan = *w.find_path("/Cars/Sedan");
  wy::SceneObject& copy = w.clone(sedan);
  auto& mine = *sedan.get_component<ParametersKeeper>();
  auto& theirs = *copy.get_component<ParametersKeeper>();
  ASSERT_EQ(theirs.Wheels.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    wy::WheelCollider* wc = theirs.Wheels[i].WheelCollider.get();
    ASSERT_NE(wc, nullptr);
    EXPECT_TRUE(wc->object().is_descendant_of(copy)) << i;
    EXPECT_NE(wc, mine.Wheels[i].WheelCollider.get());
    EXPECT_TRUE(theirs.Wheels[i].HubDummy.get()->is_descendant_of(copy)) << i;
  }
  EXPECT_TRUE(theirs.Engine.EngineDummy.get()->is_descendant_of(copy));
  // The lookup by location must lead into the copy's own vector. A pointer carried over from the
  // original would address the Sedan's records instead.
  EXPECT_EQ(theirs.WheelFL(), &theirs.Wheels[0]);
}

}  // namespace
}  // namespace Morvik::test
