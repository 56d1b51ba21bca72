#pragma once
// Crossing takes of one loose part (two players taking it in the same moment, a take racing a
// drop or a fit) run in a different order on different clients, and so can end with a
// different holder on each. The master's order is the room's: after each take, drop or fit of
// a part it tells every client who holds the part now and how many such events it has seen on
// it. A client that has seen the same number and shows another holder follows the master; one
// that has seen more or fewer waits for the master's next word. Counting events rather than
// reading clocks keeps the verdict comparable: every client receives every event exactly once,
// only the order differs.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace wy {
class SceneObject;
}

namespace game {

// Sits on every loose part (added when the scene's parts are read); its count is handed to a
// client that joins the running room with the rest of the part's state.
class ClaimOrder : public wy::Component {
  WY_COMPONENT(ClaimOrder)
 public:
  static void describe(wy::TypeBuilder<ClaimOrder>& t);
  int events = 0;  // takes, drops and fits of this part this client has run
};

int bump_part_events(wy::SceneObject& part);
int part_events(const wy::SceneObject& part);

// The master's word: "VIEW EVENTS HOLDER", the holder an actor number or 0 for no hand.
struct ClaimVerdict {
  int view = 0;
  int events = 0;
  int holder = 0;
};
std::string format_verdict(const ClaimVerdict& v);
std::optional<ClaimVerdict> parse_verdict(std::string_view text);

}  // namespace game
