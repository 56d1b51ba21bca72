#pragma once
// The economy's remote calls, each with the component whose receiver of that name runs on
// every client: eight deliveries on the shop canvas, the pump's fill, the barrel's filling
// and the sale.
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

enum class EconomyReceiver : std::uint8_t { BuyManager, gasbakfree, Work1, sellingOil };

struct EconomyCall {
  std::string_view name;
  EconomyReceiver receiver;
  std::string_view receiver_type;  // its registered type name
};

inline constexpr std::array kEconomyCalls{
    EconomyCall{"TpNewSeat", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"TpNewRul", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transofrm", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transofrm2", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transoform3", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transoform4", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transoform5", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"transoform6", EconomyReceiver::BuyManager, "BuyManager"},
    EconomyCall{"ZapravkaPun", EconomyReceiver::gasbakfree, "gasbakfree"},
    EconomyCall{"sss4", EconomyReceiver::Work1, "Work1"},
    EconomyCall{"prodat", EconomyReceiver::sellingOil, "sellingOil"},
};

}  // namespace game
