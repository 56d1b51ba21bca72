#pragma once
// The economy's texts, Russian and English; a language code other than empty, "Ru" and "Eng"
// leaves a label as it was.
#include "shared/vocabulary_types.h"

namespace game::texts {

inline constexpr Text kConfirm{"Подтвердите покупку", "Confirm purchase"};
inline constexpr Text kDelivery{"Товар будет доставлен к вашему гаражу", "The product will be delivered to your garage"};
inline constexpr Text kNoMoney{"Недостаточно средств", "Not enough money"};
inline constexpr Text kLitre{"Л", "L"};
inline constexpr Text kPumpSign{"1Л = 10$", "1L = 10$"};
inline constexpr Text kGaugeUnit{"/100Л", "/100L"};
inline constexpr Text kSellTitle{"Продать нефть", "Sell oil"};
inline constexpr Text kSellPrice{"1Л = 15$", "1L = 15$"};
inline constexpr Text kOfferHead{"Имеется: ", "You have: "};
inline constexpr Text kOfferUnit{" Л  ~ ", " L  ~ "};
inline constexpr Text kNeedBarrel{"Нужна бочка", "Need barrel"};
inline constexpr Text kSalePoint{"Продажа нефти", "Sell oil"};

}  // namespace game::texts
