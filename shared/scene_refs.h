#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/tags.h"

namespace game {

// What a lazily found reference holds of the tagged object.
enum class RefPart : std::uint8_t { object, network_view, car_relay };

struct SceneRef {
  std::string_view field;  // field of `MissionComplite`
  std::string_view tag;
  RefPart part;
  bool local_player_only;  // only the local player's copy looks it up
  bool also_first_tick;    // also looked up at the first tick
};

// The references `MissionComplite` looks up on every frame tick while unset, in lookup order;
// the loose part `engine` is looked up right after `box1`, the own view `PV` after `vehiclePass2`.
inline constexpr std::array kSceneRefs{
    SceneRef{"ZadniuyPass1", tag::ZadPass1, RefPart::object, false, false},
    SceneRef{"box1", tag::BoxColliderVodila, RefPart::object, true, false},
    SceneRef{"car", tag::PVCAR, RefPart::object, false, false},
    SceneRef{"PVCAR", tag::PVCAR, RefPart::network_view, false, false},
    SceneRef{"pvCartag", tag::PVCAR, RefPart::car_relay, false, false},
    SceneRef{"ZadniuyPass2", tag::ZadPass2, RefPart::object, false, false},
    SceneRef{"ZadTrigger", tag::ZadTrigger1, RefPart::object, false, true},
    SceneRef{"ZadTrigger2", tag::ZadTrigger2, RefPart::object, false, true},
    SceneRef{"vehiclePass2", tag::RightDoorPass, RefPart::object, false, true},
    SceneRef{"vehicle", tag::LeftDoor2, RefPart::object, false, true},
    SceneRef{"playerFakePV", tag::CanLight, RefPart::network_view, false, false},
};

}  // namespace game
