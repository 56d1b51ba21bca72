// The world's ambient scripts, one row or case per behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/simple_animation.h"
#include "platform/audio/audio_record.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/light.h"
#include "platform/render/register.h"
#include "player/ambient_lights.h"
#include "player/ambient_motion.h"
#include "player/ambient_triggers.h"
#include "shared/ambient.h"
#include "walker.h"

namespace game::test {
namespace {

struct Ambient {
  wy::World w{wy::WorldSettings{.name = "ambient", .seed = 7, .clock = {.frame_time = 0.02}}};
  Ambient() {
    register_all();
    wy::register_render_types();
  }
  template <class T> T& add(std::string name, wy::Vec3 at = {}) {
    wy::SceneObject& o = w.create_object(std::move(name));
    o.set_position(at);
    return o.add_component<T>();
  }
  wy::Camera& camera(wy::Vec3 at) {
    wy::Camera& c = add<wy::Camera>("Camera", at);
    c.object().set_tag("MainCamera");
    return c;
  }
  int lines_with(std::string_view text, wy::LogLevel level) {
    int n = 0;
    for (const auto& l : w.log().lines()) n += l.level == level && l.text.find(text) != std::string::npos;
    return n;
  }
};

TEST(Ambient, BlinkDrawsWithinItsRangesWhenThePauseRunsOut) {
  Ambient a;
  wy::Light& light = a.add<wy::Light>("Lamp");
  auto& blink = light.object().add_component<QT_LightBlink>();
  blink.MinTime = 0.05f;
  blink.MaxTime = 0.07f;
  blink.MinIntensity = 1;
  blink.MaxIntensity = 2;
  int changes = 0;
  float last = light.intensity;
  for (int f = 0; f < 50; ++f) {
    a.w.step();
    EXPECT_GE(light.intensity, 1);
    EXPECT_LE(light.intensity, 2);
    EXPECT_LE(blink.pauseTime, 0.07f);
    changes += light.intensity != last;
    last = light.intensity;
  }
  // A pause of 0.05..0.07 s at 0.02 s a frame: a new draw every third or fourth frame.
  EXPECT_GE(changes, 12);
  EXPECT_LE(changes, 17);
  blink.BlinkOn = false;
  const float pause = blink.pauseTime;
  a.w.run_frames(10);
  EXPECT_EQ(light.intensity, last);
  EXPECT_EQ(blink.pauseTime, pause);
}

TEST(Ambient, BillboardTurnsItsBackToTheCameraAndWaitsForOne) {
  Ambient a;
  auto& sign = a.add<billboard>("Sign", {1, 0, 0});
  const wy::Quat start = sign.object().rotation();
  a.w.run_frames(2);
  EXPECT_TRUE(wy::approx(sign.object().rotation(), start));  // no camera: nothing
  a.camera({1, 0, 10});
  a.w.step();
  EXPECT_TRUE(wy::approx(sign.object().forward(), wy::Vec3{0, 0, -1}));
  EXPECT_TRUE(sign.cam);
}

// Turning rows: NightDay turns its pivot per physics step about the pivot's own x axis, the
// turntable per frame about its own axes; both start from a turned pose, so own axes show.
TEST(Ambient, NightDayAndTurntableTurnAboutTheirOwnAxes) {
  Ambient a;
  const wy::Quat start = wy::euler(0, 90, 0);
  wy::SceneObject& pivot = a.w.create_object("SunAndLuna");
  pivot.set_rotation(start);
  auto& sky = a.add<NightDay>("Sky");
  sky.PivotSunAndLuna = &pivot;
  sky.Speed = 0.5f;
  auto& table = a.add<rotateCar>("Turntable");
  table.object().set_rotation(wy::euler(30, 0, 0));
  table.rot = {0, 1, 0};
  table.Speed = 20;
  a.w.step();  // one frame, one physics step of 0.02 s
  EXPECT_TRUE(wy::approx(pivot.rotation(), start * wy::angle_axis(0.5f * 0.02f, wy::Vec3::right()), 0.0001f));
  EXPECT_TRUE(wy::approx(table.object().rotation(), wy::euler(30, 0, 0) * wy::angle_axis(0.4f, wy::Vec3::up()), 0.0001f));
  a.w.run_frames(49);
  EXPECT_TRUE(wy::approx(pivot.rotation(), start * wy::angle_axis(0.5f, wy::Vec3::right()), 0.001f));
}

TEST(Ambient, LightSwitchHidesAndShowsTheEightLamps) {
  Ambient a;
  auto& sw = a.add<spotlightoff>("Switch");
  std::vector<wy::SceneObject*> lamps;
  for (int i = 0; i < 8; ++i) {
    lamps.push_back(&a.w.create_object("light" + std::to_string(i + 1)));
    sw.lights[static_cast<size_t>(i)] = lamps.back();
  }
  EXPECT_TRUE(sw.call_method("DayOff"));
  for (auto* l : lamps) EXPECT_FALSE(l->active_self());
  EXPECT_TRUE(sw.call_method("DayOn"));
  for (auto* l : lamps) EXPECT_TRUE(l->active_self());
}

// The viewer at the origin, a box on layer 9 in front of the camera at (0, 0, -10).
struct Viewer : Ambient {
  rotationObject* v = nullptr;
  wy::Vec2 centre{960, 540};
  explicit Viewer(bool with_camera = true) {
    if (with_camera) camera({0, 0, -10});
    wy::SceneObject& target = w.create_object("Viewed");
    target.set_layer(9);
    target.add_component<wy::BoxCollider>().set_size({2, 2, 2});
    v = &add<rotationObject>("Viewer");
    v->targetLayer = 1 << 9;
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
  // Press at `from`, drag by `by` over one frame, release.
  void drag(wy::Vec2 from, wy::Vec2 by) {
    in().pointer_down(0, from);
    w.step();
    in().pointer_move(from + by);
    w.step();
    in().pointer_up(0);
    w.step();
  }
};

TEST(Ambient, ViewerTurnsByTheDragPerAxisAndInvert) {
  struct Row {
    bool x, y, invert_x, invert_y;
    float about_x, about_y;  // expected degrees in world space for a drag of (+2, +1) pixels
  };
  const Row rows[] = {
      {false, false, false, false, 0, 0},
      {true, false, false, false, 0, -6},
      {false, true, false, false, -3, 0},
      {true, true, false, false, -3, -6},
      {true, true, true, false, -3, 6},
      {true, true, false, true, 3, -6},
      {true, true, true, true, 3, 6},
  };
  for (const Row& r : rows) {
    Viewer s;
    s.v->xRotation = r.x;
    s.v->yRotation = r.y;
    s.v->invertX = r.invert_x;
    s.v->invertY = r.invert_y;
    s.drag(s.centre, {2, 1});
    EXPECT_TRUE(wy::approx(s.v->object().rotation(), wy::euler(r.about_x, r.about_y, 0), 0.001f))
        << "x " << r.x << " y " << r.y << " invert " << r.invert_x << r.invert_y;
    EXPECT_FALSE(s.v->m_rotating);
  }
}

TEST(Ambient, ViewerStartsADragOnlyOverItsLayerUnlessAnywhere) {
  {
    Viewer s;  // a press beside the box misses layer 9
    s.v->xRotation = true;
    s.drag({10, 10}, {50, 0});
    EXPECT_TRUE(wy::approx(s.v->object().rotation(), wy::Quat{}));
  }
  {
    Viewer s;
    s.v->xRotation = true;
    s.v->touchAnywhere = true;
    s.drag({10, 10}, {5, 0});
    EXPECT_TRUE(wy::approx(s.v->object().rotation(), wy::euler(0, -15, 0), 0.001f));
  }
  {
    Viewer s;  // once started over the box, the drag goes on off it until release
    s.v->xRotation = true;
    s.in().pointer_down(0, s.centre);
    s.w.step();
    s.in().pointer_move({10, 540});
    s.w.step();
    s.in().pointer_move({5, 540});
    s.w.step();
    EXPECT_TRUE(wy::approx(s.v->object().rotation(), wy::euler(0, 955 * 3, 0), 0.01f));
    s.in().pointer_up(0);
    s.w.step();
    EXPECT_FALSE(s.v->m_rotating);
  }
}

TEST(Ambient, ViewerTakesTheCameraWhenItFirstNeedsOne) {
  Viewer s(false);
  s.v->xRotation = true;
  s.drag(s.centre, {2, 0});  // no camera yet: the tick is skipped
  EXPECT_FALSE(s.v->m_camera);
  s.camera({0, 0, -10});
  s.drag(s.centre, {2, 0});
  EXPECT_TRUE(s.v->m_camera);
  EXPECT_TRUE(wy::approx(s.v->object().rotation(), wy::euler(0, -6, 0), 0.001f));
}

// The two trigger sounds, fed the walker or another body as the physics step would.
TEST(Ambient, TriggerSoundsFireOnceForTheWalkerAndReportAMissingClip) {
  struct Row {
    bool animated;
    std::string clip;
    int errors;  // the "not specified" line
  };
  const Row rows[] = {{false, "creak", 0}, {true, "creak", 0}, {false, "", 0}, {true, "", 1}};
  for (const Row& r : rows) {
    Ambient a;
    wy::SceneObject& zone = a.w.create_object("Zone");
    zone.set_position({3, 0, 4});
    auto& box = zone.add_component<wy::BoxCollider>();
    box.set_trigger(true);
    wy::SimpleAnimation* anim = nullptr;
    TriggerSoundBase* sound = nullptr;
    if (r.animated) {
      anim = &zone.add_component<wy::SimpleAnimation>();
      anim->clip = "swing";
      sound = &zone.add_component<TriggerAnimSound>();
    } else {
      sound = &zone.add_component<TriggerSound>();
    }
    sound->m_Sound = r.clip;
    auto& other = a.add<wy::SphereCollider>("Bot");
    auto& walker = a.add<wy::SphereCollider>(std::string(ambient::kWalkerName));
    sound->on_trigger_enter(other);
    EXPECT_TRUE(box.enabled());  // another name leaves it armed
    sound->on_trigger_enter(walker);
    EXPECT_FALSE(box.enabled());
    if (anim) {
      EXPECT_TRUE(anim->is_playing("swing"));
    }
    const auto& rec = a.w.get<wy::AudioRecord>();
    if (r.clip.empty()) {
      EXPECT_TRUE(rec.entries().empty());
    } else {
      ASSERT_EQ(rec.entries().size(), 1u);
      EXPECT_EQ(rec.entries()[0].kind, wy::AudioRecordEntry::Kind::at_point);
      EXPECT_TRUE(wy::approx(rec.entries()[0].position, {3, 0, 4}));
    }
    EXPECT_EQ(a.lines_with(std::string(ambient::kAnimSoundMissing) + "Zone", wy::LogLevel::error), r.errors);
    EXPECT_EQ(a.lines_with("", wy::LogLevel::error), r.errors);
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// An offline room, so scene views are this client's.
struct OfflineAmbient : Ambient {
  OfflineAmbient() {
    auto& net = w.get<wy::Network>();
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
  }
  wy::Collider& player(bool with_view) {
    wy::SceneObject& o = w.create_object("Player(Clone)");
    o.set_tag("Player");
    if (with_view) o.add_component<wy::NetworkView>();
    return o.add_component<wy::SphereCollider>();
  }
  void run_seconds(float s) { w.run_frames(static_cast<int>(s / 0.02f + 0.5f)); }
};

TEST(Ambient, TrapMovesItsOwnPlayerSixSecondsAfterEachEntry) {
  OfflineAmbient a;
  auto& trap = a.add<BoxColliderT>("Trap");
  wy::Collider& me = a.player(true);
  const wy::Vec3 landing{65, -18, -167};
  trap.on_trigger_enter(me);
  a.run_seconds(3);
  trap.on_trigger_enter(me);  // leaving in between would cancel nothing
  a.run_seconds(2.9f);
  EXPECT_FALSE(wy::approx(me.object().position(), landing));
  a.run_seconds(0.2f);
  EXPECT_TRUE(wy::approx(me.object().position(), landing));
  me.object().set_position({});
  a.run_seconds(3);
  EXPECT_TRUE(wy::approx(me.object().position(), landing));

  // A copy without a view is nobody's here; a player gone before the call is not moved.
  wy::Collider& stranger = a.player(false);
  trap.on_trigger_enter(stranger);
  EXPECT_FALSE(trap.is_invoking("down"));
  wy::Collider& leaver = a.player(true);
  trap.on_trigger_enter(leaver);
  a.w.destroy(leaver.object());
  a.run_seconds(6.1f);
  EXPECT_FALSE(trap.player);
  EXPECT_EQ(a.lines_with("", wy::LogLevel::error), 0);
}

TEST(Ambient, EasterEggPlaysAfterThirtySecondsInsideAndWarnsOnceWithoutAnAnimator) {
  OfflineAmbient a;
  wy::SceneObject& picture = a.w.create_object("Picture");
  picture.set_tag("Mission3");
  auto& anim = picture.add_component<wy::Animator>();
  anim.boolParameters = {"isFun"};
  a.w.begin_batch();  // the view takes its id before it is networked
  wy::SceneObject& egg_obj = a.w.create_object("EasterEgg");
  egg_obj.add_component<wy::NetworkView>().view_id = 200;
  auto& egg = egg_obj.add_component<funpashalka>();
  a.w.end_batch();
  a.w.step();
  ASSERT_EQ(egg.kartina.get(), &picture);
  wy::Collider& me = a.player(true);
  egg.on_trigger_enter(me);
  a.run_seconds(29);
  egg.on_trigger_exit(me);
  a.run_seconds(5);
  EXPECT_FALSE(anim.get_bool("isFun"));
  egg.on_trigger_enter(me);
  a.run_seconds(30.1f);
  EXPECT_TRUE(anim.get_bool("isFun"));

  egg.kartina = &a.w.create_object("FitPoint");  // the tag lookup met an object without one
  egg.playAnim();
  egg.playAnim();
  EXPECT_EQ(a.lines_with("has no animator", wy::LogLevel::warning), 1);
}

}  // namespace
}  // namespace game::test
