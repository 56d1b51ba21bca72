#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// The remote calls that put a loose part, named by its view id, into the acting player's hand.
enum class ClaimCall : std::uint8_t { ClaimObject, ClaimObjectWheel, ClaimObjectBoxCollider, ClaimBenz };

// What the claim does to the part's collider while it is carried.
enum class ClaimCollider : std::uint8_t { mesh_disabled, untouched, box_disabled };

struct ClaimCallRow {
  ClaimCall call;
  std::string_view name;
  bool activates;            // the part's object is made active first
  std::string_view anchor;   // field of `MissionComplite` holding the anchor
  ClaimCollider collider;
  bool interpolation_none;   // the rigid body's interpolation is switched off
};

inline constexpr std::array kClaimCalls{
    ClaimCallRow{ClaimCall::ClaimObject, "ClaimObject", true, "headtarget", ClaimCollider::mesh_disabled, true},
    ClaimCallRow{ClaimCall::ClaimObjectWheel, "ClaimObjectWheel", false, "headtarget", ClaimCollider::untouched, true},
    ClaimCallRow{ClaimCall::ClaimObjectBoxCollider, "ClaimObjectBoxCollider", false, "headtarget", ClaimCollider::box_disabled, false},
    ClaimCallRow{ClaimCall::ClaimBenz, "ClaimBenz", true, "ZadTrigger3", ClaimCollider::untouched, false},
};

constexpr const ClaimCallRow& claim_row(ClaimCall c) { return kClaimCalls[static_cast<std::size_t>(c)]; }

// The master's word on who holds a loose part after crossing takes; sent on the master's own
// player view, obeyed only from the master.
inline constexpr std::string_view kSettleClaimCall = "SettleClaim";

}  // namespace game
