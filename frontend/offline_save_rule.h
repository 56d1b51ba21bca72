#pragma once
// The single-player save file loads on start only in offline play: online, one client's
// single-player progress would show on its car alone and the room's clients would disagree
// about the shared car. The application installs this on each world it makes.
namespace wy {
class World;
}

namespace game {

void install_offline_save_rule(wy::World& w);

}  // namespace game
