#pragma once

#include <array>
#include <string_view>

namespace game {

namespace scene {
inline constexpr int first = 0;         // opened at launch; reached after leaving a lobby room
inline constexpr int after_title = 1;   // the title's start button, the multiplayer menu's open
inline constexpr int world = 2;         // the game world
inline constexpr int loading = 3;       // between the menus and the world
inline constexpr int main_menu = 4;     // the lobby's back button (the multiplayer menu's disconnect)
}  // namespace scene

namespace scene_name {
inline constexpr std::string_view Menu = "Menu";  // both exits from a game
inline constexpr std::string_view SchoolSceneMenu = "SchoolSceneMenu";  // Escape at a scene exit
}  // namespace scene_name

// A scene addressed by index (name empty) or by name (index -1).
struct SceneAddress {
  int index;
  std::string_view name;
  std::string_view role;
};

inline constexpr std::array kScenes{
    SceneAddress{scene::first, {}, "first scene"},
    SceneAddress{scene::after_title, {}, "scene after the title"},
    SceneAddress{scene::world, {}, "game world"},
    SceneAddress{scene::loading, {}, "loading scene"},
    SceneAddress{scene::main_menu, {}, "main menu, after disconnecting"},
    SceneAddress{-1, scene_name::Menu, "main menu"},
    SceneAddress{-1, scene_name::SchoolSceneMenu, "menu scene"},
};

}  // namespace game
