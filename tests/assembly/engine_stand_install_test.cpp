// The stand's install receivers: what each shows, hides and records, and the car's top speed
// with the bonus of each sport part counted at most once.
#include <gtest/gtest.h>

#include "engine_stand_yard.h"

namespace game::test {
namespace {

const wy::TypeInfo& stand_type() { return wy::type_info<EngineCollection>(); }

// Runs the receiver by its remote-call name, as a call arriving on the stand's view would.
void receive(EngineCollection& ec, std::string_view call) {
  // Going through the type's method table also checks that the name is declared and marked as a
  // receiver. A failed ASSERT leaves only this helper, so the calling test carries on with the
  // stand unchanged.
  const wy::MethodInfo* m = stand_type().method(call);
  ASSERT_TRUE(m) << call;
  ASSERT_TRUE(m->receiver) << call;
  m->call(ec, {});
}

// One receiver's whole expected result; whatever a row doesn't name must stay as it was. A sport
// part records the same stage and engine flag as the stock part it replaces: Detal03Active and
// czulindrActive both give stage 7 and engine 1, with shown and hidden swapped.
struct Effect {
  std::string_view call;
  StandModel shown, hidden;
  StandGhost ghost;
  int stage;  // first<n>, 0 for none
  int engine;
};
// Written out apart from the stand's own table.
const Effect kEffects[] = {
    {"czulindrActive", StandModel::Czulindr, StandModel::PistonsSport, StandGhost::FakeCzulindr, 7, 1},
    {"CrunkActive", StandModel::Crunk, StandModel::none, StandGhost::FakeCrunk, 1, 2},
    {"ClutchActive", StandModel::Clutch, StandModel::none, StandGhost::FakeClutch, 0, 3},
    {"CylHeadActive", StandModel::CylHead, StandModel::none, StandGhost::FakeCylHead, 2, 4},
    {"CamValActive", StandModel::CamVal, StandModel::CamSport, StandGhost::FakeCamVal, 3, 5},
    {"BeltActive", StandModel::Belt, StandModel::none, StandGhost::FakeBelt, 0, 6},
    {"OilPanActive", StandModel::OilPan, StandModel::none, StandGhost::FakeOilPan, 0, 7},
    {"ValvesCoverActive", StandModel::ValvesCover, StandModel::none, StandGhost::FakeValvesCover, 4, 8},
    {"HeadCoverActive", StandModel::HeadCover, StandModel::none, StandGhost::FakeHeadCover, 0, 9},
    {"IntManActive", StandModel::IntMan, StandModel::none, StandGhost::FakeIntMan, 0, 10},
    {"ExManActive", StandModel::ExMan, StandModel::none, StandGhost::FakeExMan, 5, 11},
    {"CarburActive", StandModel::Carbur, StandModel::none, StandGhost::FakeCarbur, 6, 12},
    {"AirFilterActive", StandModel::AirFilter, StandModel::Compressor, StandGhost::FakeAirFilter, 0, 13},
    {"IgnSysActive", StandModel::IgnSys, StandModel::none, StandGhost::FakeIgnSys, 0, 14},
    {"Detal01Active", StandModel::Compressor, StandModel::AirFilter, StandGhost::FakeCompressor, 0, 13},
    {"Detal02Active", StandModel::CamSport, StandModel::CamVal, StandGhost::FakeCamVal, 3, 5},
    {"Detal03Active", StandModel::PistonsSport, StandModel::Czulindr, StandGhost::FakeCzulindr, 7, 1},
};

TEST(EngineStandInstall, EachReceiverShowsItsModelAndRecordsItsFlags) {
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(std::string(e.call));
    // A new yard for each row, so that flags recorded by one receiver can't satisfy the check of
    // the next.
    OfflineStand y;
    EngineCollection& ec = y.ec();
    // Everything the receiver turns off is on, every model shown.
    for (auto& m : ec.models) m->set_active(true);
    // Turned off again after the loop above, so that only the receiver can be what shows it.
    ec.model(e.shown)->set_active(false);
    for (auto& g : ec.ghosts) g->get_component<wy::Outline>()->set_enabled(true);
    ec.tagCollection->set_active(true);

    receive(ec, e.call);
    EXPECT_TRUE(ec.model(e.shown)->active_self());
    for (std::size_t i = 0; i < kStandModelFields.size(); ++i) {
      const auto m = static_cast<StandModel>(i);
      if (m != e.shown) {
        // With hidden set to none the right side is true for each model, so nothing may be turned
        // off. For CamValActive, CamSport must be off and the rest still on.
        EXPECT_EQ(ec.model(m)->active_self(), m != e.hidden) << kStandModelFields[i];
      }
    }
    for (std::size_t g = 0; g < kStandGhostFields.size(); ++g)
      EXPECT_EQ(ec.ghost_outlined(static_cast<StandGhost>(g)), static_cast<StandGhost>(g) != e.ghost)
          << kStandGhostFields[g];
    EXPECT_FALSE(ec.tagCollection->active_self());
    // Counting starts at 1, so a row with stage 0 demands that no stage is set. ClutchActive, for
    // instance, leaves all seven clear and sets only engine 3.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(ec.stage(n), n == e.stage) << "first" << n;
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(ec.engine_flag(n), n == e.engine) << "engine" << n;
  }
}

TEST(EngineStandInstall, StagesPartFlagsAndBonusMarksAreSavedSwapMarksAreNot) {
  for (const wy::FieldInfo& f : stand_type().fields()) {
    const std::string_view n = f.name;
    // The length limit admits the longest numbered name, engine14 with 8 characters, and keeps out
    // longer fields that merely begin with the same word.
    const bool stage_or_part = (n.starts_with("first") || n.starts_with("engine")) && n.size() <= 8;
    const bool bonus = n.ends_with("Counted");
    EXPECT_EQ(f.saved, stage_or_part || bonus) << n;
  }
}

// The entries of calls and speeds pair up by index, so both lists need the same length. The
// reinits value is the number of calls that change the speed, not the number of calls: 160 to 190,
// 205 and 205 again gives 2.
struct SpeedCase {
  const char* name;
  float start;
  std::vector<std::string_view> calls;
  std::vector<float> speeds;  // after each call
  int reinits;
};

// Each sport bonus counts once; a stock part takes it back only at the speeds of its rule.
const SpeedCase kSpeedCases[] = {
    {"compressor, sport camshaft, stock air filter back", 160,
     {"Detal01Active", "Detal02Active", "AirFilterActive"}, {190, 205, 205}, 2},
    {"the compressor and the air filter swapped again and again", 160,
     {"Detal01Active", "Detal02Active", "AirFilterActive", "Detal01Active", "AirFilterActive", "Detal01Active",
      "AirFilterActive", "Detal01Active"},
     {190, 205, 205, 205, 205, 205, 205, 205}, 2},
    {"all three, each twice: bounded at 160 + 30 + 15 + 25", 160,
     {"Detal01Active", "Detal02Active", "Detal03Active", "Detal01Active", "Detal02Active", "Detal03Active"},
     {190, 205, 230, 230, 230, 230}, 3},
    {"stock parts at their own speeds", 160,
     {"Detal03Active", "czulindrActive", "Detal02Active", "CamValActive", "Detal01Active", "AirFilterActive"},
     {185, 160, 175, 160, 190, 160}, 6},
    {"a stock part takes its bonus back, and the sport part counts it again", 160,
     {"Detal01Active", "Detal02Active", "Detal03Active", "AirFilterActive", "Detal01Active", "CamValActive",
      "Detal02Active", "czulindrActive", "Detal03Active"},
     {190, 205, 230, 200, 230, 215, 230, 205, 230}, 9},
    {"stock parts away from their speeds change nothing", 160,
     {"czulindrActive", "CamValActive", "AirFilterActive", "Detal02Active", "AirFilterActive"},
     {160, 160, 160, 175, 175}, 1},
    {"a stock part takes back no bonus that was never counted, whatever the speed", 230,
     {"czulindrActive", "CamValActive", "AirFilterActive"}, {230, 230, 230}, 0},
    {"the stock pistons taken off and refitted beside the compressor and sport camshaft", 160,
     {"Detal01Active", "Detal02Active", "czulindrActive"}, {190, 205, 205}, 2},
};

// A stock part lowers the speed only if its sport counterpart's bonus is counted and the speed is
// one its rule accepts. After Detal01Active and Detal02Active the speed is 205, where
// AirFilterActive changes nothing; the 30 stays counted, so a second Detal01Active adds nothing
// either. With all three bonuses in, at 230, the same AirFilterActive gives 200, and Detal01Active
// then brings back 230.
TEST(EngineStandInstall, TopSpeedSequences) {
  for (const SpeedCase& c : kSpeedCases) {
    SCOPED_TRACE(c.name);
    OfflineStand y;
    y.car().set_max_speed(c.start);
    // Taken after the start speed is set, so that re-initialisations made during set-up don't
    // enter the difference checked at the end.
    const int reinits = y.car().gear_reinit_count();
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      receive(y.ec(), c.calls[i]);
      // Exact comparison of floats works here because the speeds are small whole numbers, which a
      // float holds without rounding.
      EXPECT_EQ(y.car().max_speed(), c.speeds[i]) << "after " << c.calls[i] << " (#" << i + 1 << ")";
      // Holds the table itself to the limit as well: a row edited to expect more than 230 would
      // pass the line above but fail here. The maximum with the start speed allows for a case that
      // begins higher.
      EXPECT_LE(y.car().max_speed(), std::max(c.start, kBaseSpeed + 30 + 15 + 25));
    }
    EXPECT_EQ(y.car().gear_reinit_count() - reinits, c.reinits);
  }
}

// A continued game restores the marks with the speed the car saved: no bonus counts twice.
TEST(EngineStandInstall, RestoredMarksKeepTheBound) {
  OfflineStand y;
  // Speed and marks are set directly, as a loaded game would leave them, without any receiver
  // having run. The two belong together: 230 already contains 30 + 15 + 25, and the marks are what
  // tells the receivers so. Without them the three calls below could add the same bonuses again.
  y.car().set_max_speed(230);
  for (std::string_view mark : kBonusFields) ASSERT_TRUE(stand_type().field(mark)->set(y.ec(), wy::Value{true}));
  for (std::string_view call : {"Detal01Active", "Detal02Active", "Detal03Active"}) receive(y.ec(), call);
  EXPECT_EQ(y.car().max_speed(), 230);
}

}  // namespace
}  // namespace game::test
