#pragma once
// Nicknames as every client shows them: control and layout characters dropped, then capped,
// so the name a client keeps for itself and the one the relay hands its peers agree.
#include <cstddef>
#include <string>
#include <string_view>

namespace wy::net {

inline constexpr size_t kMaxNicknameChars = 32;

// Drops C0 controls, DEL, C1 controls, the line and paragraph separators, the bidirectional
// controls and bytes that are not UTF-8, then keeps the first `max_chars` characters.
std::string clean_nickname(std::string_view name, size_t max_chars = kMaxNicknameChars);

}  // namespace wy::net
