#pragma once
// The economy's stored preferences, each read or written in one place.
#include <string>

#include "platform/core/world.h"

namespace game::econ {

std::string stored_language(wy::World& w);   // "Language"; empty when missing
int stored_wallet(wy::World& w);             // "coinsCount"; 0 when missing
void store_wallet(wy::World& w, int coins);  // "coinsCount"

}  // namespace game::econ
