#pragma once

#include <array>
#include <string_view>

namespace game {

// Layer numbers the game code sets or relies on.
namespace layer {
inline constexpr int shown_figure = 0;       // default; a seat figure in use
inline constexpr int ray_skipped = 2;        // the default ray cast skips it
inline constexpr int player_root = 3;        // the player root after leaving a seat
inline constexpr int parts = 8;              // loose car parts; does not collide with 3 and 16
inline constexpr int walking_body_own = 12;  // walking body on its owner's client
inline constexpr int walking_body_other = 13;
inline constexpr int hidden = 16;            // seated or dead bodies, idle seat figures
}  // namespace layer

struct LayerInfo {
  int number;
  std::string_view name;
};

// The layer table of scene data; the names of 12, 13 and 16 are looked up by other code.
inline constexpr std::array kLayers{
    LayerInfo{layer::shown_figure, "Default"},
    LayerInfo{layer::ray_skipped, "RaySkip"},
    LayerInfo{layer::player_root, "PlayerRoot"},
    LayerInfo{layer::parts, "Parts"},
    LayerInfo{layer::walking_body_own, "PlayerChar"},
    LayerInfo{layer::walking_body_other, "PlayerChar2"},
    LayerInfo{layer::hidden, "DIEPLAYER"},
};

namespace layer_name {
inline constexpr std::string_view PlayerChar = "PlayerChar";
inline constexpr std::string_view PlayerChar2 = "PlayerChar2";
inline constexpr std::string_view DIEPLAYER = "DIEPLAYER";
}  // namespace layer_name

// Layer number by name, or -1.
constexpr int layer_number(std::string_view name) {
  for (const auto& l : kLayers)
    if (l.name == name) return l.number;
  return -1;
}

}  // namespace game
