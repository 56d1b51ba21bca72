/*
 * Holds the lobby's constant tables and finds rows in them by linear search. Comparison is exact
 * and case-sensitive, and a key without a row gives null, which callers must check. The returned
 * pointers refer to static data and stay valid for the whole run.
 */
#include "rooms/lobby_texts.h"

#include <array>

namespace game {
namespace {

// Keys here are lower case, unlike the language codes below: "ru" finds a region, "Ru" does not.
constexpr std::array kRegions{
    RegionRow{"", "eu", "Connecting to EU region"},
    RegionRow{"eu", "eu", "Connecting to EU region"},
    RegionRow{"ru", "ru", "Connecting to RU region"},
    RegionRow{"us", "us", "Connecting to USA region"},
    RegionRow{"asia", "asia", "Connecting to ASIA region"},
};

// The players_word texts end in a space because the count is appended directly, as in "Players:
// 2/4".
constexpr std::array kTexts{
    LobbyTexts{"", "Игроков: ", "Такого идентификатора комнаты не существует",
               "Убедитесь, что в настройках игры установлен одинаковый регион"},
    LobbyTexts{"Ru", "Игроков: ", "Такого идентификатора комнаты не существует",
               "Убедитесь, что в настройках игры установлен одинаковый регион"},
    LobbyTexts{"Eng", "Players: ", "No such room ID exists", "Make sure the game settings are set to the same region"},
    LobbyTexts{"Por", "Jogadoras: ", "Não existe esse ID de sala",
               "Certifique-se de que as configurações do jogo estejam definidas para a mesma região."},
    LobbyTexts{"Ukr", "Гравців: ", "Такого ідентифікатора кімнати немає",
               "Переконайтеся, що в настройках гри вказано однаковий регіон."},
};

}  // namespace

std::span<const RegionRow> region_rows() { return kRegions; }

const RegionRow* region_row(std::string_view stored) {
  for (const auto& r : kRegions)
    if (r.stored == stored) return &r;
  return nullptr;
}

const LobbyTexts* lobby_texts(std::string_view language) {
  for (const auto& t : kTexts)
    if (t.code == language) return &t;
  return nullptr;
}

}  // namespace game
