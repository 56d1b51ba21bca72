/*
 * Pins down the scenario script language in three layers: tokenize splits a line into words,
 * parse_script turns a whole script into commands or a list of errors, and parse_subject takes
 * apart expressions such as TARGET.property. The input is plain text throughout; no scene is
 * loaded and no command is carried out. Most cases sit in tables, with the input streamed into the
 * failure message so that a broken row can be found. Error texts are mostly matched by a fragment,
 * which leaves room to reword the rest.
 */
#include <gtest/gtest.h>

#include "app/scenario/script.h"
#include "app/scenario/targets.h"

namespace wy::scenario {
namespace {

// Turns tokens into plain strings that compare easily, with single quotes around those that were
// quoted in the script; otherwise "5" and 5 would look alike. It uses EXPECT_TRUE because the
// ASSERT macros need a function that returns void.
std::vector<std::string> words(const std::string& line) {
  std::vector<Token> t;
  std::string e;
  EXPECT_TRUE(tokenize(line, t, e)) << line << ": " << e;
  std::vector<std::string> out;
  for (auto& x : t) out.push_back(x.quoted ? "'" + x.text + "'" : x.text);
  return out;
}

TEST(ScenarioTokenize, QuotesCommentsAndTags) {
  using V = std::vector<std::string>;
  EXPECT_EQ(words("press 1 butt4"), (V{"press", "1", "butt4"}));
  EXPECT_EQ(words("  frames 5   # settle"), (V{"frames", "5"}));
  // A line holding just a comment is not an error: tokenize succeeds and yields no tokens.
  EXPECT_EQ(words("# a comment line"), V{});
  EXPECT_EQ(words("#tag at line start is a comment"), V{});
  // The meaning of # depends on its place. At the start of a line it opens a comment even when a
  // word follows directly; later in the line, "# settle" is a comment but "#butt4" is a tag and
  // stays a token.
  EXPECT_EQ(words("press 1 #butt4"), (V{"press", "1", "#butt4"}));
  // Inside quotes a # is ordinary text, even with a space after it.
  EXPECT_EQ(words("expect 1 log contains \"no receiver # here\""), (V{"expect", "1", "log", "contains", "'no receiver # here'"}));
  EXPECT_EQ(words(R"(x "say \"hi\" \\ ok")"), (V{"x", R"('say "hi" \ ok')"}));
  // Text directly after the closing quote joins the same token, so a name with a space can still
  // carry a property. The whole token then counts as quoted.
  EXPECT_EQ(words("expect 1 \"player1 2\".active == true"), (V{"expect", "1", "'player1 2.active'", "==", "true"}));
  EXPECT_EQ(words("forge 1 Crate Hi \"5\""), (V{"forge", "1", "Crate", "Hi", "'5'"}));

  std::vector<Token> t;
  std::string e;
  EXPECT_FALSE(tokenize("expect 1 log contains \"open", t, e));
  EXPECT_EQ(e, "unclosed quote");
}

TEST(ScenarioParse, ValidScriptKeepsPhasesClientsAndLines) {
  auto r = parse_script(
      "# two clients\nroom 2\nseed 7\npref 2 string Language en\n\nframes 3\npress 2 #butt4\n"
      "expect 1 butt4.active == true\nexpect 2 sent Hello > 0\n",
      "t.scn");
  ASSERT_TRUE(r.script) << (r.errors.empty() ? "" : r.errors[0].message);
  const auto& c = r.script->commands;
  // Nine lines give seven commands, since the comment and the blank line produce none.
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[0].verb, "room");
  EXPECT_EQ(c[2].phase, Phase::setup);
  EXPECT_EQ(c[2].client, 2);
  EXPECT_EQ(c[3].line, 6);
  EXPECT_EQ(c[4].client, 2);
  // The tag keeps its # at this stage; parse_subject is what removes the marker and records the
  // kind of target.
  EXPECT_EQ(c[4].args[0].text, "#butt4");
  EXPECT_EQ(c[5].phase, Phase::check);
  // The verb and the client number are taken out of the arguments, which leaves sent, Hello, > and
  // 0.
  EXPECT_EQ(c[6].args.size(), 4u);
}

// Every wrong line is reported with its number, before anything runs.
TEST(ScenarioParse, ErrorsNameTheLine) {
  struct Case {
    const char* body;  // after "room 2\n" (line 1)
    const char* message;
  };
  // Most bodies are a single wrong line. Where there are more, the extra line usually provides the
  // state that makes the other one wrong: "frames 2" is the first action, so the "seed 3" after it
  // comes too late for set-up. Order matters for remembered values as well: using $start one line
  // before the remember command fails, although the name is defined later in the script. Likewise,
  // a client marked late may not be used until its join has been read.
  const Case cases[] = {
      {"jump 1", "unknown command \"jump\""},
      {"press 3 butt4", "client 3 does not exist: the script has 2"},
      {"press x butt4", "expected a client number"},
      {"press 1", "expected: press C TARGET"},
      {"frames 2\nseed 3", "set-up command \"seed\" after the first action"},
      {"room 3", "already set up"},
      {"expect 1 butt4.active = true", "expected an operator"},
      {"expect 1 butt4.colour == red", "unknown property \".colour\""},
      {"expect 1 butt4 == true", "expected TARGET.property"},
      {"expect 1 log has \"x\"", "expect C log contains|lacks"},
      {"expect 1 sent Hello many", "expected a whole number"},
      {"expect 1 reached # 1", "expected: expect C reached TARGET"},
      {"key 1 hyper down", "unknown key \"hyper\""},
      {"key 1 w pressed", "expected down or up"},
      {"focus 1 yes", "expected true or false"},
      {"joystick 1 2 0", "expected a number from -1 to 1"},
      {"aim 1 Crate -1", "expected a number from"},
      {"set 1 Cam.mode 2", "expected TARGET:Component.field"},
      {"set 1 Cam:VehicleCamera. 2", "expected TARGET:Component.field"},
      {"set 1 Cam.parent Crate", "expected TARGET:Component.field, TARGET.tag, TARGET.name, TARGET.active, TARGET.position"},
      {"set 1 Crate.position 1,2", "\"1,2\""},
      {"set 1 Crate.rotation up", "\"up\""},
      {"set 1 Crate:BoxCollider.exists true", "whether a component exists is not set"},
      {"touch 1 x down 1,2", "expected a whole number from 0"},
      {"touch 1 3 press 1,2", "expected down, move or up"},
      {"touch 1 3 move", "expected: touch C FINGER move X,Y"},
      {"touch 1 3 down 1;2", "expected a screen point X,Y"},
      {"pointer-move 1 5", "expected a screen point X,Y"},
      {"tap 1", "expected: tap C TARGET"},
      {"call 1 Crate.Jump", "expected TARGET:Component.method"},
      {"call 1 Crate:Thing.Jump 1 2", "expected: call C TARGET:Component.method [ARG]"},
      {"expect 1 count @player == 1", "count takes a #tag or a name"},
      {"expect 1 count #Player = 1", "expected an operator"},
      {"expect 1 count #Player == few", "expected a whole number"},
      {"expect 1 count #Player", "expected: expect C count"},
      {"expect 1 Picture.anim.isFun = true", "expected an operator"},
      {"expect 1 sound creak at 1,2 1", "\"1,2\""},
      {"expect 1 sound creak often", "expected a whole number"},
      {"expect 1 sound", "expected: expect C sound CLIP"},
      {"set 1 Cam.active maybe", "expected true or false"},
      {"expect 1 Cam.parent == @ghost", "unknown target \"@ghost\""},
      {"press 1 @player2/", "names nothing below the player"},
      {"press 1 @ghost", "unknown target \"@ghost\""},
      {"press 1 /", "names nothing"},
      {"press 1 #", "expected: press C TARGET"},  // a lone # starts a comment
      {"pref 1 double Sens 1", "expected int, float or string"},
      {"pref 1 int Sens 1.5", "not a whole number"},
      {"frames -1", "expected a whole number from 0"},
      {"late 1", "client 1 creates the room and loads the level"},
      {"late 2\npress 2 butt4", "client 2 joins late and takes part in nothing before \"join 2\""},
      {"late 2\nexpect 2 Crate.exists == true", "client 2 joins late"},
      {"late 2\njoin 2\njoin 2", "client 2 is in the room already"},
      {"join 2", "client 2 is in the room already"},
      {"frames 1\nlate 2", "set-up command \"late\" after the first action"},
      {"expect 1 Crate.position == $start", "no value is remembered as \"$start\""},
      {"expect 1 Crate.position == $start\nremember 1 start Crate.position", "no value is remembered"},
      {"set 1 Crate:RigidBody.mass $m", "no value is remembered as \"$m\""},
      {"remember 1 $start Crate.position", "\"$start\" is not a name for a remembered value"},
      {"remember 1 start Crate.colour", "unknown property \".colour\""},
      {"remember 1 start", "expected: remember C NAME TARGET.property"},
      {"forge 1 Crate Hi --local", "unknown option \"--local\""},
      {"forge 1 Crate Hi --run-local 5", "unknown option \"--run-local\""},
      {"forge 1 Crate --run-local", "expected: forge C TARGET NAME [ARG] [--run-local]"},
      {"expect 1 Car:VehicleController.wheel_colliders[x] == a", "expected field[INDEX] with a whole number from 0"},
      {"expect 1 Car:VehicleController.wheel_colliders[-1] == a", "expected field[INDEX]"},
      {"expect 1 Car:VehicleController.wheel_colliders[1 == a", "expected field[INDEX]"},
      {"expect 1 :VehicleController.wheel_colliders..x == 1", "expected TARGET:Component.field, field[INDEX], field.member or field.count"},
      {"expect 1 :VehicleController.wheel_colliders[0]x == 1", "field.member or field.count"},
      {"set 1 :VehicleController.wheel_colliders.count 3", "the length of a list is not set"},
      {"frames 1\nscreen 1280 720", "set-up command \"screen\" after the first action"},
      {"screen 1280", "expected: screen W H"},
      {"screen 0 720", "expected a whole number from 16"},
      {"screen wide 720", "expected a whole number from 16"},
      {"gui-pointer 1 -5 20", "expected a number from 0"},
      {"gui-click 1 10,20", "expected: gui-click C X Y"},
      {"gui-click 1 ten 20", "expected a number from 0"},
      {"scroll 1 down", "expected a number from -1000 to 1000"},
      {"hover-part 1", "expected: hover-part C TARGET"},
      {"click-part 1 @ghost", "unknown target \"@ghost\""},
      {"expect 1 Door.material[x].color == 1,1,1", "expected TARGET.material[INDEX].name|color|emission|texture"},
      {"expect 1 Door.material[0].shine == 1", "expected TARGET.material[INDEX]"},
      {"expect 1 Door.material[0] == 1", "expected TARGET.material[INDEX]"},
      {"set 1 Door.material[0].color 1,1,1", "expected TARGET:Component.field, TARGET.tag"},
      {"expect 1 played", "expected: expect C played TARGET [OP] COUNT"},
      {"expect 1 played Spray often", "expected a whole number"},
      {"expect 1 played Spray = 1", "expected an operator"},
      {"expect 1 played @ghost 1", "unknown target \"@ghost\""},
      {"expect 1 cursor != system", "expected: expect C cursor == NAME|system"},
      {"expect 1 cursor ==", "expected: expect C cursor == NAME|system"},
      {"drag 1 List", "expected: drag C TARGET begin|end|by DX"},
      {"drag 1 List by", "expected: drag C TARGET begin|end|by DX"},
      {"drag 1 List begin 5", "expected: drag C TARGET begin|end|by DX"},
      {"drag 1 List by far", "expected a number from"},
      {"drag 1 @ghost begin", "unknown target \"@ghost\""},
      {"expect 1 animated Window", "expected: expect C animated TARGET STATE [OP] COUNT"},
      {"expect 1 animated Window In = 1", "expected an operator"},
      {"expect 1 animated Window In often", "expected a whole number"},
      {"expect 1 file shot.png", "expected: expect C file NAME exists|absent"},
      {"expect 1 file shot.png maybe", "expected: expect C file NAME exists|absent"},
      {"expect 1 mixer Mixer volume == loud", "expected a number"},
      {"expect 1 mixer Mixer volume", "expected: expect C mixer TARGET PARAMETER OP VALUE"},
  };
  for (const auto& c : cases) {
    // The fixed first line creates clients 1 and 2, which is why "press 3 butt4" is answered with
    // "the script has 2".
    auto r = parse_script(std::string("room 2\n") + c.body + "\n", "t.scn");
    ASSERT_FALSE(r.script) << c.body;
    // Must stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(r.errors.empty()) << c.body;
    // The last error is the one compared, which suits bodies whose earlier lines are valid
    // preparation.
    const auto& e = r.errors.back();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.body << " -> " << e.message;
    EXPECT_GE(e.line, 2) << c.body;
  }
}

TEST(ScenarioParse, FrameTimeIsFiniteAndWithinTheClocksCap) {
  for (const char* dt : {"dt nan", "dt inf", "dt 0.5"}) {
    auto r = parse_script(std::string("room 2\n") + dt + "\n", "t.scn");
    ASSERT_FALSE(r.script) << dt;
    EXPECT_NE(r.errors.back().message.find("expected a number from"), std::string::npos) << dt;
  }
  // 0.25 itself is accepted while 0.5 above is not, so the limit must not be tightened to exclude
  // 0.25.
  EXPECT_TRUE(parse_script("room 2\ndt 0.25\n", "t.scn").script);
}

TEST(ScenarioParse, LateJoinersRememberedValuesAndRunLocalForgeries) {
  // A valid script that walks through the life of clients: 3 is declared late and is used only
  // after its join, while 2 may join again because it left first. The value that client 1
  // remembers as tank is then used by clients 3 and 2, so remembered names are shared between
  // clients. The last line has "$tank" in quotes, which must parse too.
  auto r = parse_script(
      "room 3\nlate 3\nframes 1\nremember 1 tank :VehicleController.fuel\njoin 3\n"
      "expect 3 :VehicleController.fuel == $tank\nleave 2\njoin 2\nset 2 :VehicleController.fuel $tank\n"
      "forge 1 @player Hi 5 --run-local\nexpect 1 x.local_rotation ~= 0,180,0\nexpect 1 Crate.name == \"$tank\"\n",
      "t.scn");
  ASSERT_TRUE(r.script) << (r.errors.empty() ? "" : r.errors[0].message);
  const auto& c = r.script->commands;
  EXPECT_EQ(c[1].verb, "late");
  // Declaring a late client is set-up and has to come before the first action, whereas the join
  // itself comes between the actions.
  EXPECT_EQ(c[1].phase, Phase::setup);
  EXPECT_EQ(c[1].client, 3);
  EXPECT_EQ(c[4].verb, "join");
  EXPECT_EQ(c[3].phase, Phase::action);  // remembering checks nothing
  // The option stays in the argument list, after the optional value 5, rather than being moved to
  // a field of its own.
  EXPECT_EQ(c[9].args.back().text, "--run-local");
  // An offline session has no one to join late.
  r = parse_script("offline\nlate 1\n", "t.scn");
  ASSERT_FALSE(r.script);
  EXPECT_NE(r.errors[0].message.find("cannot join late"), std::string::npos);
}

TEST(ScenarioParse, RoomComesFirstAndIsRequired) {
  auto r = parse_script("press 1 butt4\n", "t.scn");
  ASSERT_FALSE(r.script);
  // Without a room the number of clients is unknown, so a command that names one cannot be checked
  // yet.
  EXPECT_NE(r.errors[0].message.find("before \"room N\" or \"offline\""), std::string::npos);
  r = parse_script("seed 3\n# nothing else\n", "t.scn");
  ASSERT_FALSE(r.script);
  // seed is accepted ahead of the room, so the error here is about the script as a whole: it ended
  // without "room N" or "offline".
  EXPECT_NE(r.errors[0].message.find("sets up no room"), std::string::npos);
  // Every bad line is listed, not only the first.
  r = parse_script("offline\njump\npress 2 x\nframes 1\n", "t.scn");
  // Parsing goes on after a bad line. "jump" is unknown and "press 2 x" names a client that an
  // offline session lacks, while the valid frames line adds no error.
  ASSERT_EQ(r.errors.size(), 2u);
  EXPECT_EQ(r.errors[0].line, 2);
  EXPECT_EQ(r.errors[1].line, 3);
}

TEST(ScenarioSubjects, TargetsPropertiesAndFields) {
  struct Case {
    const char* text;
    Target::Kind kind;
    // The key is stored without its marker: "#butt4" gives butt4. A path keeps its leading slash.
    // For a player, the key is the path below it, Head/rayGame for "@player2/Head/rayGame", and is
    // empty when the player itself is meant.
    const char* key;
    Subject::Prop prop;
    // Filled only when a component field is read. In ":VehicleCamera.mode" the one name serves as
    // both target key and component, whereas ":Joystick.active_in_hierarchy" asks for a built-in
    // property and leaves this empty. ":Canvas:Canvas.sortOrder" spells out both parts.
    const char* component;
    // Holds the bare field name, without [2] or .count. For P::anim it carries the name after
    // ".anim." instead, such as isOpen.
    const char* field;
  };
  using K = Target::Kind;
  using P = Subject::Prop;
  // The first character decides the kind: # for a tag, / for a path, : for a component, @ for a
  // player, and anything else is a name. Names may contain spaces, as in "player1 2.layer",
  // because quotes have been dealt with before the text gets here.
  const Case cases[] = {
      {"#butt4.active", K::tag, "butt4", P::active, "", ""},
      {"butt4.text", K::name, "butt4", P::text, "", ""},
      {"player1 2.layer", K::name, "player1 2", P::layer, "", ""},
      {"/PVCAR/Wheels/Wheel1.parent", K::path, "/PVCAR/Wheels/Wheel1", P::parent, "", ""},
      {":Joystick.active_in_hierarchy", K::component, "Joystick", P::active_in_hierarchy, "", ""},
      {"PVCAR:NetworkView.view_id", K::name, "PVCAR", P::field, "NetworkView", "view_id"},
      {":VehicleCamera.mode", K::component, "VehicleCamera", P::field, "VehicleCamera", "mode"},
      {":Canvas:Canvas.sortOrder", K::component, "Canvas", P::field, "Canvas", "sortOrder"},
      {"@player.position", K::player, "", P::position, "", ""},
      {"@player2:RigidBody.mass", K::player, "", P::field, "RigidBody", "mass"},
      {"@player2/Head/rayGame.parent", K::player, "Head/rayGame", P::parent, "", ""},
      {"@player/Head:Camera.fov", K::player, "Head", P::field, "Camera", "fov"},
      {"Crate.rotation", K::name, "Crate", P::rotation, "", ""},
      {"/a/b.local_rotation", K::path, "/a/b", P::local_rotation, "", ""},
      {"@player1/Head.local_position", K::player, "Head", P::local_position, "", ""},
      {"PVCAR:VehicleController.wheel_colliders[2]", K::name, "PVCAR", P::field, "VehicleController", "wheel_colliders"},
      {":VehicleController.wheel_colliders.count", K::component, "VehicleController", P::field, "VehicleController",
       "wheel_colliders"},
      {"DoorCarLF.anim.isOpen", K::name, "DoorCarLF", P::anim, "", "isOpen"},
      {"/PVCAR/Steering/SteeringAnimation.anim.turnAngle", K::path, "/PVCAR/Steering/SteeringAnimation", P::anim, "",
       "turnAngle"},
      {"@player2.owner", K::player, "", P::owner, "", ""},
  };
  for (const auto& c : cases) {
    // A new Subject for each row keeps values of one case from hiding a gap in the next.
    Subject s;
    std::string e;
    ASSERT_TRUE(parse_subject(c.text, s, e)) << c.text << ": " << e;
    EXPECT_EQ(s.target.kind, c.kind) << c.text;
    EXPECT_EQ(s.target.key, c.key) << c.text;
    EXPECT_EQ(s.prop, c.prop) << c.text;
    EXPECT_EQ(s.component, c.component) << c.text;
    EXPECT_EQ(s.field, c.field) << c.text;
  }
  Subject s;
  std::string e;
  ASSERT_TRUE(parse_subject("PVCAR:VehicleController.wheel_colliders[2]", s, e));
  EXPECT_EQ(s.index, 2);
  EXPECT_FALSE(s.count);
  ASSERT_TRUE(parse_subject(":VehicleController.wheel_colliders.count", s, e));
  // -1 means that no element was chosen. As s still held index 2 from the parse before, this also
  // checks that a new parse clears old values.
  EXPECT_EQ(s.index, -1);
  EXPECT_TRUE(s.count);
  // Members of records, after the field or one element of it; `.count` still ends a path.
  ASSERT_TRUE(parse_subject("Car:Keeper.Wheels[3].hit.point", s, e)) << e;
  EXPECT_EQ(s.field, "Wheels");
  EXPECT_EQ(s.index, 3);
  // The path splits into the field Wheels, its element 3, and the steps from there on, in the
  // order written.
  EXPECT_EQ(s.members, (std::vector<std::string>{"hit", "point"}));
  ASSERT_TRUE(parse_subject("Car:Keeper.Engine.Shafts.count", s, e)) << e;
  // The list being counted is Shafts inside Engine, so Shafts is the last member and count shows
  // up only as the flag.
  EXPECT_EQ(s.members, std::vector<std::string>{"Shafts"});
  EXPECT_TRUE(s.count);
  ASSERT_TRUE(parse_subject("@player2.tag", s, e));
  EXPECT_EQ(s.target.player, 2);
  // Players are numbered from 1, so 0 is refused.
  EXPECT_FALSE(parse_subject("@player0.tag", s, e));
  // A property needs a target in front of it.
  EXPECT_FALSE(parse_subject(".tag", s, e));
  EXPECT_FALSE(parse_subject("Door.anim.", s, e));
  // After ".anim." exactly one name is allowed. Unlike a component field, it can be neither empty
  // nor followed by members.
  EXPECT_FALSE(parse_subject("Door.anim.a.b", s, e));
}

}  // namespace
}  // namespace wy::scenario
