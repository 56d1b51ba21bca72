#pragma once
// The shop's two tables: the eight upgrades, delivered as loose parts, and the six packs.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/math.h"
#include "shared/vocabulary_types.h"

namespace game {

// Where a delivered loose part is found: a loose-part field of this client's own player's
// car-interaction component, or a field of the shop itself.
enum class PartHome : std::uint8_t { player, shop };

struct Delivered {
  PartHome home;
  std::string_view field;
  wy::Vec3 offset;  // from the delivery point, in world axes
};

struct ItemRow {
  std::string_view select;  // select handler
  std::string_view buy;     // buy handler, bound to the confirm button
  std::string_view call;    // delivery call and its receiver
  int price;
  Text line;                // the confirmation text's first line
  std::string_view button;  // the card's button field
  std::string_view label;   // the card's label field
  std::array<Delivered, 4> part_slots;
  std::uint8_t part_count;

  constexpr std::span<const Delivered> parts() const { return {part_slots.data(), part_count}; }
};

namespace shop_rows {
constexpr Delivered at(PartHome h, std::string_view f, float x = 0) { return {h, f, {x, 0, 0}}; }
constexpr Delivered up(std::string_view f, float y) { return {PartHome::shop, f, {0, y, 0}}; }
constexpr Delivered shop(std::string_view f) { return {PartHome::shop, f, {}}; }
}  // namespace shop_rows

inline constexpr std::array<ItemRow, 8> kItems = [] {
  using namespace shop_rows;
  return std::array<ItemRow, 8>{{
      {"isSeatBool", "BuySeat", "TpNewSeat", 1800, {"Сиденья x2(1800$) ", "Seats x2(1800$) "}, "ButtonSeat",
       "TextSeat", {at(PartHome::player, "newSeat1"), at(PartHome::player, "newSeat2", 0.75f)}, 2},
      {"isRulBool", "BuyRul", "TpNewRul", 590, {"Руль x1(590$) ", "Steering wheel x1(590$) "}, "ButtonRul",
       "TextRul", {at(PartHome::player, "NewRul")}, 1},
      {"isNewWheel1", "BuyNewWheel1", "transofrm", 2950, {"Колёса спорт x4(2950$) ", "Wheels Sport x4(2950$) "},
       "ButtonNewWheel1", "TextNewWheel1",
       {up("newwheel1FL", 0), up("newwheel1FR", 0.25f), up("newwheel1RL", 0.5f), up("newwheel1RR", 0.75f)}, 4},
      {"isNewWheel2", "BuyNewWheel2", "transofrm2", 2450, {"Колёса x4(2450$) ", "Wheels x4(2450$) "},
       "ButtonNewWheel2", "TextNewWheel2",
       {up("newwheel2FL", 0), up("newwheel2FR", 0.25f), up("newwheel2RL", 0.5f), up("newwheel2RR", 0.75f)}, 4},
      {"isNewCompressor", "BuyNewCompressor", "transoform3", 3590,
       {"Компрессор спорт x1(3590$) ", "Compressor Sport x1(3590$) "}, "ButtonNewCompressor", "TextNewCompressor",
       {shop("NewCompressor")}, 1},
      {"isNewCam", "BuyNewCam", "transoform4", 1650, {"Распредвал спорт x1(1650$) ", "Camshaft Sport x1(1650$) "},
       "ButtonNewCam", "TextNewCam", {shop("NewCam")}, 1},
      {"isNewCzulindr", "BuyNewCzunlindr", "transoform5", 2000, {"Поршни спорт x4(2000$) ", "Pistons Sport x4(2000$) "},
       "ButtonCzunlidr", "TextCzunlidr", {shop("NewCzunlidr")}, 1},
      {"isNewSpoiler", "BuyNewSpoiler", "transoform6", 1400, {"Спойлер спорт x1(1400$) ", "Spoiler Sport x1(1400$) "},
       "ButtonSpoiler", "TextSpoiler", {shop("NewSpoiler")}, 1},
  }};
}();

// The shop's own loose-part fields, in declaration order.
inline constexpr std::array<std::string_view, 12> kShopPartFields{
    "newwheel1FL", "newwheel1FR", "newwheel1RL", "newwheel1RR", "newwheel2FL", "newwheel2FR",
    "newwheel2RL", "newwheel2RR", "NewCompressor", "NewCam", "NewCzunlidr", "NewSpoiler",
};

enum class Vital : std::uint8_t { water, health };

struct PackRow {
  std::string_view handler;
  int price;
  Vital vital;
  float amount;
};

inline constexpr std::array<PackRow, 6> kPacks{{
    {"water25", 99, Vital::water, 25},
    {"water50", 149, Vital::water, 50},
    {"water100", 249, Vital::water, 100},
    {"health25", 99, Vital::health, 25},
    {"health50", 149, Vital::health, 50},
    {"health100", 249, Vital::health, 100},
}};

constexpr std::string_view vital_field(Vital v) { return v == Vital::water ? "water" : "health"; }

}  // namespace game
