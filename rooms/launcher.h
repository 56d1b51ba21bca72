#pragma once
// The lobby: connects in the stored region, keeps the cache of listed rooms, creates and
// joins rooms (by id, from the list, or by a search of one attempt a second), and inside a
// room shows its name, one row per player, the count label and, on the master, the start button.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/listener.h"
#include "platform/net/net_types.h"

namespace wy {
class Label;
class NetworkView;
class RichInputField;
struct NetworkConfig;
}  // namespace wy

namespace game {

class Launcher : public wy::Component, public wy::NetworkListener {
  WY_COMPONENT(Launcher)
 public:
  static void describe(wy::TypeBuilder<Launcher>& t);

  wy::Ref<wy::RichInputField> roomNameInputField;
  wy::Ref<wy::Label> errorText, errorText2, roomNameText, Players;
  wy::ObjectRef roomListContent;
  wy::TemplateRef roomListItemTemplate;
  wy::ObjectRef playerListContent;
  wy::TemplateRef PlayerListItemTemplate;
  wy::ObjectRef startGameButton;
  std::string REGION;    // "REGION" as read at creation
  std::string language;  // "Language" as read at the first tick

  // The latest launcher created in this world, or null.
  static Launcher* Instance(wy::World& w);
  // Room name to the latest entry, in the order the names were first listed. Outlives every
  // launcher of the world.
  static std::vector<wy::RoomInfo>& cachedRoomList(wy::World& w);
  const wy::RoomOptions& roomOptions() const { return roomOptions_; }
  // The networking settings the launcher connects with: the world's copy, whose fixed region
  // the first tick sets from "REGION".
  wy::NetworkConfig& ServerConfig();

  // Click handlers.
  void CreateRoom();
  void CreateRoomClose();
  void GameWithFr();
  void GameWithFrSearch();
  void JoinRandomRoomS();
  void CancelSearch();
  void StartGame();
  void LeaveRoom();
  void JoinRoom(const wy::RoomInfo& entry);
  void ChangeFuel();  // one random attempt, repeated every second while searching
  void Button();      // the count label, here and through "Button2" everywhere
  void Button2();

  void on_create() override;
  void on_first_tick() override;

  void on_connected_to_master() override;
  void on_joined_lobby() override;
  void on_room_list_update(const std::vector<wy::RoomInfo>& changes) override;
  void on_joined_room() override;
  void on_create_room_failed(int code, const std::string& message) override;
  void on_join_room_failed(int code, const std::string& message) override;
  void on_left_room() override;
  void on_player_entered(const wy::NetPlayer& player) override;
  void on_player_left(const wy::NetPlayer& player) override;
  void on_master_switched(const wy::NetPlayer& master) override;

 private:
  void clear_cache();
  void open(std::string_view panel);
  void create(bool listed);
  void refresh_label();
  void add_player_row(const wy::NetPlayer& p);
  void rebuild_room_rows();
  void show_start_button();

  wy::RoomOptions roomOptions_;
};

}  // namespace game
