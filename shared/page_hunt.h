#pragma once
// The page hunt's and the hiding places' fixed values: the monster's states, speeds and
// timings, the names its sight and touches look for, and the page label's text.
#include <array>
#include <string>
#include <string_view>

namespace game::hunt {

// Monster states, as the scene data and tests name them.
inline constexpr std::string_view kIdle = "idle";
inline constexpr std::string_view kWalk = "walk";
inline constexpr std::string_view kSearch = "search";
inline constexpr std::string_view kChase = "chase";
inline constexpr std::string_view kHunt = "hunt";
inline constexpr std::string_view kKill = "kill";

inline constexpr float kStartSpeed = 0.5f;       // agent and animation, first tick
inline constexpr float kAlertSpeed = 1.5f;       // after a sighting or the alert walk
inline constexpr float kQueryRadius = 20;        // nearest walkable point around a wander target
inline constexpr float kAlertStep = 5;           // alertness added by the alert walk
inline constexpr float kSearchWait = 0.5f;       // seconds of searching after a walk
inline constexpr float kSearchTurn = 30;         // degrees per second while searching
inline constexpr float kCatchDistance = 20;      // straight-line limit of a catch
inline constexpr float kCatchSlack = 1;          // added to the stopping distance for a catch
inline constexpr float kSightPitch = 1.2f;
inline constexpr float kKillPitch = 0.7f;
inline constexpr float kResetDelay = 1;
inline constexpr float kInstDelay = 2;
inline constexpr float kIdleSearchDelay = 1;

inline constexpr std::string_view kVelocityParam = "velocity";
inline constexpr std::string_view kDeadTrigger = "dead";
inline constexpr std::string_view kEyes = "eyes";
inline constexpr std::array<std::string_view, 2> kBodyNames{"player1", "player2"};

inline constexpr int kDefaultPagesTotal = 4;
inline std::string pages_text(int found, int total) {
  return "Pages " + std::to_string(found) + "/" + std::to_string(total);
}

}  // namespace game::hunt
