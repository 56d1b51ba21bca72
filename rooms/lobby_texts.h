#pragma once
// The lobby's tables: the stored region to the region code and its log line, and the texts
// of the player-count label and of a failed join by language code.
#include <optional>
#include <span>
#include <string_view>

namespace game {

struct RegionRow {
  std::string_view stored;  // "REGION" as stored ("" counts as "eu")
  std::string_view code;    // set into the network settings
  std::string_view log;     // written as the launcher connects
};

// The row of a stored region, or none: the settings' own region stays and nothing is logged.
const RegionRow* region_row(std::string_view stored);
std::span<const RegionRow> region_rows();

struct LobbyTexts {
  std::string_view code;  // "Language" ("" counts as "Ru")
  std::string_view players_word;
  std::string_view no_room;
  std::string_view same_region;
};

// The texts of a language, or none for a code the lobby does not know.
const LobbyTexts* lobby_texts(std::string_view language);

inline constexpr std::string_view kRoomCreationFailed = "Room Creation Failed: ";

// The room names CreateRoom draws: [first, end).
inline constexpr int kRoomNameFirst = 10000;
inline constexpr int kRoomNameEnd = 99999;
inline constexpr int kRoomMaxPlayers = 4;

// The panels by name.
namespace panel {
inline constexpr std::string_view loading = "loading";
inline constexpr std::string_view findroom = "findroom";
inline constexpr std::string_view create_room = "create room";
inline constexpr std::string_view findsroom = "findsroom";
inline constexpr std::string_view room = "room";
inline constexpr std::string_view error = "error";
inline constexpr std::string_view exit = "exit";
}  // namespace panel

}  // namespace game
