#pragma once
// Key codes and the names scripts use for them ("space", "left shift", "escape", "a").
#include <optional>
#include <string_view>

namespace wy {

enum class KeyCode {
  none,
  a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
  alpha0, alpha1, alpha2, alpha3, alpha4, alpha5, alpha6, alpha7, alpha8, alpha9,
  space, return_, keypad_enter, escape, tab, backspace, delete_,
  left_shift, right_shift, left_control, right_control, left_alt, right_alt,
  up_arrow, down_arrow, left_arrow, right_arrow,
  mouse0, mouse1, mouse2,
  count_
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::count_);

// The name a script passes for a key; "" for none.
std::string_view key_name(KeyCode k);
// The key of a name, exact and lower-case as scripts write them; nullopt when unknown.
std::optional<KeyCode> key_from_name(std::string_view name);

}  // namespace wy
