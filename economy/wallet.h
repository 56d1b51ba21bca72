#pragma once
// The wallet: the game's one money value, one per world (a running game), never sent over the
// network. Both operations refuse a negative amount and stop at the limits of an int, so no
// caller can wrap it around.
#include "platform/core/world.h"

namespace game {

class Wallet {
 public:
  explicit Wallet(wy::World& w) : world_(w) {}

  int coins = 0;

  // Adds `count` (oil sale, rewarded video). False, with a warning, for a negative amount.
  bool add(int count, std::string_view who);
  // Takes `count` without testing the balance (fuel pump): the wallet may go below zero.
  bool subtract(int count, std::string_view who);

 private:
  wy::World& world_;
};

}  // namespace game
