#pragma once
// What single player keeps between runs. The offline save is the pause panel's exit step;
// the partial save (position and marker) runs on every focus and pause change. Both store
// nothing online: an online position or balance must not leak into single player. A partner
// that is missing skips its own step with a log line, never the others.
#include <string_view>

namespace wy {
class AutoSave;
class Component;
class SceneObject;
class World;
}  // namespace wy

namespace game {

struct OfflineSaveParts {
  wy::SceneObject* savingPanel = nullptr;
  const wy::Component* mission = nullptr;  // `MissionComplite`: `player` is the root saved
  const wy::Component* vitals = nullptr;   // `healthPlayer`: `health` and `water`
  wy::AutoSave* autoSave = nullptr;        // without one the save file is not written
};

// The six steps, in order; `who` names the caller in log lines. Offline only.
void take_offline_save(wy::World& w, const OfflineSaveParts& parts, std::string_view who);

// "PlayerX/Y/Z" from `player` of the car-interaction component, and the marker when absent.
// False when the position could not be read (the marker is still written); `quiet` leaves
// that unlogged.
bool store_position_and_marker(wy::World& w, const wy::Component* mission, std::string_view who, bool quiet = false);

}  // namespace game
