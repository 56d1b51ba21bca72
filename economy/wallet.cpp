/*
 * Changes the balance in a wider integer, then cuts the result to the range of an int.
 */
#include "economy/wallet.h"

#include <limits>

namespace game {

namespace {
int saturate(long long v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

bool Wallet::add(int count, std::string_view who) {
  if (count < 0) {
    world_.log().warn("{}: a negative amount {} is not added to the wallet", who, count);
    return false;
  }
  // Widened before the addition: 2147483647 plus 1 gives 2147483648, which `saturate` brings back
  // to 2147483647, where an int sum would overflow.
  coins = saturate(static_cast<long long>(coins) + count);
  return true;
}

bool Wallet::subtract(int count, std::string_view who) {
  if (count < 0) {
    world_.log().warn("{}: a negative amount {} is not taken from the wallet", who, count);
    return false;
  }
  coins = saturate(static_cast<long long>(coins) - count);
  return true;
}

}  // namespace game
