// The soak run's checks on the fixture yard: what the clients must agree on, and what may
// never be logged.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenario/runner.h"
#include "app/scenario/session.h"
#include "app/scenario/soak_checks.h"

namespace wy::scenario {
namespace {

const std::filesystem::path kYard = std::filesystem::path(WY_TEST_SOURCE_ROOT) / "tests" / "scenarios" / "fixtures" / "yard";

struct SoakChecksTest : ::testing::Test {
  std::unique_ptr<Session> s;
  void SetUp() override {
    register_scenario_types();
    SessionConfig cfg;
    cfg.clients = 2;
    cfg.offline = false;
    cfg.project = kYard;
    cfg.scene = "Yard";
    cfg.record_calls = false;
    s = std::make_unique<Session>(cfg, Session::Trace{});
    std::string error;
    ASSERT_TRUE(s->start(error)) << error;
  }
  // Steps to the next second's check and returns what it found.
  std::string next_second(SoakChecks& checks) {
    std::string found;
    for (int i = 0; i < 200 && found.empty(); ++i) {
      s->step(1);
      found = checks.every_frame(false, 0);
      if (checks.checks() > checks_before) break;
    }
    checks_before = checks.checks();
    return found;
  }
  int checks_before = 0;
};

TEST_F(SoakChecksTest, TheClientsMustAgreeOnTheSharedScene) {
  SoakChecks checks(*s);
  s->step(130);  // past the settling time of the players
  EXPECT_EQ(next_second(checks), "");
  // A shared object's tag changed on one client alone: the diff names it and both values.
  s->world(2).find("Crate")->set_tag("Stolen");
  const std::string found = next_second(checks);
  EXPECT_NE(found.find("the clients disagree on the shared scene"), std::string::npos) << found;
  EXPECT_NE(found.find("7: client 1 vs 2"), std::string::npos) << found;
  EXPECT_NE(found.find("Stolen"), std::string::npos) << found;
  EXPECT_EQ(checks.client(), 2);
  // What is below no scene view is each client's own: a HUD change is not a disagreement.
  s->world(2).find("Crate")->set_tag("Crate");
  s->world(1).find("butt4")->set_active(false);
  EXPECT_EQ(next_second(checks), "");
}

TEST_F(SoakChecksTest, AnErrorLineOrAFailedHookStopsTheRun) {
  SoakChecks checks(*s);
  s->step(1);
  EXPECT_EQ(checks.every_frame(false, 0), "");
  s->world(2).log().error("something broke");
  EXPECT_EQ(checks.every_frame(false, 0), "error logged: something broke");
  EXPECT_EQ(checks.client(), 2);
  // A warning is counted, not a failure.
  s->world(1).log().warn("odd");
  EXPECT_EQ(checks.every_frame(false, 0), "");
  EXPECT_EQ(checks.warnings(), 1);
}

TEST_F(SoakChecksTest, ObjectsThatPileUpInAWorldStopTheRun) {
  SoakChecks checks(*s);
  EXPECT_EQ(checks.every_frame(true, 0), "");
  for (int i = 0; i < 150; ++i) s->world(2).create_object("Litter");
  EXPECT_EQ(checks.every_frame(true, 0), "");
  for (int i = 0; i < 150; ++i) s->world(2).create_object("Litter");
  EXPECT_NE(checks.every_frame(true, 0).find("the world's objects keep piling up"), std::string::npos);
  EXPECT_EQ(checks.client(), 2);
}

TEST_F(SoakChecksTest, MemoryThatKeepsGrowingIsReportedAtTheEnd) {
  SoakChecks flat(*s);
  for (long kb : {100000L, 101000L, 100500L, 100800L, 101200L, 100900L}) flat.every_frame(true, kb);
  EXPECT_EQ(flat.at_end(), "");
  SoakChecks growing(*s);
  for (long kb : {100000L, 150000L, 200000L, 250000L, 300000L, 350000L}) growing.every_frame(true, kb);
  EXPECT_NE(growing.at_end().find("memory keeps growing"), std::string::npos);
}

}  // namespace
}  // namespace wy::scenario
