// What the stand offers while its player carries a part: the ghost and the fit point, only
// once the part's stages are in; the swap marks; and the reset with a free hand.
#include <gtest/gtest.h>

#include "engine_stand_yard.h"

namespace game::test {
namespace {

struct Needs {
  Part part;
  std::initializer_list<int> firsts;
};
// The stages each part waits for, written out apart from the stand's own table.
const Needs kNeeds[] = {
    {Part::czulindr, {1}},          {Part::Crunk, {}},           {Part::Clutch, {1}},
    {Part::CylHead, {1, 7}},        {Part::CamVal, {1, 2}},      {Part::Belt, {1, 2, 3}},
    {Part::OilPan, {1}},            {Part::ValvesCover, {1, 2, 3}}, {Part::HeadCover, {1, 2, 3, 4}},
    {Part::IntMan, {1, 2}},         {Part::ExMan, {1, 2}},       {Part::Carbur, {1, 2, 3, 4, 5}},
    {Part::AirFilter, {1, 2, 3, 4, 5, 6}}, {Part::IgnSys, {1, 2, 3, 4}}, {Part::Detal01, {6}},
    {Part::Detal02, {1, 2}},        {Part::Detal03, {1}},
};

const StandRow& row_of(Part p) {
  for (const StandRow& r : kStandRows)
    if (r.part == p) return r;
  ADD_FAILURE() << "no row";
  return kStandRows[0];
}

int outlined(EngineCollection& ec) {
  int n = 0;
  for (std::size_t g = 0; g < kStandGhostFields.size(); ++g) n += ec.ghost_outlined(static_cast<StandGhost>(g));
  return n;
}

void expect_free(EngineCollection& ec) {
  const wy::SceneObject& fp = *ec.tagCollection;
  EXPECT_EQ(fp.name(), "zas");
  EXPECT_EQ(fp.tag(), "Untagged");
  EXPECT_FALSE(fp.active_self());
  EXPECT_EQ(outlined(ec), 0);
}

// Holds the part as the hand would (carried flag and a busy hand) for one frame.
void hold(OfflineStand& y, Part p, bool on) {
  y.me->carried_flag(p) = on;
  y.me->ruka = !on;
  y.w.step();
}

TEST(EngineStandGating, EachPartIsOfferedOnlyOnceItsStagesAreIn) {
  OfflineStand y;
  EngineCollection& ec = y.ec();
  for (const Needs& n : kNeeds) {
    const StandRow& row = row_of(n.part);
    SCOPED_TRACE(std::string(part_row(n.part).field));
    // Every other stage in, one of its own missing: nothing is offered.
    for (int missing : n.firsts) {
      SCOPED_TRACE("without first" + std::to_string(missing));
      ec.first.fill(true);
      ec.first[static_cast<std::size_t>(missing - 1)] = false;
      hold(y, n.part, true);
      expect_free(ec);
      hold(y, n.part, false);
    }
    // Exactly its own stages: the ghost outlined and the fit point marked and shown.
    set_stages(ec, n.firsts);
    hold(y, n.part, true);
    const wy::SceneObject& fp = *ec.tagCollection;
    EXPECT_TRUE(fp.active_self());
    EXPECT_TRUE(ec.ghost_outlined(row.ghost));
    EXPECT_EQ(outlined(ec), 1);
    if (row.sport()) {
      EXPECT_EQ(fp.name(), row.fit_point().text);
      EXPECT_EQ(fp.tag(), "Untagged");  // a sport part leaves the tag alone
    } else {
      EXPECT_EQ(fp.tag(), row.fit_point().text);
      EXPECT_EQ(fp.name(), "zas");
    }
    // The first free-hand frame takes it all back.
    hold(y, n.part, false);
    expect_free(ec);
    // A fit event not yet relayed holds the offer back.
    y.me->fit_event(n.part) = true;
    hold(y, n.part, true);
    expect_free(ec);
    y.me->fit_event(n.part) = false;
    hold(y, n.part, false);
  }
}

TEST(EngineStandGating, AtTheStartOnlyTheCrankshaftIsOffered) {
  OfflineStand y;
  for (const Needs& n : kNeeds) {
    SCOPED_TRACE(std::string(part_row(n.part).field));
    hold(y, n.part, true);
    EXPECT_EQ(y.ec().tagCollection->active_self(), n.part == Part::Crunk);
    hold(y, n.part, false);
  }
}

// Carrying a part to the stand while the model it replaces shows marks that model; the marked
// model is shown again with every free hand until the fit is relayed.
TEST(EngineStandGating, CarryingAReplacementMarksTheShownModel) {
  struct Case {
    Part carried;
    StandModel shown;
    std::string_view mark;
  };
  const Case cases[] = {
      {Part::czulindr, StandModel::PistonsSport, "isPistonsSport"}, {Part::CamVal, StandModel::CamSport, "isCamSport"},
      {Part::AirFilter, StandModel::Compressor, "isCompressor"},   {Part::Detal01, StandModel::AirFilter, "isFilter"},
      {Part::Detal02, StandModel::CamVal, "isCam"},                {Part::Detal03, StandModel::Czulindr, "isPistons"},
  };
  const wy::TypeInfo& type = wy::type_info<EngineCollection>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mark));
    OfflineStand y;
    EngineCollection& ec = y.ec();
    ec.first.fill(true);
    auto mark = [&] { return std::get<bool>(type.field(c.mark)->get(ec)); };
    // Not shown: no mark.
    hold(y, c.carried, true);
    EXPECT_FALSE(mark());
    hold(y, c.carried, false);
    y.model(c.shown)->set_active(true);
    hold(y, c.carried, true);
    EXPECT_TRUE(mark());
    // A drop keeps the mark, and the free hand shows the marked model.
    y.model(c.shown)->set_active(false);
    hold(y, c.carried, false);
    EXPECT_TRUE(mark());
    EXPECT_TRUE(y.model(c.shown)->active_self());
    int marks = 0;
    for (std::size_t i = 0; i < kSwapMarks.size(); ++i) marks += ec.swap_mark(i);
    EXPECT_EQ(marks, 1);
  }
}

// The stand acts only for the player this client owns: another player's carry shows nothing.
TEST(EngineStandGating, OnlyThisClientsOwnPlayerIsBound) {
  wy::RoomHarness::Settings s;
  s.setup = [](wy::World& w, int) {
    prepare(w, "Ru");
    add_stand(w);
  };
  wy::RoomHarness h(2, s);
  ASSERT_TRUE(h.start_room("stand"));
  h.step(2);
  EXPECT_FALSE(stand_of(h.world(1)).playerRepair);  // no player of its own yet: unbound
  wy::SceneObject* first = h.net(0).instantiate(kPlayerTemplate, {0, 0, -20}, {});
  h.step(3);
  EXPECT_FALSE(stand_of(h.world(1)).playerRepair);  // client 0's player is not client 1's
  EXPECT_EQ(stand_of(h.world(0)).playerRepair.get(), first->get_component<MissionComplite>());
  wy::SceneObject* second = h.net(1).instantiate(kPlayerTemplate, {5, 0, -20}, {});
  h.step(3);
  EXPECT_EQ(stand_of(h.world(1)).playerRepair.get(), second->get_component<MissionComplite>());

  // Client 0's copy of client 1's player carries the crankshaft: client 0's stand ignores it.
  const int id = second->get_component<wy::NetworkView>()->id();
  MissionComplite& copy = *h.net(0).find_view(id)->object().get_component<MissionComplite>();
  copy.carried_flag(Part::Crunk) = true;
  copy.ruka = false;
  h.step();
  EXPECT_FALSE(stand_of(h.world(0)).tagCollection->active_self());
}

}  // namespace
}  // namespace game::test
