// Every plain or rich label of every scene and template either carries a localised label of
// its widget's kind with four texts, or is one that code writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/runner.h"
#include "frontend/localised_labels.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/label.h"

namespace game {
namespace {

std::filesystem::path source_dir() {
  const char* s = std::getenv("WY_SOURCE_DIR");
  return s ? std::filesystem::path(s) : std::filesystem::path(WY_TEST_SOURCE_ROOT);
}

// Texts that code writes: prompts, nicknames, ping, the lobby's count, error and room labels,
// and the economy's panels, which pick their own language; by path, or by the root object
// whose labels all are.
const std::set<std::string, std::less<>> kCodeWritten = {
    "/CanvasGame/butt4/Text", "/CanvasGame/butt10/Text", "/CanvasGame/butt5/Text", "/CanvasGame/TextHelp",
    "/CanvasLobby/RoomPanel/RoomName", "/CanvasLobby/RoomPanel/PlayersCount", "/CanvasLobby/ErrorPanel/ErrorText",
    "/CanvasLobby/ErrorPanel/ErrorText2", "/PlayerListItem/Text", "/RoomListItem/Text",
    // Nicknames, ping and the chats.
    "/CanvasLobby/NickName", "/CanvasMenu/NickName", "/CanvasLobby/Ping", "/CanvasGame/Ping", "/CanvasGame/NickNameView",
    "/CanvasLobby/GlobalChat/ChatText", "/ChatCanvas/ChatsPanel/ChatContent",
};
const std::set<std::string, std::less<>> kCodeWrittenRoots = {"/LooseBenz", "/CanvasBuy", "/FuelCanvas",
                                                              "/OilGauge", "/SaleCanvas", "/SalePoint"};

// A template's clone is named "<template>(Clone)"; its rows are listed by the template's name.
bool code_written(std::string path, const wy::SceneObject* template_root) {
  if (template_root) {
    const auto cut = path.find("(Clone)");
    if (cut != std::string::npos) path.erase(cut, 7);
  }
  if (kCodeWritten.count(path)) return true;
  if (template_root && path.ends_with("/Body/playerText")) return true;  // the nickname
  for (const auto& r : kCodeWrittenRoots)
    if (path.starts_with(r + "/") || path == r) return true;
  return false;
}

void check_labels(wy::SceneObject& root, const std::string& where, const wy::SceneObject* template_root, int& count) {
  root.visit([&](wy::SceneObject& o) {
    const bool plain = o.get_component<wy::Label>() != nullptr;
    const bool rich = o.get_component<wy::RichLabel>() != nullptr;
    if (!plain && !rich) return;
    ++count;
    const std::string path = o.path();
    const LocalisedLabelBase* found = nullptr;
    const LocalisedLabelRow* row = nullptr;
    for (const auto& c : o.components())
      if (auto* l = dynamic_cast<const LocalisedLabelBase*>(c.get())) {
        found = l;
        row = find_localised_label(c->type().name());
      }
    // The pause panel's exit label reads its language once and writes its text itself.
    const bool read_once = std::any_of(o.components().begin(), o.components().end(),
                                       [](const auto& c) { return c->type().name() == "textlang1"; });
    if (!found) {
      EXPECT_TRUE(read_once || code_written(path, template_root)) << where << path << ": a caption with no localised label";
      return;
    }
    ASSERT_TRUE(row) << where << path;
    EXPECT_EQ(row->rich, rich) << where << path << ": " << row->name << " on the wrong widget kind";
    for (const auto& t : found->texts) EXPECT_FALSE(t.empty()) << where << path << ": " << row->name;
  });
}

TEST(LocalisedCaptions, EveryLabelOfEverySceneAndTemplateIsLocalisedOrWrittenByCode) {
  wy::app::register_all_types();
  int labels = 0;
  {
    wy::World w;
    auto& scenes = w.get<wy::SceneManager>();
    ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
    for (int index = 0; index <= 5; ++index) {
      ASSERT_TRUE(scenes.load_now(index)) << scenes.last_error();
      for (auto* r : w.roots()) check_labels(*r, "scene " + std::to_string(index) + " ", nullptr, labels);
    }
  }
  for (const auto& file : std::filesystem::recursive_directory_iterator(source_dir() / "resources")) {
    if (file.path().extension() != ".json") continue;
    std::string name = std::filesystem::relative(file.path(), source_dir() / "resources").replace_extension().string();
    wy::World w;
    auto& scenes = w.get<wy::SceneManager>();
    ASSERT_TRUE(scenes.open_project(source_dir())) << scenes.last_error();
    ASSERT_TRUE(scenes.load_now("World")) << scenes.last_error();
    wy::SceneObject* clone = w.get<wy::Resources>().instantiate(name, {0, -50, 0}, {});
    ASSERT_TRUE(clone) << name;
    check_labels(*clone, name + " ", clone, labels);
  }
  EXPECT_GT(labels, 60);  // the walk saw the scenes' labels at all
}

}  // namespace
}  // namespace game
