// The stand with the car relay in a room of two: the joining client builds the whole engine
// in stage order and carries the engine assembly into the car.
#include <gtest/gtest.h>

#include <algorithm>

#include "car_relay_fixture.h"
#include "engine_stand_yard.h"

namespace game::test {
namespace {

// Each part comes after the ones whose stages it waits for, or the offered check below would fail.
// The pistons set stage 7 and the cylinder head needs stages 1 and 7, so Crunk and czulindr
// precede CylHead; likewise Carbur needs stage 5 from ExMan, and AirFilter needs stage 6 from
// Carbur.
constexpr Part kBuildOrder[] = {
    Part::Crunk, Part::czulindr, Part::CylHead, Part::CamVal, Part::Belt, Part::ValvesCover, Part::HeadCover,
    Part::IntMan, Part::ExMan, Part::Carbur, Part::AirFilter, Part::IgnSys, Part::Clutch, Part::OilPan,
};

struct Room {
  std::vector<PVCARTAG*> relays;  // filled by the harness's set-up, so declared before it
  std::vector<wy::SceneObject*> players;
  wy::RoomHarness h;

  // The lambda keeps a pointer to this Room and runs once for each client's world, so relays[i] is
  // read below as client i's relay.
  wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [this](wy::World& w, int) {
      prepare(w, "Ru");
      PVCARTAG& relay = build_car(w);
      add_stand(w);
      relay.engineCol = &stand_of(w);
      relays.push_back(&relay);
    };
    return s;
  }
  Room() : h(2, settings()) {
    EXPECT_TRUE(h.start_room("yard"));
    for (int i = 0; i < 2; ++i)
      players.push_back(h.net(i).instantiate(kPlayerTemplate, {5.0f * static_cast<float>(i), 0, -20}, {}));
    // Lets both players appear in both worlds and the stands bind to their owners; clearing
    // afterwards leaves only calls caused by the test in the record.
    h.step(3);
    h.clear_calls();
  }
  MissionComplite& me(int i) {
    const int id = players[static_cast<std::size_t>(i)]->get_component<wy::NetworkView>()->id();
    return *h.net(i).find_view(id)->object().get_component<MissionComplite>();
  }
  std::vector<std::string> sent(int i, int view) {
    std::vector<std::string> out;
    for (const auto& c : h.calls(wy::CallRecord::Kind::sent, i))
      if (c.view == view) out.push_back(c.method);
    return out;
  }
};

TEST(EngineStandCar, TheJoinerBuildsTheEngineAndPutsItIntoTheCar) {
  Room r;
  std::vector<std::string> installs;
  for (Part p : kBuildOrder) {
    SCOPED_TRACE(std::string(part_row(p).field));
    r.me(1).pick(p);
    r.h.step();
    ASSERT_TRUE(stand_of(r.h.world(1)).tagCollection->active_self()) << "offered";
    // The fit only raises an event on the player. Two steps follow because the fitter's stand
    // first relays it and the call then has to arrive in both worlds.
    r.me(1).fit(fit_row(p));
    r.h.step(2);
    // The comparison after the loop relies on a part's fit event having the same name as its
    // install call.
    installs.emplace_back(part_row(p).fit_event);
    for (int on = 0; on < 2; ++on) {
      const StandRow& row = *std::find_if(kStandRows.begin(), kStandRows.end(),
                                          [&](const StandRow& s) { return s.part == p; });
      EXPECT_TRUE(stand_of(r.h.world(on)).model(row.shows)->active_self()) << "client " << on;
    }
  }
  EXPECT_EQ(r.sent(1, kStandView), installs);  // each once, from the fitter's client
  EXPECT_TRUE(r.sent(0, kStandView).empty());
  for (int on = 0; on < 2; ++on) EXPECT_TRUE(stand_of(r.h.world(on)).engine_flags()) << "client " << on;

  r.h.clear_calls();
  r.me(1).pick(Part::engine);
  r.h.step(2);
  EXPECT_EQ(r.relays[1]->object_field("tagCollection")->get()->tag(), "PickEngine");
  r.me(1).fit(fit_row(Part::engine));
  r.h.step(3);
  const int own_view = r.players[1]->get_component<wy::NetworkView>()->id();
  const auto own = r.sent(1, own_view);
  // Counted rather than compared as a whole list, since other calls, such as claims, can travel on
  // the player's view.
  EXPECT_EQ(std::count(own.begin(), own.end(), "DownEnginePUN"), 1);
  const auto car = r.sent(1, kCarView);
  EXPECT_EQ(std::count(car.begin(), car.end(), "EngineActive"), 1);
  EXPECT_TRUE(r.sent(0, kCarView).empty());
  for (int on = 0; on < 2; ++on) {
    SCOPED_TRACE("client " + std::to_string(on));
    EXPECT_TRUE(r.relays[static_cast<std::size_t>(on)]->engineComplite);
    EXPECT_TRUE(r.relays[static_cast<std::size_t>(on)]->object_field("Engine")->get()->active_self());
  }
}

}  // namespace
}  // namespace game::test
