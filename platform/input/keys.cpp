/*
 * Maps key codes to their text names and back through one constant table, searched from the top in
 * both directions. Keeping a single table means the two lookups cannot disagree about a name.
 * KeyCode::none has no row, so it has no name and no text leads to it.
 */
#include "platform/input/keys.h"

#include <array>

namespace wy {
namespace {

struct KeyRow {
  KeyCode code;
  std::string_view name;
};

// The number row goes by its bare digits, and "return" and "enter" are two different keys, the
// second being the keypad's. Names should stay unique, since a lookup stops at the first match.
constexpr std::array kKeys = {
    KeyRow{KeyCode::a, "a"}, KeyRow{KeyCode::b, "b"}, KeyRow{KeyCode::c, "c"},
    KeyRow{KeyCode::d, "d"}, KeyRow{KeyCode::e, "e"}, KeyRow{KeyCode::f, "f"},
    KeyRow{KeyCode::g, "g"}, KeyRow{KeyCode::h, "h"}, KeyRow{KeyCode::i, "i"},
    KeyRow{KeyCode::j, "j"}, KeyRow{KeyCode::k, "k"}, KeyRow{KeyCode::l, "l"},
    KeyRow{KeyCode::m, "m"}, KeyRow{KeyCode::n, "n"}, KeyRow{KeyCode::o, "o"},
    KeyRow{KeyCode::p, "p"}, KeyRow{KeyCode::q, "q"}, KeyRow{KeyCode::r, "r"},
    KeyRow{KeyCode::s, "s"}, KeyRow{KeyCode::t, "t"}, KeyRow{KeyCode::u, "u"},
    KeyRow{KeyCode::v, "v"}, KeyRow{KeyCode::w, "w"}, KeyRow{KeyCode::x, "x"},
    KeyRow{KeyCode::y, "y"}, KeyRow{KeyCode::z, "z"},
    KeyRow{KeyCode::alpha0, "0"}, KeyRow{KeyCode::alpha1, "1"}, KeyRow{KeyCode::alpha2, "2"},
    KeyRow{KeyCode::alpha3, "3"}, KeyRow{KeyCode::alpha4, "4"}, KeyRow{KeyCode::alpha5, "5"},
    KeyRow{KeyCode::alpha6, "6"}, KeyRow{KeyCode::alpha7, "7"}, KeyRow{KeyCode::alpha8, "8"},
    KeyRow{KeyCode::alpha9, "9"},
    KeyRow{KeyCode::space, "space"}, KeyRow{KeyCode::return_, "return"},
    KeyRow{KeyCode::keypad_enter, "enter"}, KeyRow{KeyCode::escape, "escape"},
    KeyRow{KeyCode::tab, "tab"}, KeyRow{KeyCode::backspace, "backspace"},
    KeyRow{KeyCode::delete_, "delete"},
    KeyRow{KeyCode::left_shift, "left shift"}, KeyRow{KeyCode::right_shift, "right shift"},
    KeyRow{KeyCode::left_control, "left ctrl"}, KeyRow{KeyCode::right_control, "right ctrl"},
    KeyRow{KeyCode::left_alt, "left alt"}, KeyRow{KeyCode::right_alt, "right alt"},
    KeyRow{KeyCode::up_arrow, "up"}, KeyRow{KeyCode::down_arrow, "down"},
    KeyRow{KeyCode::left_arrow, "left"}, KeyRow{KeyCode::right_arrow, "right"},
    KeyRow{KeyCode::mouse0, "mouse 0"}, KeyRow{KeyCode::mouse1, "mouse 1"},
    KeyRow{KeyCode::mouse2, "mouse 2"},
};
// One less than kKeyCount because none is left out. A key added to the enum without a row here
// stops the build.
static_assert(kKeys.size() == static_cast<size_t>(kKeyCount) - 1, "every key has a name");

}  // namespace

// Gives an empty view for a code without a row. The views point at string literals, so they stay
// valid for the whole run.
std::string_view key_name(KeyCode k) {
  for (const auto& row : kKeys)
    if (row.code == k) return row.name;
  return {};
}

// The match is exact, case and spaces included: "left shift" is found, "Left Shift" is not.
// Input's name queries turn the empty result into a false reading and a warning.
std::optional<KeyCode> key_from_name(std::string_view name) {
  for (const auto& row : kKeys)
    if (row.name == name) return row.code;
  return std::nullopt;
}

}  // namespace wy
