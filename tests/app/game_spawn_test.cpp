// Scripts on the game's own project: it spawns its players, so the runner's own placement lines
// are refused; `clients N` leaves the worlds to the lobby, with typing, ping and the scene and
// networking checks.
#include <gtest/gtest.h>

#include "app/scenario/runner.h"
#include "app/scenario/script.h"

namespace wy::scenario {
namespace {

// Runs scripts against the game's own project instead of a fixture. The tests compare two ways of
// starting clients: a room line, where the game places the players itself, and a clients line,
// where each client stays in its scene until the script works the lobby's buttons. The last test
// stops at parse_script, so it needs no project at all.
const std::filesystem::path kRoot = std::filesystem::path(WY_TEST_SOURCE_ROOT);

// Scripts here carry no project line, so default_project supplies the project root. A parse error
// comes back in the message under "parse: ".
RunResult run_game(const std::string& text) {
  ParseResult p = parse_script(text, "g.scn");
  if (!p.script) {
    RunResult r;
    r.message = "parse: " + p.errors.at(0).message;
    return r;
  }
  RunSettings s;
  s.default_project = kRoot;
  return run_script(*p.script, kRoot / "tests" / "scenarios", s);
}

TEST(GameSpawn, PlacementLinesAreRefusedWhereTheGameSpawnsAndNoneMeansNoPlayers) {
  for (const char* line : {"spawn SpawnPoint1\n", "character NetTemplates/Character0\n"}) {
    SCOPED_TRACE(line);
    RunResult r = run_game(std::string("room 2\n") + line + "frames 1\n");
    EXPECT_FALSE(r.passed);
    // Both refused lines must point the script author to the preference that chooses the skin.
    EXPECT_NE(r.message.find("pref C int chosenSkin1 N"), std::string::npos) << r.message;
  }
  // "character none" leaves both the players and the RoomManager out; without it, client 2 sees
  // one object for each of the two actors.
  RunResult r = run_game("room 2\ncharacter none\nframes 2\nexpect 1 count #Player == 0\nexpect 2 :RoomManager.exists == false\n");
  EXPECT_TRUE(r.passed) << r.message;
  r = run_game("room 2\nframes 2\nexpect 2 count \"ActorNumber 1\" == 1\nexpect 2 count \"ActorNumber 2\" == 1\nexpect 1 :RoomManager.exists == true\n");
  EXPECT_TRUE(r.passed) << r.message;
}

TEST(GameSpawn, ClientsStayInTheirSceneAndTheLobbyArrangesTheRoom) {
  // A scene compares by name or by index, Lobby being 1. The client is connected only after the
  // five frames, and the room id is remembered from its label because it is not known beforehand.
  // Typing appends: "1" and then "2 3" read as "12 3".
  RunResult r = run_game(
      "clients 2\nscene Lobby\npref 2 string username Bob\n"
      "expect 1 scene == Lobby\nexpect 1 scene == 1\nexpect 2 scene != World\n"
      "expect 1 net.in_room == false\nexpect 1 net.players == 0\nexpect 1 net.offline == false\n"
      "frames 5\nexpect 1 net.connected == true\nexpect 2 net.region == eu\nexpect 2 net.nickname == Bob\n"
      "press 1 Create\nframes 5\nremember 1 id RoomName.text\nexpect 1 net.room == $id\nexpect 1 net.master == true\n"
      "press 2 PlayWithFriends\nframes 2\ntype 2 RoomIdField 1\ntype 2 RoomIdField \"2 3\"\n"
      "expect 2 RoomIdField:RichInputField.text == \"12 3\"\n"
      "ping 2 120\nframes 1\nexpect 2 net.players == 0\n");
  EXPECT_TRUE(r.passed) << r.message;
  // A failed check names what was read; typing needs a field that takes it.
  r = run_game("clients 1\nscene Lobby\nframes 5\nexpect 1 net.region == us\n");
  EXPECT_NE(r.message.find("expected net.region == \"us\", found \"eu\""), std::string::npos) << r.message;
  // The same field took text above, after PlayWithFriends was pressed; here nothing has been
  // pressed, so typing is refused.
  r = run_game("clients 1\nscene Lobby\nframes 5\ntype 1 RoomIdField x\n");
  EXPECT_NE(r.message.find("takes no typing"), std::string::npos) << r.message;
  r = run_game("clients 1\nscene Lobby\nexpect 1 scene == World\n");
  EXPECT_NE(r.message.find("expected scene == \"World\", found \"Lobby\""), std::string::npos) << r.message;
}

TEST(GameSpawn, NewLinesAreCheckedBeforeAnythingRuns) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"clients 9\n", "from 1 to 8"},
      {"clients 2\nlate 2\n", "opens no room"},
      {"clients 2\nexpect 1 net.bogus == 1\n", "net.connected, net.in_room"},
      {"clients 2\nexpect 1 scene < 2\n", "expect C scene ==|!= NAME|INDEX"},
      {"clients 2\nping 1 -3\n", "from 0 to 100000"},
      {"clients 2\ntype 1 Field\n", "type C TARGET"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParseResult p = parse_script(c.text, "g.scn");
    // Guards errors[0], which is undefined on an empty vector.
    ASSERT_FALSE(p.errors.empty());
    EXPECT_NE(p.errors[0].message.find(c.error), std::string::npos) << p.errors[0].message;
  }
}

}  // namespace
}  // namespace wy::scenario
