// Whole scripts on the fixture yard (tests/scenarios/fixtures/yard): one client offline or two
// in a room. Each case checks the outcome and, for failures, the message a script author sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/scenario/runner.h"
#include "app/scenario/session.h"
#include "platform/prefs/preferences.h"

namespace wy::scenario {
namespace {

// Runs short script bodies through parse_script and run_script and checks the result: passed or
// not, the number of checks, and the message. Three helpers put different headers before a body
// (the yard, the game's garage and the menus fixture), and the line numbers expected in messages
// follow from the length of each header. Most tests pair a script that must pass with ones that
// must fail at a known line. The two ScenarioSession tests also build a Session directly, to look
// into the clients' worlds in ways a script does not.
const std::filesystem::path kScripts = std::filesystem::path(WY_TEST_SOURCE_ROOT) / "tests" / "scenarios";

RunResult run(const std::string& body, bool online = true, std::vector<std::string>* trace = nullptr) {
  const std::string text = std::string(online ? "room 2\n" : "offline\n") +
                           "project fixtures/yard\nscene Yard\nspawn SpawnA SpawnB\n" + body;
  ParseResult p = parse_script(text, "t.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  RunSettings s;
  // Collects the runner's trace lines in the caller's vector, for facts that no expect line reads,
  // such as the arguments of a received call.
  if (trace) {
    s.trace = true;
    s.out = [trace](const std::string& line) { trace->push_back(line); };
  }
  return run_script(*p.script, kScripts, s);
}

void expect_failure(const RunResult& r, int line, const std::vector<std::string>& parts) {
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("t.scn:" + std::to_string(line) + ":"), std::string::npos) << r.message;
  for (const auto& p : parts) EXPECT_NE(r.message.find(p), std::string::npos) << "missing \"" << p << "\" in:\n" << r.message;
}

TEST(ScenarioRun, PassingScriptCountsChecksAndFrames) {
  RunResult r = run("frames 3\nexpect 1 @player.tag == Player\nexpect 2 @player1.exists == true\n"
                    "expect 1 butt4.text == \"Взять\"\nexpect 2 Crate:NetworkView.view_id == 7\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.checks, 4);
  // The total exceeds the three frames the script asks for, because the runner steps further
  // frames of its own; only the lower bound is fixed here.
  EXPECT_GT(r.frames, 3u);
  EXPECT_EQ(r.hook_errors, 0u);
}

// A failed check names the line, what was expected and what was found, and stops the script.
TEST(ScenarioRun, FailedCheckStopsWithExpectedAndFound) {
  RunResult r = run("expect 1 Cam:VehicleCamera.mode == 2\nexpect 1 nothing.active == true\n");
  expect_failure(r, 5, {"client 1: expected Cam:VehicleCamera.mode == 2, found 0", "expect 1 Cam:VehicleCamera.mode == 2"});
  // A failed check is not counted, and the second line, which would fail too, is never reached, so
  // the count stays 0.
  EXPECT_EQ(r.checks, 0);
}

TEST(ScenarioRun, UnknownTargetsFieldsAndTypesAreErrors) {
  struct Case {
    const char* line;
    const char* message;
  };
  // These lines are all well formed. What is wrong with them depends on the scene, the registered
  // types or a field's type, so the error comes while the script runs and carries the line number.
  const Case cases[] = {
      {"expect 1 Nobody.active == true", "client 1 has no object named \"Nobody\""},
      {"expect 2 #Nothing.active == true", "client 2 has no object tagged \"Nothing\""},
      {"expect 1 /Hud/none.active == true", "no object at \"/Hud/none\""},
      {"expect 1 :Warp.active == true", "no component type \"Warp\" is registered"},
      {"expect 1 :SaveMark.active == true", "client 1 has no object with a SaveMark"},
      {"expect 1 Cam:VehicleCamera.speed == 1", "VehicleCamera declares no field \"speed\" (declared: target, mode"},
      {"expect 1 Crate:VehicleCamera.mode == 1", "/Crate has no VehicleCamera"},
      {"expect 1 Cam:VehicleCamera.mode == fast", "\"fast\" is not a whole number"},
      {"expect 1 butt4.tag < butt5", "< applies to numbers only"},
      {"expect 1 Crate.text == x", "/Crate has no label"},
      {"expect 1 Crate.layer == Nowhere", "no layer named \"Nowhere\""},
      {"press 1 Crate", "/Crate has no Button"},
      {"set 1 Cam:VehicleCamera.mode high", "field \"mode\": \"high\" is not a whole number"},
      {"forge 1 Cam Hello", "/Cam has no NetworkView"},
      {"aim 1 Hud", "/Hud has no collider"},
      {"aim 1 Gold", "no approach lets the ray from /Character0(Clone)/Head/rayGame meet /Gold first"},
  };
  for (const auto& c : cases) {
    // Each case needs a run of its own, since the first failure ends a script.
    RunResult r = run(std::string(c.line) + "\n");
    expect_failure(r, 5, {c.message});
  }
}

// Animation parameters read by their own kind; the owner of a view is an actor number.
TEST(ScenarioRun, AnimationParametersAndViewOwners) {
  // isOpen compares as a flag and turnAngle as a number. Both clients must agree that actor 1 owns
  // the Crate, while the second player's object belongs to actor 2.
  RunResult r = run(
      "expect 1 Gold.anim.isOpen == false\nexpect 2 Gold.anim.turnAngle == 0\n"
      "expect 1 Crate.owner == 1\nexpect 2 Crate.owner == 1\nexpect 1 @player2.owner == 2\n");
  EXPECT_TRUE(r.passed) << r.message;
  // Three different causes are told apart: an Animator without that parameter, an object without
  // an Animator, and one without a NetworkView.
  expect_failure(run("expect 1 Gold.anim.speed == 1\n"), 5, {"has no parameter \"speed\""});
  expect_failure(run("expect 1 Crate.anim.isOpen == true\n"), 5, {"/Crate has no Animator"});
  expect_failure(run("expect 1 Gold.owner == 1\n"), 5, {"/Gold has no NetworkView"});
}

TEST(ScenarioRun, PressesObeyTheReachRuleAndRunBindings) {
  // "reached" counts the presses a button really took. Each one that lands on client 1 moves the
  // camera mode on by one: butt4 takes it from 0 to 1, the hidden button's first press changes
  // nothing, and its second, once the canvas is enabled, makes it 2. Client 2's camera stays at 0.
  RunResult r = run(
      "press 1 butt4\npress 1 HiddenButton\nframes 1\n"
      "expect 1 reached butt4 1\nexpect 1 reached HiddenButton 0\nexpect 1 HiddenButton.reachable == false\n"
      "expect 1 Cam:VehicleCamera.mode == 1\nexpect 2 Cam:VehicleCamera.mode == 0\n"
      // A hidden canvas shown by a test hook takes the press.
      "set 1 HiddenHud:Canvas.enabled true\npress 1 HiddenButton\nframes 1\n"
      "expect 1 reached HiddenButton 1\nexpect 1 Cam:VehicleCamera.mode == 2\n");
  EXPECT_TRUE(r.passed) << r.message;
}

// A press goes to the very button the target names, even when another of the same name (say,
// on another player's copy of the template) would take it.
TEST(ScenarioRun, PressReachesTheNamedButtonNotAnotherOfTheSameName) {
  // After the rename two buttons are called butt4, and only the path tells them apart. The press
  // on the hidden one must reach neither; a mode still at 0 shows that the visible one did not
  // take it instead.
  RunResult r = run(
      "set 1 HiddenButton.name butt4\npress 1 /HiddenHud/butt4\nframes 1\n"
      "expect 1 reached /HiddenHud/butt4 0\nexpect 1 reached /Hud/butt4 0\nexpect 1 Cam:VehicleCamera.mode == 0\n"
      "press 1 /Hud/butt4\nframes 1\nexpect 1 reached /Hud/butt4 1\nexpect 1 Cam:VehicleCamera.mode == 1\n");
  EXPECT_TRUE(r.passed) << r.message;
}

TEST(ScenarioRun, SetWritesFieldsReferencesAndFlags) {
  // A reference compares with an object's name, its path, or "none" when it is empty. Client 2's
  // camera keeps its empty target, since set changes one client's world only.
  RunResult r = run(
      "set 1 Cam:VehicleCamera.target Crate\nexpect 1 Cam:VehicleCamera.target == Crate\n"
      "expect 1 Cam:VehicleCamera.target == /Crate\nexpect 2 Cam:VehicleCamera.target == none\n"
      "set 1 Cam:VehicleCamera.distance 7.5\nexpect 1 Cam:VehicleCamera.distance ~= 7.5\n"
      "expect 1 Cam:VehicleCamera.distance > 7\n"
      "set 1 Cam:VehicleCamera.enabled false\nexpect 1 Cam:VehicleCamera.enabled == false\n"
      "set 1 Cam:VehicleCamera.target none\nexpect 1 Cam:VehicleCamera.target == none\n");
  EXPECT_TRUE(r.passed) << r.message;
}

// Object properties as test hooks, on the client that sets them only.
TEST(ScenarioRun, SetWritesTagNameAndActiveFlag) {
  // Crate and Box are still found by name and tag while inactive, otherwise the active flag could
  // not be read as false or set back to true. After the rename the old name finds nothing.
  RunResult r = run(
      "set 1 Crate.tag Gift\nexpect 1 #Gift.name == Crate\nexpect 2 Crate.tag == Crate\n"
      "set 1 Crate.active false\nexpect 1 Crate.active == false\nexpect 2 Crate.active == true\n"
      "set 1 Crate.name Box\nexpect 1 Box.tag == Gift\nexpect 1 Crate.exists == false\n"
      "set 1 Box.active true\nexpect 1 #Gift.active == true\n");
  EXPECT_TRUE(r.passed) << r.message;
}

// Every player object is built from one template, so same-named objects below two players are
// told apart by a player target as the value.
TEST(ScenarioRun, PlayerSubPathsResolveAndCompareByIdentity) {
  // A bare name as the value matches any object called Head, but a player target must be the very
  // same object. That is why client 1's own Head equals "Head" yet differs from the Head of player
  // 2.
  RunResult r = run(
      "expect 1 @player/Head/rayGame.parent == @player/Head\n"
      "expect 2 @player1/Head/rayGame.parent == @player1/Head\n"
      "expect 2 @player1/Head/rayGame.parent == Head\n"
      "expect 1 @player/Head/rayGame.parent != @player2/Head\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run("expect 1 @player/Head/rayGame.parent == @player2/Head\n");
  // The path found reads the same for every player, as all are clones of one template; the
  // comparison fails on identity, not on text.
  expect_failure(r, 5, {"expected @player/Head/rayGame.parent == \"@player2/Head\", found \"/Character0(Clone)/Head\""});
  r = run("expect 1 @player2/Nope.active == true\n");
  expect_failure(r, 5, {"client 1: the player object of client 2 has no \"Nope\""});
  r = run("expect 1 Crate.parent == @player/Nope\n");
  // A player path that leads nowhere is an error on the value side as well, not just a failed
  // comparison.
  expect_failure(r, 5, {"the player object of client 1 has no \"Nope\""});
}

// A forged call goes on the wire from the client without running there; the relay stamps the
// true sender and the receiving client applies its own rules.
TEST(ScenarioRun, ForgedCallsArriveAndAreCounted) {
  std::vector<std::string> trace;
  // Client 2 sends Hello twice, with the number 5 and with the text "5", and only client 1
  // receives them. With no receiver on the Crate, client 1 logs that and the script still passes.
  // Client 2's own count stays 0, also after client 1 forges a call on player 2's object.
  RunResult r = run(
      "forge 2 Crate Hello 5\nforge 2 Crate Hello \"5\"\nframes 1\n"
      "expect 2 sent Hello 2\nexpect 1 received Hello 2\nexpect 2 received Hello 0\nexpect 1 sent Hello 0\n"
      "expect 1 log contains \"no receiver for call \\\"Hello\\\" on /Crate\"\nexpect 2 log lacks \"no receiver\"\n"
      "forge 1 @player2 Hello\nframes 1\nexpect 2 received Hello 0\n",
      true, &trace);
  EXPECT_TRUE(r.passed) << r.message;
  // The trace prints a number bare and a text in quotes, so these two flags prove that the
  // argument kept its type on the way.
  bool int_arg = false, string_arg = false;
  for (const auto& l : trace) {
    int_arg = int_arg || l.find("client 1: received \"Hello\" on view 7 (5) from actor 2") != std::string::npos;
    string_arg = string_arg || l.find("client 1: received \"Hello\" on view 7 (\"5\")") != std::string::npos;
  }
  EXPECT_TRUE(int_arg);
  EXPECT_TRUE(string_arg);
}

// Rotations read in degrees; local poses are relative to the parent.
TEST(ScenarioRun, RotationsAndLocalPoses) {
  // The rayGame object has no rotation relative to Head, while Head itself sits away from its
  // player's origin, so a world pose read by mistake would show up in the second case.
  RunResult r = run(
      "set 1 Crate:BoxCollider.enabled true\nexpect 1 Crate.rotation ~= 0,0,0\nexpect 1 Crate.local_position ~= 0,0.5,6\n"
      "expect 1 @player/Head/rayGame.local_rotation ~= 0,0,0\nexpect 1 @player/Head.local_position != 0,0,0\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run("expect 1 Crate.rotation ~= 0,90,0\n");
  // The two fragments leave out the first angle, so it does not matter whether it prints as 0.00
  // or -0.00.
  expect_failure(r, 5, {"expected Crate.rotation ~= euler(", "90.00, 0.00), found euler("});
}

// A list field reads by element or by length; anything else about a list is an error.
TEST(ScenarioRun, ListFieldsReadByElementAndCount) {
  RunResult r = run("expect 1 Crate:NetworkView.observed.count == 0\nexpect 2 :NetworkView.observed.count == 0\n");
  EXPECT_TRUE(r.passed) << r.message;
  struct Case {
    const char* line;
    const char* message;
  };
  // The observed list is empty, so index 0 is already out of range, for set as well as for expect.
  // A list cannot be compared as a whole, and a plain field has no count.
  const Case cases[] = {
      {"expect 1 Crate:NetworkView.observed[0] == Crate", "NetworkView.observed[0]: the list has 0 elements"},
      {"expect 1 Crate:NetworkView.observed == none", "is a list: compare one element (observed[i]) or its length"},
      {"expect 1 Crate:NetworkView.view_id.count == 1", "NetworkView.view_id is not a list"},
      {"set 1 Crate:NetworkView.observed[0] Crate", "NetworkView.observed[0]: the list has 0 elements"},
  };
  for (const auto& c : cases) expect_failure(run(std::string(c.line) + "\n"), 5, {c.message});
}

// A remembered value stands in for a VALUE later, on any client; `set` takes it too.
TEST(ScenarioRun, RememberedValuesCompareAndSet) {
  // The mode is remembered as 0 on client 1 before it is set to 2, so $mode differs there and
  // still matches on client 2. The start position is remembered on one client and compared on the
  // other. Naming client 2's Cam with $name turns it into a second Crate, so Cam no longer exists
  // there.
  RunResult r = run(
      "remember 1 mode Cam:VehicleCamera.mode\nremember 2 start @player1.position\nset 1 :VehicleCamera.mode 2\n"
      "expect 1 Cam:VehicleCamera.mode != $mode\nexpect 2 Cam:VehicleCamera.mode == $mode\n"
      "set 1 :VehicleCamera.mode $mode\nexpect 1 Cam:VehicleCamera.mode == $mode\nframes 10\n"
      "expect 1 @player.position ~= $start\nremember 1 name Crate.name\nset 2 Cam.name $name\nexpect 2 Crate.exists == true\n"
      "expect 2 Cam.exists == false\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.checks, 6);
  r = run("remember 1 mode Cam:VehicleCamera.mode\nset 1 Cam:VehicleCamera.mode 1\nexpect 1 Cam:VehicleCamera.mode == $mode\n");
  expect_failure(r, 7, {"expected Cam:VehicleCamera.mode == 0, found 1"});
}

// A late client is out of the room until it joins: it then shows the level and its player,
// and everyone sees everyone. One that leaves and joins again starts on a fresh world.
TEST(ScenarioRun, LateJoinAndRejoinOnAFreshWorld) {
  // The tag Marked is set only in client 2's world. After leaving and joining again it reads
  // Crate, which proves that the world was built anew and not kept from before.
  RunResult r = run(
      "late 2\nframes 5\nexpect 1 @player2.exists == false\njoin 2\nexpect 2 Crate.exists == true\n"
      "expect 1 @player2.exists == true\nexpect 2 @player1.exists == true\nexpect 2 @player.exists == true\n"
      "set 2 Crate.tag Marked\nleave 2\nframes 5\nexpect 1 @player2.exists == false\njoin 2\n"
      "expect 2 Crate.tag == Crate\nexpect 1 @player2.exists == true\nexpect 2 @player1.exists == true\n");
  EXPECT_TRUE(r.passed) << r.message;
  // A name that was never remembered is an error of its own and does not compare as an empty
  // value.
  r = run("leave 2\nframes 2\njoin 2\nexpect 2 @player.position ~= $nowhere\n");
  EXPECT_NE(r.message.find("no value is remembered"), std::string::npos) << r.message;
}

TEST(ScenarioRun, OfflineHasNoWire) {
  RunResult r = run("expect 1 @player.exists == true\nforge 1 Crate Hello\n", false);
  expect_failure(r, 6, {"client 1 is not in an online room"});
}

TEST(ScenarioRun, AimPlacesTheRayOnTheTargetAndOthersSeeTheMove) {
  // aim moves the player itself, so its position must have changed. An aim whose ray cannot meet
  // the target first is an error, so passing also shows that both clients found a way to see the
  // Crate.
  RunResult r = run("aim 1 Crate\nframes 30\ntolerance 0.2\nexpect 1 @player.position != -2,0,0\n"
                    "aim 2 Crate 2\nframes 30\n");
  EXPECT_TRUE(r.passed) << r.message;
}

// Fingers on widgets and world objects: a tap holds one frame and clicks; a world object is
// touched where the main camera shows its collider's centre, and one behind it is an error.
TEST(ScenarioRun, TouchesAndTapsReachWidgetsAndWorldObjects) {
  std::vector<std::string> trace;
  // Finger 3 goes down and up at a point on the screen and the mode becomes 1, so the release made
  // a click. The tap on butt4 then makes it 2. The remaining lines only have to be accepted for a
  // world object.
  RunResult r = run(
      "touch 1 3 down 1640,380\nframes 1\ntouch 1 3 up\nframes 1\nexpect 1 Cam:VehicleCamera.mode == 1\n"
      "tap 1 butt4\nframes 2\nexpect 1 Cam:VehicleCamera.mode == 2\n"
      "pointer-move 1 100,100\ntap 1 Crate\npointer-down 1 Crate\nframes 1\npointer-up 1 Crate\nframes 1\n",
      false, &trace);
  EXPECT_TRUE(r.passed) << r.message;
  bool crate_at_centre = false;  // straight ahead of the camera, a little below its height
  for (const auto& l : trace) crate_at_centre = crate_at_centre || l.find("/Crate is at (960.0, ") != std::string::npos;
  EXPECT_TRUE(crate_at_centre);
  // Three reasons why a target cannot be touched: it is behind the camera, it is outside the
  // picture once Eye has moved to x = 12, or it is neither a widget nor an object with a collider.
  r = run("tap 1 Gold\n", false);
  expect_failure(r, 5, {"/Gold is behind client 1's camera", "tap 1 Gold"});
  r = run("set 1 Eye.position 12,1,-4\ntap 1 Crate\n", false);
  expect_failure(r, 6, {"/Crate is off client 1's screen"});
  r = run("tap 1 Spawns\n", false);
  expect_failure(r, 5, {"neither a widget nor an object with a collider"});
}

// An object placed ahead of the camera sits at the screen's centre, its box's near face at the
// distance along the centre tap ray; an object without a box cannot be placed.
TEST(ScenarioRun, PlaceAheadPutsTheBoxOnTheCentreTapRay) {
  std::vector<std::string> trace;
  // The tap that follows computes the Crate's screen position independently, so its trace at
  // (960.0, 540.0) confirms that the placing put it in the centre.
  RunResult r = run("place-ahead 1 Crate 2.5\ntap 1 Crate\nframes 1\n", false, &trace);
  EXPECT_TRUE(r.passed) << r.message;
  bool placed = false, centred = false;
  for (const auto& l : trace) {
    placed = placed || l.find("/Crate placed 2.50 along client 1's centre tap ray") != std::string::npos;
    centred = centred || l.find("/Crate is at (960.0, 540.0)") != std::string::npos;
  }
  EXPECT_TRUE(placed);
  EXPECT_TRUE(centred);
  expect_failure(run("place-ahead 1 Spawns 2\n", false), 5, {"has no box collider to place"});
  r = run("place-ahead 1 Crate -1\n", false);  // refused before anything runs
  EXPECT_FALSE(r.passed);
  // rfind from position 0 tests for a prefix: the negative distance must be refused by the parser,
  // before any world exists.
  EXPECT_EQ(r.message.rfind("parse: ", 0), 0u) << r.message;
}

TEST(ScenarioRun, SetPoseCallComponentPresenceAndCounts) {
  // Client 2 keeps the Crate at 0,0.5,6, since a set does not travel over the network. Moving the
  // player must leave it with zero velocity, or physics would carry it on. Asking whether a
  // component exists gives false for a missing component and even for a missing object. Unlike a
  // lookup by name, count leaves out inactive objects, so it falls from 1 to 0.
  RunResult r = run(
      "set 1 Crate.position 1,2,3\nexpect 1 Crate.position ~= 1,2,3\nexpect 2 Crate.position ~= 0,0.5,6\n"
      "set 1 @player.rotation 0,90,0\nexpect 1 @player.rotation ~= 0,90,0\n"
      "set 1 @player.position 5,0,5\nframes 1\ntolerance 0.05\nexpect 1 @player.position ~= 5,0,5\n"
      "expect 1 @player:RigidBody.velocity ~= 0,0,0\n"
      "call 1 Cam:VehicleCamera.next_mode\nexpect 1 Cam:VehicleCamera.mode == 1\n"
      "expect 1 Crate:NetworkView.exists == true\nexpect 1 Crate:RigidBody.exists == false\n"
      "expect 1 Nothing:RigidBody.exists == false\n"
      "expect 1 count #Player == 2\nexpect 1 count Crate == 1\nset 1 Crate.active false\nexpect 1 count Crate == 0\n"
      "expect 2 count Crate > 0\n");
  EXPECT_TRUE(r.passed) << r.message;
  // An undeclared method and an argument of the wrong type are separate errors. An unregistered
  // component type is an error even in an exists check, so a misspelt type cannot pass as absent.
  r = run("call 1 Cam:VehicleCamera.launch\n");
  expect_failure(r, 5, {"VehicleCamera declares no method \"launch\""});
  r = run("call 1 Cam:VehicleCamera.next_mode \"fast\"\n");
  expect_failure(r, 5, {"does not take fast"});
  r = run("expect 1 Crate:Unicorn.exists == true\n");
  expect_failure(r, 5, {"no component type \"Unicorn\""});
}

TEST(ScenarioRun, AnimatorParametersAndPlayedSounds) {
  // A count may stand alone, meaning equality, or follow an operator, and a position can narrow
  // which plays are counted. Nothing has played here, so both forms give 0.
  RunResult r = run("expect 1 sound creak 0\nexpect 1 sound creak at 0,0,0 == 0\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run("expect 1 sound creak > 0\n");
  expect_failure(r, 5, {"plays of \"creak\""});
  r = run("expect 1 Crate.anim.isFun == true\n");
  expect_failure(r, 5, {"/Crate has no Animator"});
}

// The garage's commands on the Garage scene of the game itself.
RunResult run_garage(const std::string& body) {
  ParseResult p = parse_script("offline\nscene Garage\ncharacter none\nscreen 1280 720\ndt 0.02\nframes 1\n"
                               "set 1 :CarConstructorCore.Car /Cars/Sedan\nset 1 /Cars/Sedan.active true\n"
                               "call 1 \"Main Camera:CarConstructorCore.ConstructionModeInitialize\"\nframes 60\n" + body,
                               "t.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  return run_script(*p.script, kScripts, RunSettings{});
}

TEST(ScenarioRun, GarageCommandsPointAtPartsClickGuiPixelsScrollAndReadMaterialsPlaysAndTheCursor) {
  // Hovering comes first and shows the hit part, the cursor and the raised emission; the click
  // then takes the Hood off and plays the sound. One frame passes after each pointer move, so the
  // game can react before the check reads the result. Names with spaces need quotes around the
  // whole target.
  RunResult r = run_garage(
      "expect 1 cursor == system\nhover-part 1 Hood\nframes 1\nexpect 1 :CarConstructorCore.objectHit == Hood\n"
      "expect 1 cursor == Cursors/Mount\nexpect 1 Hood.material[0].emission == 0.5,0.5,0.5,1\n"
      "expect 1 Hood.material[0].texture == \"\"\nexpect 1 \"Wheel FL.material[0].name\" == \"RimPaint (Instance)\"\n"
      "expect 1 played \"Unmount Sound\" == 0\nclick-part 1 Hood\nframes 2\nexpect 1 Hood.active == false\n"
      "expect 1 played \"Unmount Sound\" > 0\nscroll 1 3\nframes 1\nexpect 1 :CamControl.DistanceCam == 3\n"
      "gui-pointer 1 640 700\nframes 1\nexpect 1 :CarConstructorCore.objectHit == \"Garage Floor\"\n"
      "gui-click 1 640 700\nexpect 1 :CarConstructorCore.objectHit == \"Garage Floor\"\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run_garage("click-part 1 Cars\n");
  expect_failure(r, 11, {"has no collider to point at"});
  r = run_garage("set 1 :CarConstructorCore.ClickAction 0\nclick-part 1 \"Sedan Body\"\n");
  expect_failure(r, 12, {"no point on client 1's screen sees /Cars/Sedan/Body/Sedan Body first", "meets"});
  // The Hood has one material, so index 3 is out of range, while the Sedan object itself has no
  // Renderer; the two cases are reported differently.
  r = run_garage("expect 1 Hood.material[3].color == 1,1,1\n");
  expect_failure(r, 11, {"has 1 materials, no [3]"});
  r = run_garage("expect 1 Sedan.material[0].color == 1,1,1\n");
  expect_failure(r, 11, {"has no Renderer"});
}

// The menus header has four lines and creates no player, as these scenes consist of interface
// only.
RunResult run_menus(const std::string& body) {
  ParseResult p = parse_script("offline\nproject fixtures/menus\nscene Panel\ncharacter none\n" + body, "t.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  return run_script(*p.script, kScripts, {});
}

TEST(ScenarioRun, MenuChecksReadTheQuitRequestStatesSoundsLinksAndQuality) {
  // The checks before the first call record the idle state, and each call is followed by what it
  // changed: the music stops, two animators change state, a click sound plays, a link is opened
  // and quitting is requested. The star counts links of any address, and oneshots takes an
  // optional clip name before the count.
  RunResult r = run_menus(
      "frames 2\nexpect 1 quit == false\nexpect 1 playing Music == true\nexpect 1 state Title == \"\"\n"
      "expect 1 quality.vsync == 0\nexpect 1 quality.frame_rate == 60\nexpect 1 quality.level == 2\n"
      "expect 1 quality.shadows == all\nexpect 1 opened * 0\ncall 1 Title:MenuLoader.OnClickStart\n"
      "expect 1 playing Music != true\nexpect 1 state Title == zatuhanie\nexpect 1 state Logo == alphaa\n"
      "expect 1 oneshots Title 1\nexpect 1 oneshots Title click == 1\nexpect 1 oneshots Title other 0\n"
      "expect 1 oneshots Music 0\ncall 1 News:launcher2.OpenTelegram\nexpect 1 opened https://news.example/channel 1\n"
      "expect 1 opened * > 0\ncall 1 Title:MenuLoader.OnClickExit\nexpect 1 quit == true\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.checks, 18);
  struct Case {
    const char* line;
    const char* message;
  };
  for (const Case& c : {Case{"expect 1 state Music == x", "/Music has no Animator"},
                        Case{"expect 1 playing Logo == true", "/Logo has no SoundSource"},
                        Case{"expect 1 playing Music == false", "expected /Music playing == false, found true"},
                        Case{"expect 1 quit == true", "expected quit requested == true, found false"},
                        Case{"expect 1 opened * > 0", "expected links opened > 0, found 0"},
                        Case{"expect 1 quality.vsync == 1", "expected quality.vsync == 1, found 0"}}) {
    r = run_menus(std::string("frames 2\n") + c.line + "\n");
    expect_failure(r, 6, {c.message});
  }
  // These lines break the grammar, so the message comes from the parser and is searched without a
  // line number.
  for (const Case& c : {Case{"expect 1 quit maybe", "expected: expect C quit ==|!= true|false"},
                        Case{"expect 1 quit < true", "expected == or !="},
                        Case{"expect 1 quality.fps == 60", "quality.level, quality.vsync, quality.frame_rate or quality.shadows"},
                        Case{"expect 1 oneshots Title a b c d", "expected: expect C oneshots TARGET [CLIP] [OP] COUNT"},
                        Case{"expect 1 opened * many", "expected a whole number"},
                        Case{"expect 1 playing Music == maybe", "expected true or false"}}) {
    r = run_menus(std::string(c.line) + "\n");
    EXPECT_FALSE(r.passed) << c.line;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.line << ": " << r.message;
  }
}

TEST(ScenarioRun, DragReachesPointerHandlersOnly) {
  // A drag is spread over separate lines for its start, its movement and its end. The script makes
  // no checks, so passing means that MoveStick accepted all three, while the Crate has nothing to
  // receive them.
  RunResult r = run("drag 1 MoveStick begin\ndrag 1 MoveStick by -40\ndrag 1 MoveStick end\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run("drag 1 Crate begin\n");
  expect_failure(r, 5, {"takes no drags"});
}

TEST(ScenarioRun, SaveFileChecks) {
  // Each client has a save file of its own: after client 1 saves, client 2 must still find none.
  // Deleting brings client 1 back to the starting state.
  RunResult r = run("expect 1 save absent\ncall 1 SaveHolder:AutoSave.auto_save\nexpect 1 save exists\n"
                    "expect 2 save absent\ncall 1 SaveHolder:AutoSave.delete_save\nexpect 1 save absent\n");
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.checks, 4);
  r = run("expect 1 save exists\n");
  expect_failure(r, 5, {"client 1: expected the save file yard.save.json to exist, found it absent"});
  r = run("expect 1 save maybe\n");
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("expected: expect C save exists|absent"), std::string::npos) << r.message;
}

TEST(ScenarioRun, SetupErrorsNameTheirCause) {
  // A project path is looked up only at set-up, so the script parses. The failure then belongs to
  // no line, and the message has "set-up" where a line number would stand.
  ParseResult p = parse_script("offline\nproject fixtures/none\nframes 1\n", "t.scn");
  ASSERT_TRUE(p.script);
  RunResult r = run_script(*p.script, kScripts, {});
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("t.scn: set-up: project"), std::string::npos) << r.message;

  // The same fixture starts without trouble, so the errors below come from the one line changed in
  // each: the character template or the scene.
  r = run("frames 1\n", true);
  EXPECT_TRUE(r.passed) << r.message;
  p = parse_script("offline\nproject fixtures/yard\nscene Yard\ncharacter NetTemplates/Nobody\nframes 1\n", "t.scn");
  r = run_script(*p.script, kScripts, {});
  EXPECT_NE(r.message.find("no character template \"NetTemplates/Nobody\""), std::string::npos) << r.message;
  p = parse_script("offline\nproject fixtures/yard\nscene Moon\nframes 1\n", "t.scn");
  r = run_script(*p.script, kScripts, {});
  EXPECT_NE(r.message.find("no scene \"Moon\""), std::string::npos) << r.message;
}

TEST(ScenarioSession, PreferencesAreInPlaceBeforeTheSceneLoads) {
  // The session is built here without run_script, so the test registers the component types itself
  // before the scene needs them.
  register_scenario_types();
  SessionConfig cfg;
  cfg.clients = 2;
  cfg.offline = false;
  cfg.project = kScripts / "fixtures" / "yard";
  cfg.scene = "Yard";
  // Each entry holds the client, the type, the key and the value as text. Language is meant for
  // client 2 only, so client 1 must not even have the key.
  cfg.prefs = {{2, "string", "Language", "en"}, {1, "float", "Sens", "2.5"}, {1, "int", "QualityS", "2"}};
  Session s(cfg, {});
  std::string error;
  ASSERT_TRUE(s.start(error)) << error;
  EXPECT_EQ(s.world(2).get<Preferences>().get_string("Language"), "en");
  EXPECT_FALSE(s.world(1).get<Preferences>().has_key("Language"));
  EXPECT_FLOAT_EQ(s.world(1).get<Preferences>().get_float("Sens"), 2.5f);
  EXPECT_EQ(s.world(1).get<Preferences>().get_int("QualityS"), 2);
  // Without spawn lines the players stand apart, each owning its own.
  ASSERT_NE(s.player(1, 1), nullptr);
  ASSERT_NE(s.player(1, 2), nullptr);
  EXPECT_NE(s.player(1, 1), s.player(1, 2));
  EXPECT_GT(distance(s.player(1, 1)->position(), s.player(1, 2)->position()), 1.0f);
}

// Every preference value the script grammar takes is stored as it reads, however small.
TEST(ScenarioSession, PreferenceValuesAreStoredAsTheScriptReadsThem) {
  // 1e-40 is below the smallest normal float, about 1.2e-38, but can still be held as a subnormal,
  // so it must not be refused as an underflow. "+2" checks that a leading plus sign is accepted.
  RunResult r = run("pref 1 float Sens 1e-40\npref 2 int Quality +2\nframes 1\n");
  EXPECT_TRUE(r.passed) << r.message;
  register_scenario_types();
  SessionConfig cfg;
  cfg.project = kScripts / "fixtures" / "yard";
  cfg.scene = "Yard";
  cfg.prefs = {{1, "float", "Sens", "1e-40"}, {1, "int", "Quality", "+2"}};
  Session s(cfg, {});
  std::string error;
  ASSERT_TRUE(s.start(error)) << error;
  // The comparison allows four float steps, and 1e-40 is tens of thousands of steps from zero, so
  // a value flushed to 0 would fail here.
  EXPECT_FLOAT_EQ(s.world(1).get<Preferences>().get_float("Sens"), 1e-40f);
  EXPECT_EQ(s.world(1).get<Preferences>().get_int("Quality"), 2);
}

// `load` reloads the scene on one client (its objects as scene data made them); a `pref` line
// after the first action stores at once, before the next line reads it.
TEST(ScenarioRun, LoadReloadsTheSceneAndLatePrefsStoreAtOnce) {
  // Moving the Crate first makes the reload visible, as only a rebuilt scene puts it back at
  // $HOME. The second load names the scene by its index, 0. The preference is absent until the
  // pref line runs and can be read on the very next line.
  RunResult r = run("remember 1 HOME Crate.position\nset 1 Crate.position 40,3,40\nexpect 1 Crate.position != $HOME\n"
                    "load 1 Yard\nexpect 1 Crate.position ~= $HOME\nload 1 0\nexpect 1 scene == Yard\n"
                    "expect 1 pref Sens absent\npref 1 float Sens 0.25\nexpect 1 pref Sens == 0.25\n",
                    false);
  EXPECT_TRUE(r.passed) << r.message;
  EXPECT_EQ(r.checks, 5);
  r = run("frames 1\nload 1 Moon\n", false);
  expect_failure(r, 6, {"no scene \"Moon\" in the build list"});
  r = run("frames 1\nload 1 99999999999\n", false);
  EXPECT_NE(r.message.find("expected a whole number from 0 to 9999"), std::string::npos) << r.message;
  r = run("frames 1\npref 1 int Quality x\n", false);
  EXPECT_FALSE(r.passed);
}

TEST(ScenarioRun, FileThatCannotBeReadOrParsed) {
  // run_file reports an unreadable path as a failed result with a message, so a caller handles it
  // like any other failed script.
  RunResult r = run_file(kScripts / "no-such-file.scn", {});
  EXPECT_FALSE(r.passed);
  EXPECT_NE(r.message.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace wy::scenario
