// The advert lines of the script language: `ad C TYPE OUTCOME [SECONDS]` and
// `expect C ad TYPE.PROPERTY OP VALUE`, checked before anything runs, then run on the fixture
// yard (no advert components, no key).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenario/runner.h"
#include "app/scenario/script.h"

namespace wy::scenario {
namespace {

TEST(ScenarioAds, LinesAreCheckedBeforeAnythingRuns) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"ad 1 banner watch", "expected interstitial or rewarded"},
      {"ad 1 rewarded skip", "unknown advert outcome \"skip\""},
      {"ad 1 rewarded close-early", "\"close-early\" needs its seconds"},
      {"ad 1 rewarded close-early soon", "expected seconds"},
      {"ad 1 rewarded watch 3", "\"watch\" takes no seconds"},
      {"ad 1 interstitial finished-twice", "interstitials have no finished notice"},
      {"ad 1 rewarded", "expected: ad C interstitial|rewarded OUTCOME [SECONDS]"},
      {"expect 1 ad rewarded.paid == 1", "expected: expect C ad"},
      {"expect 1 ad video.loaded == true", "expected: expect C ad"},
      {"expect 1 ad rewarded.loaded = true", "expected an operator"},
  };
  for (const auto& c : cases) {
    auto r = parse_script(std::string("offline\n") + c.line + "\n", "t.scn");
    // Ends the test when a line is accepted, because the error list could then be empty and at(0)
    // would throw.
    ASSERT_FALSE(r.script) << c.line;
    EXPECT_NE(r.errors.at(0).message.find(c.message), std::string::npos) << c.line << ": " << r.errors.at(0).message;
    EXPECT_EQ(r.errors.at(0).line, 2) << c.line;
  }
}

// Folds a parse error into the result's message under "parse: ", so printing r.message explains
// either kind of failure.
RunResult run(const std::string& body) {
  ParseResult p = parse_script("offline\nproject fixtures/yard\nscene Yard\nspawn SpawnA\n" + body, "t.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  return run_script(*p.script, std::filesystem::path(WY_TEST_SOURCE_ROOT) / "tests" / "scenarios", RunSettings{});
}

TEST(ScenarioAds, OutcomesQueueAndChecksReadTheServiceAndTheStandIn) {
  RunResult r = run("ad 1 rewarded no-fill\nad 1 interstitial close-early 2\nframes 2\n"
                    "expect 1 ad rewarded.loaded == false\nexpect 1 ad interstitial.showing == false\n"
                    "expect 1 ad rewarded.inits == 0\nexpect 1 ad interstitial.shows < 1\n");
  EXPECT_TRUE(r.passed) << r.message;
  // Only the four expect lines count as checks; the ad and frames lines do not.
  EXPECT_EQ(r.checks, 4);
  r = run("expect 1 ad rewarded.inits == 2\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("t.scn:5: client 1: expected ad rewarded.inits == 2, found 0"), std::string::npos) << r.message;
  // A number compared with the loaded flag must fail, and the message only has to name the
  // property.
  r = run("expect 1 ad interstitial.loaded == 3\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("interstitial.loaded"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace wy::scenario
