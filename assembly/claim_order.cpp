/*
 * Keeps a count of events on each part and turns a verdict into text and back. The count lives in
 * a component that the first bump adds, so a part without one reads as 0.
 */
#include "assembly/claim_order.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/core/reflection.h"
#include "platform/core/scene_object.h"

namespace game {

void ClaimOrder::describe(wy::TypeBuilder<ClaimOrder>& t) { t.field("events", &ClaimOrder::events).saved(); }

int bump_part_events(wy::SceneObject& part) {
  auto* order = part.get_component<ClaimOrder>();
  if (!order) order = &part.add_component<ClaimOrder>();
  return ++order->events;
}

int part_events(const wy::SceneObject& part) {
  const auto* order = part.get_component<ClaimOrder>();
  return order ? order->events : 0;
}

std::string format_verdict(const ClaimVerdict& v) { return fmt::format("{} {} {}", v.view, v.events, v.holder); }

// Strict inverse of format_verdict: single spaces and nothing after the third number. "7 3 0"
// parses, while "7 3", "7  3 0" and "7 0 2" give nullopt, the last because a verdict follows at
// least one event.
std::optional<ClaimVerdict> parse_verdict(std::string_view text) {
  ClaimVerdict v;
  int* slots[] = {&v.view, &v.events, &v.holder};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (at == end || *at != ' ') return std::nullopt;
      ++at;
    }
    auto [next, ec] = std::from_chars(at, end, *slots[i]);
    if (ec != std::errc{} || next == at) return std::nullopt;
    at = next;
  }
  if (at != end || v.view <= 0 || v.events <= 0 || v.holder < 0) return std::nullopt;
  return v;
}

}  // namespace game
