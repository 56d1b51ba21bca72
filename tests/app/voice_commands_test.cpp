// The voice lines of the script language and the writes of a scale and an animator float,
// checked before anything runs, then run on the fixture yard (its "Recorder" transmits).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenario/runner.h"
#include "app/scenario/script.h"

namespace wy::scenario {
namespace {

TEST(ScenarioVoice, LinesAreCheckedBeforeAnythingRuns) {
  // Each line breaks one rule, either in its form or in a value's range, such as a frequency of 0
  // or an amplitude of 2.
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"voice 1 noise 440 0.5", "expected tone"},
      {"voice 1 tone 0 0.5", "expected a frequency"},
      {"voice 1 tone 440 2", "expected an amplitude"},
      {"voice 1 tone 440", "voice C tone HZ AMPLITUDE"},
      {"expect 1 voice 1.loud == true", "expected: expect C voice"},
      {"expect 1 voice x.speaking == true", "expected: expect C voice"},
      {"expect 1 voice 1.speaking = true", "expected an operator"},
      {"set 1 Gold.anim.turnAngle fast", "expected"},
      {"set 1 Gold.scale 1,2", "is not a vector"},
  };
  for (const auto& c : cases) {
    // The valid room line comes first, so the line under test is the script's second and the error
    // must carry line number 2.
    auto r = parse_script(std::string("room 2\n") + c.line + "\n", "t.scn");
    // Stops here if the script was accepted, since there would then be no first error to read.
    ASSERT_FALSE(r.script) << c.line;
    EXPECT_NE(r.errors.at(0).message.find(c.message), std::string::npos) << c.line << ": " << r.errors.at(0).message;
    EXPECT_EQ(r.errors.at(0).line, 2) << c.line;
  }
}

// Puts the common room and yard lines before the body, then parses and runs it. A parse error
// comes back as a failed result with a "parse: " message, so a mistyped body shows up in the
// test's output.
RunResult run(const std::string& body) {
  ParseResult p = parse_script("room 2\nproject fixtures/yard\nscene Yard\nspawn SpawnA SpawnB\n" + body, "t.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  // The directory passed here is the base for the script's relative project path, fixtures/yard.
  return run_script(*p.script, std::filesystem::path(WY_TEST_SOURCE_ROOT) / "tests" / "scenarios", RunSettings{});
}

TEST(ScenarioVoice, AToneIsHeardByTheOtherClientOnly) {
  // Thirty frames of transmitting must give more than 20 sent and decoded, which leaves room for
  // start-up. Client 1 decodes nothing of its own voice, and after transmit goes off another 30
  // frames let speaking fall back to false.
  RunResult r = run("voice 1 tone 440 0.3\nset 1 Recorder:VoiceTransmitter.transmit true\nframes 30\n"
                    "expect 2 voice 1.speaking == true\nexpect 2 voice 1.decoded > 20\nexpect 1 voice sent > 20\n"
                    "expect 1 voice 1.decoded == 0\nexpect 2 voice 1.dropped == 0\n"
                    "set 1 Recorder:VoiceTransmitter.transmit false\nframes 30\nexpect 2 voice 1.speaking == false\n");
  EXPECT_TRUE(r.passed) << r.message;
  // A new run in which nothing transmits, so the same expectation must fail and name the value it
  // found.
  r = run("expect 2 voice 1.speaking == true\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("expected voice 1.speaking == true, found false"), std::string::npos) << r.message;
}

TEST(ScenarioVoice, ScaleAndAnimatorFloatsAreWrittenAndRead) {
  RunResult r = run("set 1 Gold.scale 1,1.2,1\nset 1 Gold.anim.turnAngle 0.37\n"
                    "expect 1 Gold.scale == 1,1.2,1\nexpect 1 Gold.anim.turnAngle == 0.37\n");
  EXPECT_TRUE(r.passed) << r.message;
  // Only the two expect lines count as checks; the two set lines do not.
  EXPECT_EQ(r.checks, 2);
  // Writing a number is not enough: the parameter itself must be a float one.
  r = run("set 1 Gold.anim.isOpen 1\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("not a float parameter"), std::string::npos) << r.message;
}

}  // namespace
}  // namespace wy::scenario
