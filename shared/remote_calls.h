#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "shared/ambient.h"
#include "shared/claim_calls.h"
#include "shared/fit_table.h"
#include "shared/held_items.h"
#include "shared/openings.h"
#include "shared/part_table.h"
#include "shared/safe_zones.h"
#include "shared/vitals.h"

namespace game {

// The component whose receiver of that name runs on every client.
enum class Receiver : std::uint8_t {
  MissionComplite, PVCARTAG, EngineCollection, diepanel, funpashalka, BoxColliderT,
  SafeZone,     // aitrigger1 and aitrigger2
  healthPlayer,
  held_item,    // the pick-up and drop twins and the light follower (held::kHeldCalls names them)
};

enum class CallGroup : std::uint8_t {
  claim,           // carries the view id of the part or item taken
  drop,            // releases a carried part
  fit,             // puts a carried part into its end state
  car_install,     // the car relay shows a fitted part
  car_removal,     // the car relay takes a fitted part off again
  stand_install,   // the engine stand shows a fitted engine part
  seat_occupancy,  // taking and leaving seats
  seat_figure,     // shows a seat figure
  door,            // opens or closes a door, the hood or the trunk lid
  engine_start,    // starts or stops the car's engine
  easter_egg,      // the picture plays on every client
  trap_unused,     // declared on the teleport trap, never sent
  safe_zone,       // the master clears the monsters on every client
  death,           // a player's death and revive
  held_item,       // drops of the camera device and the flashlight, the light follower
};

struct RemoteCall {
  std::string_view name;  // the receiver's method name, exactly
  CallGroup group;
  Receiver receiver;
  bool int_arg;           // only the claim calls carry an argument
};

// The fit events the car relay sends as install calls of the same name, in relay order.
inline constexpr std::array<std::string_view, 35> kCarInstallCalls{
    "FRwheelActive", "FLwheelActive", "RLwheelActive", "RRwheelActive",
    "doorFLActive", "doorFRActive", "doorRLActive", "doorRRActive",
    "kapotActive", "bagajnikActive", "EngineActive", "StWheelActive",
    "SeatDriverActive", "SeatTwoActive", "SeatRearActive",
    "BamperFActive", "BamperRActive", "LeftLightActive", "RightLightActive",
    "ZadFaraLActive", "ZadFaraRActive", "BenzActive", "SeatNew1Active", "SeatNew2Active",
    "NewRulActive", "NewWheel1FLActive", "NewWheel1FRActive", "NewWheel1RLActive",
    "NewWheel1RRActive", "NewWheel2FLActive", "NewWheel2FRActive", "NewWheel2RLActive",
    "NewWheel2RRActive", "BarrelActive", "NewSpoilerActive",
};

struct CarRemoval {
  std::string_view name;
  std::string_view clears;  // fit event cleared on the bound player first; empty for none
};

inline constexpr std::array kCarRemovalCalls{
    CarRemoval{"falseWheelFL", "FLwheelActive"},
    CarRemoval{"falseWheelFR", "FRwheelActive"},
    CarRemoval{"falseWheelRL", "RLwheelActive"},
    CarRemoval{"falseWheelRR", "RRwheelActive"},
    CarRemoval{"falseNewWheelFL1", "NewWheel1FLActive"},
    CarRemoval{"falseNewWheelFR1", "NewWheel1FRActive"},
    CarRemoval{"falseNewWheelFL2", "NewWheel2FLActive"},
    CarRemoval{"falseNewWheelFR2", "NewWheel2FRActive"},
    CarRemoval{"falseNewWheelRL1", "NewWheel1RLActive"},
    CarRemoval{"falseNewWheelRR1", "NewWheel1RRActive"},
    CarRemoval{"falseNewWheelRL2", "NewWheel2RLActive"},
    CarRemoval{"falseNewWheelRR2", "NewWheel2RRActive"},
    CarRemoval{"NewRulActiveOff", "NewRulActive"},
    CarRemoval{"NewRulActive2Off", "StWheelActive"},
    CarRemoval{"SeatDriverOff", "SeatDriverActive"},
    CarRemoval{"SeatDriverOff2", "SeatNew1Active"},
    CarRemoval{"SeatPasOff", "SeatTwoActive"},
    CarRemoval{"SeatPasOff2", "SeatNew2Active"},
    CarRemoval{"falseEngine", {}},
};

// The fit events the engine stand relays as install calls of the same name.
inline constexpr std::array<std::string_view, 17> kStandInstallCalls{
    "czulindrActive", "CrunkActive", "ClutchActive", "CylHeadActive", "CamValActive",
    "BeltActive", "OilPanActive", "ValvesCoverActive", "HeadCoverActive", "IntManActive",
    "ExManActive", "CarburActive", "AirFilterActive", "IgnSysActive",
    "Detal01Active", "Detal02Active", "Detal03Active",
};

// Receivers of the seat steps on `MissionComplite`.
inline constexpr std::array<std::string_view, 12> kSeatOccupancyCalls{
    "ClaimMission2", "ClaimMission11", "ClaimMission12", "ClaimMission20",
    "ClaimZadPass2", "ClaimMission21", "ClaimMission31", "ClaimMission14",
    "ClaimMission3", "ClaimMission3Fake", "ClaimMission4Fake", "ClaimMission5Fake",
};

// Receivers on `diepanel` that show seat figure group 1 to 4.
inline constexpr std::array<std::string_view, 4> kSeatFigureCalls{
    "PlayerDieText", "PlayerDieText2", "PlayerDieText3", "PlayerDieText4",
};

inline constexpr std::string_view kStartEngineCall = "StartEnginePun";

inline constexpr std::size_t kRemoteCallCount = kClaimCalls.size() + 2 * kPartCount + kCarInstallCalls.size() +
                                                kCarRemovalCalls.size() + kStandInstallCalls.size() +
                                                kSeatOccupancyCalls.size() + kSeatFigureCalls.size() +
                                                2 * kOpenings.size() + 1 + 1 + ambient::kTrapReceivers.size() + 1 +
                                                vitals::kCalls.size() + held::kHeldCalls.size() - 1;

// Every remote call the car assembly and the ambient world send or receive, grouped.
inline constexpr std::array<RemoteCall, kRemoteCallCount> kRemoteCalls = [] {
  std::array<RemoteCall, kRemoteCallCount> all{};
  std::size_t n = 0;
  auto add = [&](std::string_view name, CallGroup g, Receiver r, bool arg = false) { all[n++] = {name, g, r, arg}; };
  for (const auto& c : kClaimCalls) add(c.name, CallGroup::claim, Receiver::MissionComplite, true);
  for (const auto& p : kPartTable) add(p.drop_call, CallGroup::drop, Receiver::MissionComplite);
  for (const auto& f : kFitTable) add(f.fit_call, CallGroup::fit, Receiver::MissionComplite);
  for (auto c : kCarInstallCalls) add(c, CallGroup::car_install, Receiver::PVCARTAG);
  for (const auto& c : kCarRemovalCalls) add(c.name, CallGroup::car_removal, Receiver::PVCARTAG);
  for (auto c : kStandInstallCalls) add(c, CallGroup::stand_install, Receiver::EngineCollection);
  for (auto c : kSeatOccupancyCalls) add(c, CallGroup::seat_occupancy, Receiver::MissionComplite);
  for (auto c : kSeatFigureCalls) add(c, CallGroup::seat_figure, Receiver::diepanel);
  for (const auto& o : kOpenings) {
    add(o.open_call, CallGroup::door, Receiver::MissionComplite);
    add(o.close_call, CallGroup::door, Receiver::MissionComplite);
  }
  add(kStartEngineCall, CallGroup::engine_start, Receiver::MissionComplite);
  add(ambient::kPlayAnimCall, CallGroup::easter_egg, Receiver::funpashalka);
  for (auto c : ambient::kTrapReceivers) add(c, CallGroup::trap_unused, Receiver::BoxColliderT);
  // The held items' "Drop" is a second receiver of the name, on the player's view.
  add(safe_zone::kDropCall, CallGroup::safe_zone, Receiver::SafeZone);
  for (auto c : vitals::kCalls) add(c, CallGroup::death, Receiver::healthPlayer);
  // "Drop" already stands above, for the safe zones; the held drops are its second receiver.
  for (const auto& c : held::kHeldCalls)
    if (c.name != safe_zone::kDropCall)
      add(c.name, c.int_arg ? CallGroup::claim : CallGroup::held_item, Receiver::held_item, c.int_arg);
  return all;
}();

// The call of that name, or nullptr; names are unique across receivers.
const RemoteCall* find_remote_call(std::string_view name);

}  // namespace game
