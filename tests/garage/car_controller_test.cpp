/*
 * Drives CarController on a car with scripted wheels, so that shifting, torque, brakes, lights,
 * skid effects and gauges can be checked without simulated wheel contact. A test sets wheel spin,
 * speed, slip and keys, ticks the controller or steps the world, then reads what was written to
 * the wheels, the body, the lights or the controller itself. The controller reaches the fake
 * wheels by index through its wheel_seams hook. The parameters component is disabled, so the speed
 * and slip a test puts there stay put. Key changes reach the controller once the input stage has
 * run.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "garage/car_controller.h"
#include "garage/car_part.h"
#include "garage/register.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"

using namespace Morvik;
using wy::SceneObject;
using wy::Vec3;

namespace {

// A scripted wheel: its spin is set by the test, its inputs are kept for reading.
struct FakeWheel final : WheelSeam {
  // The test writes spin_rpm and the controller only reads it; motor, brake and steer are the
  // controller's output. Stiffness goes both ways: the controller reads a starting value and may
  // write over it.
  float spin_rpm = 0, motor = 0, brake = 0, steer = 0, stiffness = 1;
  int substep_calls = 0;
  float rpm() const override { return spin_rpm; }
  float motor_torque() const override { return motor; }
  void set_motor_torque(float nm) override { motor = nm; }
  float brake_torque() const override { return brake; }
  void set_brake_torque(float nm) override { brake = nm; }
  void set_steer_angle(float d) override { steer = d; }
  float sideways_stiffness() const override { return stiffness; }
  void set_sideways_stiffness(float s) override { stiffness = s; }
  // Counts the calls and ignores the arguments, because the tests care about how often the
  // substeps are configured.
  void configure_substeps(float, int, int) override { ++substep_calls; }
  Vec3 position() const override { return {}; }
  Vec3 up() const override { return {0, 1, 0}; }
};

// The BrakingEfficiency of all four wheels, so expected brake torques can be written as multiples:
// once for the brakes, ten times for the handbrake.
constexpr float kBrake = 1500;
constexpr float kPower = 600;

// A front-driven car on scripted wheels: front wheels steer and drive, rear ones take the
// handbrake; a five-speed gearbox part; a free rigid body of 1000 kg that nothing steps.
class Drive : public ::testing::Test {
 public:
  wy::World w;
  SceneObject* car = nullptr;
  ParametersKeeper* pk = nullptr;
  CarController* ctl = nullptr;
  wy::RigidBody* rb = nullptr;
  CarPart* gearbox = nullptr;
  std::array<FakeWheel, 4> wheels{};

  void SetUp() override {
    register_garage_types();
    // The gauge positions are checked against this size.
    w.get<wy::Input>().inject().screen_size(1280, 720);
    car = &w.create_object("Car");
    rb = &car->add_component<wy::RigidBody>();
    rb->set_mass(1000);
    // The tests read the vertical velocity as the trace of a shift's kick, so gravity must add
    // nothing to it.
    rb->set_use_gravity(false);
    pk = &car->add_component<ParametersKeeper>();
    pk->set_enabled(false);  // its speed and wheel samples are the test's
    for (int i = 0; i < 4; ++i) {
      aWheel a;
      a.wheelLocation = static_cast<WheelLocation>(i);
      // Wheels 0 and 1 are the front pair. The order here must match the fake wheels, because the
      // controller uses the same index for both.
      a.motor = a.steering = i < 2;
      a.handbrake = i >= 2;
      a.BrakingEfficiency = kBrake;
      pk->Wheels.push_back(a);
    }
    SceneObject& dummy = w.create_object("EngineDummy", car);
    // The kick of an upshift depends on this dummy: with the reference empty the gear still
    // changes but the body is not pushed.
    dummy.set_local_position({0, 0.6f, 1.2f});
    pk->Engine.EngineDummy = wy::ObjectRef(&dummy);
    pk->Engine.MotorPower = kPower;
    pk->Engine.IsEngineWorking = true;
    SceneObject& box = w.create_object("GearBox", car);
    gearbox = &box.add_component<CarPart>();
    // Gear 1 uses 3.6, gear 2 uses 1.9 and gear 3 uses 1.4. These are also the values the
    // controller falls back to without a usable gearbox.
    gearbox->GearRatios = {3.6f, 1.9f, 1.4f, 0.9f, 0.6f};
    gearbox->TopGear = 4;
    pk->Engine.GearBox = wy::ObjectRef(&box);
    ctl = &car->add_component<CarController>();
    // Must be in place before the first tick, which records the wheels' sideways stiffness. An
    // index past the four wheels yields null.
    ctl->wheel_seams = [this](size_t i) -> WheelSeam* { return i < wheels.size() ? &wheels[i] : nullptr; };
    ctl->on_first_tick();
  }
  // Gives both driven wheels the same speed, so the rule that picks the slower one has no effect.
  void driven_rpm(float rpm) { wheels[0].spin_rpm = wheels[1].spin_rpm = rpm; }
  void tick() { ctl->on_physics_tick(); }
  // Runs the input stage at once, so the next tick already sees the change. A key stays down
  // across calls until it is listed in up.
  void keys(std::initializer_list<wy::KeyCode> down, std::initializer_list<wy::KeyCode> up = {}) {
    for (auto k : down) w.get<wy::Input>().inject().key_down(k);
    for (auto k : up) w.get<wy::Input>().inject().key_up(k);
    w.get<wy::Input>().stage(wy::Stage::input);
  }
  // Counts whole-text matches over the entire log, so the number grows through a test and is not
  // per tick.
  size_t warnings(const std::string& text) {
    size_t n = 0;
    for (const auto& l : w.log().lines()) n += l.text == text;
    return n;
  }
};

// The expected speed is 800 + |wheel rpm| x ratio x 4, cut at 6000. In gear 1, 291 rpm gives 800 +
// 291 x 3.6 x 4 = 4990.4. Rolling back at 100 rpm in gear 3 gives 800 + 100 x 1.4 x 4 = 1360. At
// 362 rpm the sum is 6012.8, so it is cut to 6000 and the engine counts as redlined.
TEST_F(Drive, GearboxAndEngineSpeedTable) {
  // The upshift point lies between 4990.4 and 5004.8, and slip of 0.6 on one driven wheel blocks
  // the shift. At 1993.2 the box shifts down only if the revs were high before, which keeps a car
  // pulling away in gear 2 from dropping back at once.
  struct Case {
    const char* what;
    int gear;
    bool revs_were_high;
    float rpm, slip;
    float engine_rpm;
    int gear_after;
    bool redlined, kicked;
  } cases[] = {
      {"at rest", 1, false, 0, 0, 800, 1, false, false},
      {"just below the upshift", 1, false, 291, 0, 4990.4f, 1, false, false},
      {"upshift with a kick", 1, false, 292, 0, 5004.8f, 2, false, true},
      {"a spinning wheel holds the gear", 1, false, 292, 0.6f, 5004.8f, 1, false, false},
      {"downshift after high revs", 2, true, 157, 0, 1993.2f, 1, false, false},
      {"no downshift before high revs", 2, false, 157, 0, 1993.2f, 2, false, false},
      {"red line", 1, false, 362, 0.6f, 6000, 1, true, false},
      {"reversing", 1, false, -100, 0, 2240, 1, false, false},
      {"reversing in gear 3", 3, false, -100, 0, 1360, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctl->CurrentGear = c.gear;
    ctl->RevsMoreThanDecrease = c.revs_were_high;
    driven_rpm(c.rpm);
    pk->Wheels[0].wheelhit.forward_slip = c.slip;
    // The kick adds to the velocity the body already has, so it is cleared for each case along
    // with the gear and the revs flag.
    rb->set_velocity({});
    rb->set_angular_velocity({});
    tick();
    // The speed belongs to the gear held before the shift: the upshift case still reads 5004.8,
    // worked out with 3.6, although the gear is already 2.
    EXPECT_NEAR(ctl->CurrentRPM, c.engine_rpm, 0.05f);
    EXPECT_EQ(ctl->CurrentGear, c.gear_after);
    EXPECT_EQ(ctl->isRedlined, c.redlined);
    EXPECT_NEAR(rb->velocity().y, c.kicked ? -0.2f : 0.0f, 1e-4f);  // 200 N s on 1000 kg
  }
}

// A plain minimum would give 0 in the second tick and leave the engine at idle while the other
// wheel turns.
TEST_F(Drive, TheSlowerDrivenWheelCountsUnlessOneStandsStill) {
  wheels[0].spin_rpm = 200;
  wheels[1].spin_rpm = 150;
  tick();
  EXPECT_EQ(ctl->WheelRPM, 150);
  wheels[0].spin_rpm = 0;  // a still wheel is passed over: "exactly 0" takes the next one
  tick();
  EXPECT_EQ(ctl->WheelRPM, 150);
}

TEST_F(Drive, AGearboxWithoutTwoRatiosFallsBackAndWarnsEveryTick) {
  const std::string warning = "Gearbox not found. Gear ratios are set to default values.";
  // One ratio is not enough for a gearbox, so the whole set is replaced, and the part's TopGear of
  // 7 gives way to 4 as well. With two ratios the part's own values come through again and the
  // warning count stops at 2.
  gearbox->GearRatios = {3.0f};
  gearbox->TopGear = 7;
  tick();
  tick();
  EXPECT_EQ(ctl->GearRatios, (std::vector<float>{3.6f, 1.9f, 1.4f, 0.9f, 0.6f}));
  EXPECT_EQ(ctl->TopGear, 4);
  EXPECT_EQ(warnings(warning), 2u);
  gearbox->GearRatios = {2.0f, 1.0f};
  tick();
  EXPECT_EQ(ctl->TopGear, 7);
  EXPECT_EQ(warnings(warning), 2u);
  pk->Engine.IsEngineWorking = false;  // in the garage nothing is said
  tick();
  EXPECT_EQ(warnings(warning), 2u);
}

TEST_F(Drive, RedlinedTorqueFallsEachTickAndTheEngineOffClearsIt) {
  keys({wy::KeyCode::w});
  driven_rpm(250);
  tick();
  const float full = wheels[0].motor;
  // At 250 rpm the engine turns at 800 + 250 x 3.6 x 4 = 4400, so the torque is 120 + 480 x 4400 /
  // 6000 = 472. After two ticks at the red line it is 372.
  EXPECT_NEAR(full, 0.2f * kPower + 0.8f * kPower * ctl->CurrentRPM / 6000, 0.01f);
  EXPECT_EQ(wheels[2].motor, 0);  // the rear wheels are not driven
  driven_rpm(362);
  pk->Wheels[0].wheelhit.forward_slip = 0.6f;  // spinning: the gear holds
  tick();
  tick();
  EXPECT_TRUE(ctl->isRedlined);
  EXPECT_NEAR(wheels[0].motor, full - 100, 0.01f);
  // The throttle key is still held, so the zero torque below comes from the stopped engine and not
  // from a released key.
  pk->Engine.IsEngineWorking = false;
  tick();
  tick();
  EXPECT_FALSE(ctl->isRedlined);
  EXPECT_EQ(wheels[0].motor, 0);
  EXPECT_EQ(wheels[1].motor, 0);
  EXPECT_EQ(ctl->CurrentGear, 1);
  EXPECT_EQ(ctl->CurrentRPM, 0);
  // With the engine off both axles are braked at their normal strength, which holds the parked
  // car. The gear and engine speed have been reset as well.
  EXPECT_EQ(wheels[0].brake, kBrake);
  EXPECT_EQ(wheels[3].brake, kBrake);
}

// The brakes work when the key opposes the way the wheels roll: back while rolling forward, or
// forward while rolling back. A nearly standing car does not brake on the back key, otherwise it
// could not start to reverse. With no key pressed nothing brakes.
TEST_F(Drive, BrakingTable) {
  struct Case {
    float vertical, wheel_rpm, kmh;
    bool braking;
  } cases[] = {{-1, 100, 20, true}, {-1, 0, 0.5f, false}, {0, -50, 5, false}, {1, -50, 5, true}, {1, 100, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.vertical << " " << c.wheel_rpm << " " << c.kmh);
    keys(c.vertical > 0 ? std::initializer_list<wy::KeyCode>{wy::KeyCode::w}
         : c.vertical < 0 ? std::initializer_list<wy::KeyCode>{wy::KeyCode::s}
                          : std::initializer_list<wy::KeyCode>{});
    driven_rpm(c.wheel_rpm);
    pk->Speed = c.kmh;
    tick();
    EXPECT_EQ(ctl->isBraking, c.braking);
    EXPECT_EQ(wheels[2].brake, c.braking ? kBrake : 0);
    // Both keys are released, since a held one would carry over into the next case.
    keys({}, {wy::KeyCode::w, wy::KeyCode::s});
  }
}

TEST_F(Drive, HandbrakeGripsTheRearAndReleasingRestoresTheFirstTickStiffness) {
  for (auto& wh : wheels) wh.stiffness = 1.2f;
  // Run again because the set-up already recorded a stiffness of 1. After this the value to
  // restore is 1.2, which also differs from the handbrake's 0.8.
  ctl->on_first_tick();
  keys({wy::KeyCode::space});
  tick();
  // Only the rear wheels have the handbrake flag: they get 10 x 1500 = 15000 and the lower grip,
  // while the front ones keep their values.
  EXPECT_EQ(wheels[2].brake, 10 * kBrake);
  EXPECT_EQ(wheels[3].stiffness, 0.8f);
  EXPECT_EQ(wheels[0].brake, 0);
  EXPECT_EQ(wheels[0].stiffness, 1.2f);
  keys({}, {wy::KeyCode::space});
  tick();
  EXPECT_EQ(wheels[2].brake, 0);
  EXPECT_EQ(wheels[2].stiffness, 1.2f);
}

TEST_F(Drive, StopAndReverseLightsNeedShownBrakeLightParts) {
  SceneObject* lights[4];
  const char* names[] = {"LeftStop", "RightStop", "LeftReverse", "RightReverse"};
  for (int i = 0; i < 4; ++i) {
    lights[i] = &w.create_object(names[i], car);
    lights[i]->set_active(false);
  }
  ctl->LeftStoplight = wy::ObjectRef(lights[0]);
  ctl->RightStoplight = wy::ObjectRef(lights[1]);
  ctl->LeftReverselight = wy::ObjectRef(lights[2]);
  ctl->RightReverselight = wy::ObjectRef(lights[3]);
  SceneObject& left = w.create_object("BrakeLightL", car);
  left.add_component<wy::Renderer>();
  SceneObject& right = w.create_object("BrakeLightR", car);  // no mesh renderer: stays dark
  pk->Body.BrakeLightLeft = wy::ObjectRef(&left);
  pk->Body.BrakeLightRight = wy::ObjectRef(&right);
  // Reads the lights in the order left stop, right stop, left reverse, right reverse.
  auto on = [&] { return std::array<bool, 4>{lights[0]->active_self(), lights[1]->active_self(),
                                             lights[2]->active_self(), lights[3]->active_self()}; };

  keys({wy::KeyCode::s});
  driven_rpm(100);
  pk->Speed = 20;
  tick();  // braking now; the lights follow on the next tick
  tick();
  EXPECT_EQ(on(), (std::array<bool, 4>{true, false, false, false}));
  // The back key is still held. Now that the wheels roll backwards it means reversing instead of
  // braking, so the left stop light gives way to the left reverse light.
  driven_rpm(-100);
  pk->Speed = 5;
  tick();
  tick();
  EXPECT_EQ(on(), (std::array<bool, 4>{false, false, true, false}));
  left.get_component<wy::Renderer>()->set_enabled(false);  // hidden with the body root
  tick();
  EXPECT_EQ(on(), (std::array<bool, 4>{false, false, false, false}));
  left.get_component<wy::Renderer>()->set_enabled(true);
  // Lights the lamp again before the engine stops, so that the darkness checked next is due to the
  // engine and not to the hidden renderer.
  tick();
  pk->Engine.IsEngineWorking = false;
  tick();
  EXPECT_EQ(on(), (std::array<bool, 4>{false, false, false, false}));
}

// The substeps are configured when the engine starts, not per tick: two running ticks make one
// call, and stopping and restarting makes the second. The exhaust's child effect must follow its
// parent on and off. The pitch of 0.70 belongs to idle at 800 rpm.
TEST_F(Drive, SubstepsOncePerStartPitchAndExhaust) {
  auto& sound = car->add_component<wy::SoundSource>();
  ctl->EngineSound = wy::Ref<wy::SoundSource>(&sound);
  SceneObject& exhaust = w.create_object("Exhaust", car);
  auto& fx = exhaust.add_component<wy::ParticleEffect>();
  auto& child = w.create_object("Smoke", &exhaust).add_component<wy::ParticleEffect>();
  ctl->ExhaustParticle = wy::Ref<wy::ParticleEffect>(&fx);
  tick();
  tick();
  EXPECT_NEAR(sound.pitch(), 0.70f, 1e-4f);
  EXPECT_TRUE(fx.is_emitting());
  EXPECT_TRUE(child.is_emitting());
  EXPECT_EQ(wheels[0].substep_calls, 1);
  pk->Engine.IsEngineWorking = false;
  tick();
  EXPECT_FALSE(fx.is_emitting());
  EXPECT_FALSE(child.is_emitting());
  pk->Engine.IsEngineWorking = true;
  tick();
  EXPECT_EQ(wheels[3].substep_calls, 2);
}

// The controller's own EngineSound is left empty, so the tick has to take the one named by the
// CarPart on the engine block.
TEST_F(Drive, TheEngineSoundFallsBackToTheBlocks) {
  SceneObject& block = w.create_object("Block", car);
  auto& part = block.add_component<CarPart>();
  auto& sound = block.add_component<wy::SoundSource>();
  part.EngineSound = wy::Ref<wy::SoundSource>(&sound);
  pk->Engine.EngineBlock = wy::ObjectRef(&block);
  tick();
  EXPECT_EQ(ctl->EngineSound.get(), &sound);
}

TEST_F(Drive, EmptyReferencesSkipTheirStep) {
  ctl->wheel_seams = [this](size_t i) -> WheelSeam* { return i == 1 ? nullptr : &wheels[i]; };
  pk->Engine.EngineDummy = {};
  car->get_component<wy::RigidBody>()->set_velocity({});
  driven_rpm(292);
  // If this wheel were read, its 10 rpm would win as the slower one and there would be no upshift.
  // At 292 the engine reaches 5004.8 and gear 2 follows.
  wheels[1].spin_rpm = 10;  // not read: the wheel has no collider
  tick();
  EXPECT_EQ(ctl->WheelRPM, 292);
  EXPECT_EQ(ctl->CurrentGear, 2);  // shifted, without a kick
  EXPECT_EQ(rb->velocity().y, 0);
  EXPECT_EQ(wheels[1].motor, 0);
}

// The template stays untouched: the slipping wheel gets its own effect, without a parent, at the
// contact point. When the slip ends the effect stops emitting at once, but it is kept for two
// seconds before the wheel's reference becomes empty.
TEST_F(Drive, ASkidEffectPerSlippingWheelGoesTwoSecondsAfter) {
  SceneObject& tpl = w.create_object("SkidTemplate");
  ctl->SkidParticles = wy::Ref<wy::ParticleEffect>(&tpl.add_component<wy::ParticleEffect>());
  pk->Wheels[2].wheelhit.sideways_slip = 0.7f;
  pk->Wheels[2].wheelhit.point = {1, 0, -1.3f};
  tick();
  wy::ParticleEffect* fx = pk->Wheels[2].SkidParticle.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_NE(fx, ctl->SkidParticles.get());
  EXPECT_EQ(fx->object().parent(), nullptr);
  EXPECT_EQ(fx->object().position(), (Vec3{1, 0, -1.3f}));
  EXPECT_TRUE(fx->is_emitting());
  EXPECT_EQ(pk->Wheels[0].SkidParticle.get(), nullptr);
  pk->Wheels[2].wheelhit.sideways_slip = 0.1f;
  // Taken before the tick that stops the effect. The checks at 1.9 and 2.1 seconds leave a margin
  // on both sides of the two seconds, and they go by the world's clock, not by a count of ticks.
  const double stopped = w.time();
  tick();
  EXPECT_FALSE(fx->is_emitting());
  while (w.time() < stopped + 1.9) {
    w.step();
    tick();
  }
  EXPECT_EQ(pk->Wheels[2].SkidParticle.get(), fx);
  while (w.time() < stopped + 2.1) {
    w.step();
    tick();
  }
  EXPECT_EQ(pk->Wheels[2].SkidParticle.get(), nullptr);
  // Forward slip counts by size, so a negative value starts a new effect too.
  pk->Wheels[2].wheelhit.forward_slip = -0.6f;
  tick();
  EXPECT_NE(pk->Wheels[2].SkidParticle.get(), nullptr);
}

TEST_F(Drive, GaugesWhileTheEngineRuns) {
  ctl->Speedometer = "speedometer";
  ctl->Tahometer = "tachometer";
  ctl->Pointer = "needle";
  auto& gui = w.get<wy::Gui>();
  // Collects the needle angles in drawing order: the speedometer's first, then the tachometer's.
  auto needles = [&] {
    std::vector<float> r;
    for (const auto& c : gui.last_repaint().commands)
      if (c.image == "needle") r.push_back(c.rotation);
    return r;
  };
  w.run_frames(3);  // past the first physics tick
  ASSERT_EQ(needles().size(), 2u);
  EXPECT_EQ(needles()[0], -45);
  // The tachometer covers 185 degrees from -45 for 0 to 6000 rpm. Idle gives 800 / 6000 x 185 -
  // 45, about -20.3.
  EXPECT_NEAR(needles()[1], 800.0f / 6000 * 185 - 45, 1e-3f);
  const auto& cmds = gui.last_repaint().commands;
  // The first dial fills the bottom right corner: 1280 - 250 = 1030 and 720 - 250 = 470. Its
  // needle turns about the centre, at 1030 + 125 = 1155 and 470 + 125 = 595.
  EXPECT_EQ(cmds[0].rect, (wy::GuiRect{1030, 470, 250, 250}));
  EXPECT_EQ(cmds[1].pivot, (wy::Vec2{1155, 595}));
  EXPECT_EQ(cmds[3].pivot, (wy::Vec2{930, 600}));
  EXPECT_EQ(cmds[4].text, "Gear: 1");
  EXPECT_EQ(cmds[4].rect, (wy::GuiRect{910, 620, 50, 30}));
  // The gear text must be drawn upright, so the needle's rotation may not carry over to it.
  EXPECT_EQ(cmds[4].rotation, 0);
  pk->Speed = 200;
  // Fast enough to pass 6000 in the tallest gear as well, 5000 x 0.6 x 4 being 12000. The needle
  // therefore stops at 185 - 45 = 140 whatever gear is chosen.
  driven_rpm(5000);
  w.run_frames(3);
  EXPECT_EQ(needles()[0], 225);
  EXPECT_EQ(needles()[1], 140);
  pk->Engine.IsEngineWorking = false;
  w.step();
  EXPECT_TRUE(gui.last_repaint().commands.empty());
}

}  // namespace
