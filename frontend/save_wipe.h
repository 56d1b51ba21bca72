#pragma once
// The offline save wipe: forgets the single-player game (its marker, vitals, wallet and save
// file) so the next start cannot continue it. The player's position keys stay; nothing reads
// them without the marker.
namespace wy {
class World;
}

namespace game {

void offline_save_wipe(wy::World& w);

}  // namespace game
