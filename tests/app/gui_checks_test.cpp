// The interface checks of the runner on the garage scene's car choice, and `log count`.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/scenario/runner.h"

namespace wy::scenario {
namespace {

// Checks what scripts can read of the immediate-mode interface: counts by kind, and properties of
// the element showing a given text. One test expects every check to hold, one expects failures
// while the script runs, and one expects refusals while it is read. They share the header below
// and the run helper, whose optional error pointer tells a refusal at reading from a failure at
// running.
const std::filesystem::path kScripts = std::filesystem::path(WY_TEST_SOURCE_ROOT) / "tests" / "scenarios";
const std::string kHead = "offline\nscene Garage\ncharacter none\nscreen 1280 720\ndt 0.02\nframes 2\n";  // 6 lines

// A parse error is written to parse_error when given, and a default result is returned; without
// the pointer the error text is dropped.
RunResult run(const std::string& body, std::string* parse_error = nullptr) {
  ParseResult p = parse_script(kHead + body, "t.scn");
  if (!p.script) {
    if (parse_error) *parse_error = p.errors.at(0).message;
    return {};
  }
  return run_script(*p.script, kScripts, RunSettings{});
}

TEST(GuiChecks, ReadTheLastRepaint) {
  std::string error;
  // Three elements are drawn and two are buttons, so one is of another kind. The rect with 540.001
  // matches only through ~=, which allows a tolerance. Indexes start at 0, so "Sedan"[1] would be
  // a second element with that text.
  RunResult r = run(
      "expect 1 gui count any == 3\nexpect 1 gui count button == 2\nexpect 1 gui count label == 0\n"
      "expect 1 gui \"Choose car\".rect == 540,50,200,200\nexpect 1 gui \"Choose car\".rect ~= (540.001,50,200,200)\n"
      "expect 1 gui \"Pickup\".rect != 550,90,180,25\nexpect 1 gui \"Sedan\".kind == button\n"
      "expect 1 gui \"Sedan\".background == 1,1,1,1\nexpect 1 gui \"Sedan\".color == 1,1,1,1\n"
      "expect 1 gui \"Sedan\".font == 14\nexpect 1 gui \"Sedan\".rotation == 0\nexpect 1 gui \"Sedan\".pivot == 0,0\n"
      "expect 1 gui \"Sedan\" shown\nexpect 1 gui \"Sedan\"[1] absent\nexpect 1 gui \"RACE!\" absent\n"
      "expect 1 log count \"no such line anywhere\" 0\nexpect 1 log count \"no such line anywhere\" < 1\n",
      &error);
  EXPECT_TRUE(r.passed) << r.message << error;
  EXPECT_EQ(r.checks, 17);
}

TEST(GuiChecks, FailuresSayWhatWasFound) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"expect 1 gui \"Choose car\".rect == 1,2,3,4", "expected \"Choose car\".rect == (1,2,3,4), found (540,50,200,200)"},
      {"expect 1 gui \"Nothing\".font == 14", "nothing in the last repaint reads \"Nothing\""},
      {"expect 1 gui \"Sedan\"[1].font == 14", "nothing in the last repaint reads \"Sedan\"[1]"},
      {"expect 1 gui \"Sedan\".rect == 1,2", "takes 4 numbers"},
      {"expect 1 gui \"Sedan\".rect > 1,2,3,4", "compares with ==, != or ~="},
      {"expect 1 gui \"Sedan\" absent", "expected \"Sedan\" not drawn in the last repaint, found it"},
      {"expect 1 gui count button == 3", "expected the number of button drawn == 3, found 2"},
      {"expect 1 log count \"Gearbox\" > 0", "expected log lines with \"Gearbox\" > 0, found 0"},
  };
  // No error pointer is passed, so a case refused at parsing would lose its text and fail the
  // searches below. A rect with two numbers or an ordering operator is therefore an error found
  // when the check runs.
  for (const Case& c : cases) {
    RunResult r = run(std::string(c.line) + "\n");
    EXPECT_FALSE(r.passed) << c.line;
    EXPECT_NE(r.message.find("t.scn:7:"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST(GuiChecks, MalformedFormsAreRefusedWhenTheScriptIsRead) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"expect 1 gui count widget == 1", "\"widget\" is no interface kind"},
      {"expect 1 gui count button 1", "expected: expect C gui count KIND|any OP N"},
      {"expect 1 gui \"Sedan\" maybe", "name a property"},
      {"expect 1 gui \"Sedan\"[x].font == 1", "an index is a whole number"},
      {"expect 1 gui Sedan.font == 1", "expected: expect C gui \"TEXT\".PROPERTY OP VALUE"},
      {"expect 1 log count \"x\" > many", "expected: expect C log count \"TEXT\" [OP] N"},
  };
  for (const Case& c : cases) {
    std::string error;
    RunResult r = run(std::string(c.line) + "\n", &error);
    EXPECT_FALSE(r.passed);
    // The error string is filled only when parsing fails, so finding the text here proves that the
    // line was refused before the run.
    EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
  }
}

}  // namespace
}  // namespace wy::scenario
