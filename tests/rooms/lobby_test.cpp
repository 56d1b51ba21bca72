// The lobby's tables, panels, room rows, room names and player rows.
#include <gtest/gtest.h>

#include <set>

#include "platform/net/network_config.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "rooms/launcher.h"
#include "rooms/list_items.h"
#include "rooms/lobby_texts.h"
#include "rooms/menu.h"
#include "rooms_world.h"

namespace game {
namespace {

using testing::RoomsWorld;

TEST(LobbyTexts, RegionTableHasItsFiveRowsAndNothingElse) {
  struct Case {
    const char* stored;
    const char* code;  // null: no row
    const char* log;
  };
  const Case cases[] = {
      {"", "eu", "Connecting to EU region"},     {"eu", "eu", "Connecting to EU region"},
      {"ru", "ru", "Connecting to RU region"},   {"us", "us", "Connecting to USA region"},
      {"asia", "asia", "Connecting to ASIA region"}, {"mars", nullptr, nullptr},
      {"EU", nullptr, nullptr},                  {"usa", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    const RegionRow* row = region_row(c.stored);
    if (!c.code) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->code, c.code);
    EXPECT_EQ(row->log, c.log);
  }
  EXPECT_EQ(region_rows().size(), 5u);
}

// The launcher's first tick: the stored region goes into the settings with its line; an
// unknown one leaves the settings' own region and writes nothing.
TEST(Launcher, FirstTickSetsTheRegionOfTheStoredValue) {
  for (const char* stored : {"asia", "mars"}) {
    SCOPED_TRACE(stored);
    RoomsWorld r;
    r.w.get<wy::Preferences>().set_string("REGION", stored);
    r.w.get<wy::NetworkConfig>().fixed_region = "eu";
    r.w.create_object("Launcher").add_component<Launcher>();
    r.w.step();
    const bool known = std::string(stored) == "asia";
    EXPECT_EQ(r.w.get<wy::NetworkConfig>().fixed_region, known ? "asia" : "eu");
    EXPECT_EQ(r.w.log().contains("Connecting to ASIA region"), known);
    EXPECT_FALSE(r.w.log().contains("Connecting to EU region"));
  }
}

struct Panels : RoomsWorld {
  MenuManager* manager = nullptr;
  std::vector<Menu*> menus;
  explicit Panels(const std::vector<std::string>& names) {
    w.begin_batch();
    auto& root = w.create_object("Canvas");
    manager = &root.add_component<MenuManager>();
    for (size_t i = 0; i < names.size(); ++i) {
      auto& o = w.create_object("Panel" + std::to_string(i), &root);
      auto& m = o.add_component<Menu>();
      m.menuName = names[i];
      menus.push_back(&m);
      manager->menus.push_back(&m);
    }
    w.end_batch();
    for (Menu* m : menus) m->Close();
  }
  std::vector<bool> shown() const {
    std::vector<bool> out;
    for (Menu* m : menus) out.push_back(m->open && m->object().active_self());
    return out;
  }
};

TEST(MenuManager, OpenByNameOpensEveryPanelOfThatNameAndClosesTheRest) {
  Panels p({"room", "error", "room", "exit"});
  p.menus[3]->Open();
  p.manager->OpenMenu(std::string("room"));
  EXPECT_EQ(p.shown(), (std::vector<bool>{true, false, true, false}));
  p.manager->OpenMenu(std::string("nothing"));
  EXPECT_EQ(p.shown(), (std::vector<bool>{false, false, false, false}));
  // By panel: every other one closes, the named one opens even if another shares its name.
  p.manager->OpenMenu(std::string("room"));
  p.manager->OpenMenu(*p.menus[2]);
  EXPECT_EQ(p.shown(), (std::vector<bool>{false, false, true, false}));
  p.manager->CloseMenu(*p.menus[2]);
  EXPECT_EQ(p.shown(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(MenuManager::Instance(p.w), p.manager);
}

struct Lobby : RoomsWorld {
  Launcher* launcher = nullptr;
  wy::SceneObject* rows = nullptr;
  wy::RichInputField* field = nullptr;
  Lobby() {
    w.get<wy::Resources>().add("Row", [](wy::World& world, wy::Vec3, wy::Quat) {
      world.begin_batch();
      auto& o = world.create_object("Row(Clone)");
      auto& item = o.add_component<RoomListItem>();
      item.text = &world.create_object("Text", &o).add_component<wy::Label>();
      world.end_batch();
      return &o;
    });
    w.begin_batch();
    rows = &w.create_object("Rows");
    field = &w.create_object("Field").add_component<wy::RichInputField>();
    launcher = &w.create_object("Launcher").add_component<Launcher>();
    launcher->roomListContent = rows;
    launcher->roomListItemTemplate = {"Row"};
    launcher->roomNameInputField = field;
    w.end_batch();
  }
  std::vector<std::string> row_texts() {
    std::vector<std::string> out;
    for (auto* c : rows->children())
      if (!c->destroyed()) out.push_back(c->get_component<RoomListItem>()->text->text);
    return out;
  }
};

wy::RoomInfo entry(const char* name, int players = 1, bool removed = false) {
  wy::RoomInfo r;
  r.name = name;
  r.player_count = players;
  r.max_players = 4;
  r.removed = removed;
  return r;
}

TEST(Launcher, RoomListChangesRebuildTheRowsInTheOrderNamesWereFirstListed) {
  Lobby l;
  l.launcher->on_room_list_update({entry("11111"), entry("22222"), entry("33333")});
  EXPECT_EQ(l.row_texts(), (std::vector<std::string>{"11111", "22222", "33333"}));
  // A newer entry keeps its name's place; a removed one goes; a new one comes last.
  l.launcher->on_room_list_update({entry("22222", 3), entry("11111", 0, true), entry("44444")});
  EXPECT_EQ(l.row_texts(), (std::vector<std::string>{"22222", "33333", "44444"}));
  const auto& cache = Launcher::cachedRoomList(l.w);
  ASSERT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache[0].player_count, 3);
  // Removing a name that is not cached changes nothing; each row's entry is the cached one.
  l.launcher->on_room_list_update({entry("99999", 0, true)});
  EXPECT_EQ(l.row_texts(), (std::vector<std::string>{"22222", "33333", "44444"}));
  l.w.step();  // the replaced rows are gone once the frame ends
  EXPECT_EQ(l.rows->children().size(), 3u);
  EXPECT_EQ(l.rows->children()[0]->get_component<RoomListItem>()->info.player_count, 3);
}

TEST(Launcher, CreatedRoomNamesAreFiveDigitsFrom10000To99998AndTheUnlistedFlagSticks) {
  Lobby l;
  std::set<int> seen;
  for (int k = 0; k < 3000; ++k) {
    k % 2 ? l.launcher->CreateRoom() : l.launcher->CreateRoomClose();
    const std::string& name = l.field->text();
    ASSERT_EQ(name.size(), 5u) << name;
    const int n = std::stoi(name);
    ASSERT_GE(n, 10000);
    ASSERT_LT(n, 99999);
    seen.insert(n);
  }
  EXPECT_GT(seen.size(), 2900u);  // drawn, not repeated
  // CreateRoomClose came first; every later CreateRoom of this launcher is unlisted too.
  EXPECT_FALSE(l.launcher->roomOptions().visible);
  EXPECT_EQ(l.launcher->roomOptions().max_players, 4);
}

int z_lines(wy::World& w) {
  int n = 0;
  for (const auto& l : w.log().lines()) n += l.text == "z" ? 1 : 0;
  return n;
}

// One attempt at once and one a second after, until Cancel or a joined room stops them.
TEST(Launcher, RandomSearchTriesEverySecondUntilCancelledOrJoined) {
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel);
    Lobby l;
    l.launcher->JoinRandomRoomS();
    l.w.run_frames(130);  // 2.17 s: attempts at 0, 1 and 2 s
    EXPECT_EQ(z_lines(l.w), 3);
    cancel ? l.launcher->CancelSearch() : l.launcher->on_joined_room();
    l.w.run_frames(130);
    EXPECT_EQ(z_lines(l.w), 3);
  }
}

TEST(PlayerListItem, ShowsAPeersNicknameAsTextNotMarkup) {
  RoomsWorld r;
  r.w.begin_batch();
  auto& o = r.w.create_object("Row");
  auto& item = o.add_component<PlayerListItem>();
  auto& label = r.w.create_object("Text", &o).add_component<wy::RichLabel>();
  item.text = &label;
  r.w.end_batch();
  item.SetUp({3, "<color=red>admin</color><size=400>", false, false});
  EXPECT_EQ(label.plain_text(), "<color=red>admin</color><size=400>");
  EXPECT_EQ(label.text.find('<'), std::string::npos);
  EXPECT_EQ(item.actor, 3);
  // Another player's leaving leaves the row; its own player's leaving removes it.
  item.on_player_left({4, "x", false, false});
  EXPECT_FALSE(o.destroyed());
  item.on_player_left({3, "x", false, false});
  EXPECT_TRUE(o.destroyed());
}

}  // namespace
}  // namespace game
