// Car paint: the presets, the restore from the store, the stream handler's one exchange, and
// the exchange in a room whatever the order of the reader's first tick and the update.
#include <gtest/gtest.h>

#include <limits>

#include "assembly/car_paint.h"
#include "assembly/register.h"
#include "platform/core/reflection.h"
#include "platform/core/world.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/net/register.h"
#include "platform/net/testing/room_harness.h"
#include "platform/prefs/preferences.h"
#include "platform/render/material.h"

namespace game::test {
namespace {

constexpr const char* kPaint1 = "CarPaint1";
constexpr const char* kPaint2 = "CarPaint2";
// Every world gives its colours object this same view id, so both ends of the stream refer to the
// same view.
constexpr int kColorsView = 4;
// The eight-bit colour 19, 53, 23 divided by 255, for example 19 / 255 = 0.0745.
const wy::Color kGreen{0.07450981f, 0.20784314f, 0.09019608f, 1.0f};

// Runs a declared method as a button binding does.
bool call(wy::Component& c, std::string_view method) {
  // Looks the method up by name in the component's type information. An undeclared name gives
  // false, so callers assert the result and a renamed preset cannot pass unnoticed.
  const wy::MethodInfo* m = c.type().method(method);
  if (!m) return false;
  m->call(c, {});
  return true;
}

wy::Color color(wy::World& w, const char* material) { return w.get<wy::Materials>().get(material)->color(); }

void expect_color(const wy::Color& found, const wy::Color& want, const char* what) {
  EXPECT_FLOAT_EQ(found.r, want.r) << what;
  EXPECT_FLOAT_EQ(found.g, want.g) << what;
  EXPECT_FLOAT_EQ(found.b, want.b) << what;
  EXPECT_FLOAT_EQ(found.a, want.a) << what;
}

// Writes red, green and blue under the three keys in that order. Alpha is dropped because the
// store has no key for it.
void store(wy::World& w, const PaintKeys& keys, const wy::Color& c) {
  auto& p = w.get<wy::Preferences>();
  p.set_float(keys[0].key(), c.r);
  p.set_float(keys[1].key(), c.g);
  p.set_float(keys[2].key(), c.b);
}

// The paint screen's component and the colours' stream observer, as the world places them.
struct Paint {
  // Plain pointers to components that live in the world, so a Paint must not be used after its
  // world is gone.
  SetColorCar* screen = nullptr;
  SyncColors* sync = nullptr;
};

Paint add_paint(wy::World& w) {
  register_assembly_types();
  wy::register_net_types();
  Paint p;
  w.begin_batch();  // fields set before the components wake, as scene data sets them
  p.screen = &w.create_object("PaintScreen").add_component<SetColorCar>();
  p.screen->ColorRed1 = kPaint1;
  p.screen->ColorRed2 = kPaint2;
  wy::SceneObject& colors = w.create_object("CarColors");
  p.sync = &colors.add_component<SyncColors>();
  p.sync->body1 = kPaint1;
  p.sync->body2 = kPaint2;
  auto& view = colors.add_component<wy::NetworkView>();
  view.view_id = kColorsView;
  // Listing the component as observed ties it to the view, which is what carries its on_stream
  // data between clients in the room tests.
  view.observed.emplace_back(p.sync);
  w.end_batch();
  return p;
}

TEST(CarPaint, EachPresetPaintsBothMaterialsWithItsEightBitColour) {
  for (const PaintPresetRow& row : kPaintPresets) {
    SCOPED_TRACE(row.method);
    EXPECT_FLOAT_EQ(row.color.r, row.bytes[0] / 255.0f);
    EXPECT_FLOAT_EQ(row.color.g, row.bytes[1] / 255.0f);
    EXPECT_FLOAT_EQ(row.color.b, row.bytes[2] / 255.0f);
    EXPECT_FLOAT_EQ(row.color.a, row.bytes[3] / 255.0f);
    // A new world for each preset, so neither paint nor stored values from the previous row can
    // make this one pass.
    wy::World w;
    Paint p = add_paint(w);
    // The first tick restores colours from the store, so the preset is called only after it and
    // cannot be painted over.
    w.step();
    ASSERT_TRUE(call(*p.screen, row.method));
    expect_color(color(w, kPaint1), row.color, "first");
    expect_color(color(w, kPaint2), row.color, "second");
    // The call changes the materials at once; the stored values are read after another frame.
    w.step();
    auto& prefs = w.get<wy::Preferences>();
    EXPECT_FLOAT_EQ(prefs.get_float("red"), row.color.r);
    EXPECT_FLOAT_EQ(prefs.get_float("blue2"), row.color.b);
    EXPECT_FALSE(prefs.has_key("alpha"));
  }
}

TEST(CarPaint, RestoreReadsTheStoreWithAlphaOneClampingAndWarningOnBadValues) {
  struct Case {
    const char* name;
    void (*seed)(wy::Preferences&);
    wy::Color first;
    const char* warning;  // nullptr: none
  };
  // A bad value affects its own channel only. In the third row 1.5 becomes 1, -0.2 becomes 0 and
  // the missing green reads 0; in the fourth, green stored as an int reads 0 while red keeps its
  // 0.5.
  const Case cases[] = {
      {"no keys", [](wy::Preferences&) {}, {0, 0, 0, 1}, nullptr},
      {"stored", [](wy::Preferences& p) { p.set_float("red", 0.25f); p.set_float("green", 0.5f); p.set_float("blue", 0.75f); },
       {0.25f, 0.5f, 0.75f, 1}, nullptr},
      {"out of range", [](wy::Preferences& p) { p.set_float("red", 1.5f); p.set_float("blue", -0.2f); }, {1, 0, 0, 1},
       "outside 0 to 1"},
      {"another type", [](wy::Preferences& p) { p.set_int("green", 1); p.set_float("red", 0.5f); }, {0.5f, 0, 0, 1},
       "\"green\" is stored as an int, not a float; it reads as its default"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    wy::World w;
    k.seed(w.get<wy::Preferences>());
    add_paint(w);
    w.step();
    expect_color(color(w, kPaint1), k.first, "first");
    // No row seeds the second set of keys, so the second material is black with alpha 1
    // throughout.
    expect_color(color(w, kPaint2), {0, 0, 0, 1}, "second");
    if (k.warning) EXPECT_TRUE(w.log().contains(k.warning));
    else EXPECT_FALSE(w.log().contains("stored \""));
    // The next frame tick stores what is shown, so store and peers agree.
    w.step();
    // The clamped value is what gets stored: the red seeded as 1.5 is now 1.
    EXPECT_FLOAT_EQ(w.get<wy::Preferences>().get_float("red"), k.first.r);
    EXPECT_FLOAT_EQ(w.get<wy::Preferences>().get_float("green"), k.first.g);
  }
}

// One stream update as the owner would send it.
template <class... T> wy::net::Bytes update(T... values) {
  // The fold below writes the values from left to right, so the argument order is the order in
  // which the handler reads them.
  wy::NetStream s = wy::NetStream::writer();
  (s.write(values), ...);
  return s.take();
}

TEST(CarPaint, TheStreamHandlerTakesOneCompleteUpdate) {
  struct Case {
    const char* name;
    wy::net::Bytes bytes;
    bool applied;
    wy::Color first;
  };
  // The first three floats paint the first material and the last three the second, with alpha set
  // to 1. A missing float or a bool in the row rejects the whole update, leaving the restored
  // black, while 1.7 is clamped to 1 and still counts as complete.
  const Case cases[] = {
      {"six floats", update(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f), true, {0.1f, 0.2f, 0.3f, 1}},
      {"five floats", update(0.1f, 0.2f, 0.3f, 0.4f, 0.5f), false, {0, 0, 0, 1}},
      {"a bool among them", update(0.1f, true, 0.3f, 0.4f, 0.5f, 0.6f), false, {0, 0, 0, 1}},
      {"above one", update(1.7f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f), true, {1, 0.2f, 0.3f, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    wy::World w;
    Paint p = add_paint(w);
    w.step();
    wy::NetStream r = wy::NetStream::reader(k.bytes);
    p.sync->on_stream(r);
    // isMain doubles as the mark that the exchange is done, so it must stay false after a broken
    // update.
    EXPECT_EQ(p.sync->isMain, k.applied);
    expect_color(color(w, kPaint1), k.first, "first");
    if (k.applied) expect_color(color(w, kPaint2), {0.4f, 0.5f, 0.6f, 1}, "second");
    EXPECT_EQ(w.log().contains("without six numbers"), !k.applied);
    // Once applied the exchange is over; a broken one leaves it open for a complete one.
    const wy::net::Bytes complete = update(0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f);
    wy::NetStream again = wy::NetStream::reader(complete);
    p.sync->on_stream(again);
    // After the six-float row red stays 0.1, since the second update is ignored; after the
    // five-float row it becomes 0.9.
    EXPECT_FLOAT_EQ(color(w, kPaint1).r, k.applied ? k.first.r : 0.9f);
  }
}

TEST(CarPaint, AnUpdateBeforeTheFirstTickIsAppliedAfterTheRestore) {
  wy::World w;
  // The stored 0.3 differs from the update's 0.1, so the final colour shows which of the two was
  // applied last.
  store(w, kPaintKeys1, {0.3f, 0.3f, 0.3f, 1});
  Paint p = add_paint(w);
  const wy::net::Bytes early = update(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f);
  wy::NetStream r = wy::NetStream::reader(early);
  p.sync->on_stream(r);
  // The update is accepted before the first tick, but its colours must outlast the restore in that
  // tick, which would otherwise put back 0.3.
  EXPECT_TRUE(p.sync->isMain);
  w.step();
  expect_color(color(w, kPaint1), {0.1f, 0.2f, 0.3f, 1}, "first");
  EXPECT_TRUE(p.sync->isMain);
  w.step();
  EXPECT_FLOAT_EQ(w.get<wy::Preferences>().get_float("red"), 0.1f) << "received colours reach the store";
}

TEST(CarPaint, TheOwnerWritesOnceAfterItsFirstTick) {
  wy::World w;
  Paint p = add_paint(w);
  wy::NetStream before = wy::NetStream::writer();
  p.sync->on_stream(before);
  // Nothing may be sent before the first tick, as the stored colours have not been restored yet.
  EXPECT_EQ(before.written(), 0u);
  w.step();
  wy::NetStream first = wy::NetStream::writer();
  p.sync->on_stream(first);
  // Six values: red, green and blue for each of the two materials.
  EXPECT_EQ(first.written(), 6u);
  wy::NetStream later = wy::NetStream::writer();
  p.sync->on_stream(later);
  EXPECT_EQ(later.written(), 0u);
}

struct PaintRoom {
  wy::RoomHarness h;
  // settings is static because it runs while h is still being constructed.
  explicit PaintRoom(bool green_on_master) : h(2, settings(green_on_master)) {}
  static wy::RoomHarness::Settings settings(bool green_on_master) {
    wy::RoomHarness::Settings s;
    // The flag is captured by value because the harness calls this after settings has returned.
    // Only client 0, the master, gets green in its store; the other client starts with empty keys.
    s.setup = [green_on_master](wy::World& w, int i) {
      if (i == 0 && green_on_master) {
        store(w, kPaintKeys1, kGreen);
        store(w, kPaintKeys2, kGreen);
      }
    };
    return s;
  }
};

TEST(CarPaintRoom, TheMastersColoursReachTheOtherClientWhateverComesFirst) {
  for (bool reader_first : {true, false}) {
    SCOPED_TRACE(reader_first ? "reader's first tick first" : "update first");
    PaintRoom r(true);
    ASSERT_TRUE(r.h.start_room("paint"));
    add_paint(r.h.world(0));
    if (reader_first) {
      add_paint(r.h.world(1));
      r.h.step(30);
    } else {
      // The update waits while client 1 is held, then arrives in the frame of its first tick.
      r.h.hold(1);
      // The master ticks and sends its single update during these frames, while client 1 has no
      // paint objects yet.
      r.h.step(30);
      add_paint(r.h.world(1));
      r.h.release(1);
      r.h.step(30);
    }
    expect_color(color(r.h.world(1), kPaint1), kGreen, "first");
    expect_color(color(r.h.world(1), kPaint2), kGreen, "second");
    // The received colour must reach the reader's store as well as its materials.
    EXPECT_FLOAT_EQ(r.h.world(1).get<wy::Preferences>().get_float("green2"), kGreen.g);

    // A later preset on the master stays there.
    auto* screen = r.h.world(0).find("PaintScreen")->get_component<SetColorCar>();
    ASSERT_TRUE(call(*screen, "SetColorBlack"));
    // As many frames as the first exchange was given, so a second update would have had time to
    // arrive.
    r.h.step(30);
    expect_color(color(r.h.world(0), kPaint1), {0, 0, 0, 1}, "master");
    expect_color(color(r.h.world(1), kPaint1), kGreen, "reader keeps green");

    // A client that joins after the exchange keeps its own stored colours.
    const int late = r.h.add_client();
    // Grey is neither the master's present black nor the green sent earlier, so an update wrongly
    // reaching this client would show. It is stored before the paint objects are added, so that
    // their first tick restores it.
    store(r.h.world(late), kPaintKeys1, {0.5f, 0.5f, 0.5f, 1});
    add_paint(r.h.world(late));
    ASSERT_TRUE(r.h.connect(late));
    ASSERT_TRUE(r.h.join(late, "paint"));
    r.h.step(30);
    expect_color(color(r.h.world(late), kPaint1), {0.5f, 0.5f, 0.5f, 1}, "late joiner");
  }
}

}  // namespace
}  // namespace game::test
