/*
 * Describes the stored preferences format as a compile-time table and gives each key a C++ type. A
 * key's spelling is named once, a row of kPrefKeys ties that spelling to its stored type, its
 * missing-key rule and its part in the offline wipe, and a typed constant then points at the row.
 * Code that holds only text goes through find_pref() and must cope with nullptr; code that uses a
 * typed constant has had name and type checked by the compiler. Nothing here reads or writes
 * storage itself.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

// TypedPref derives one of these from its C++ type and compares it with the row. The trailing
// underscores are needed because int and float are keywords.
enum class PrefType : std::uint8_t { int_, float_, string };

// What a reader does about a missing key.
enum class PrefMissing : std::uint8_t {
  // Cannot tell an absent key from a stored default: PlayerX has missing 0, so absent and stored 0
  // read alike.
  value,           // reads `missing` (numbers) or the empty string
  // Under this rule the stored number does not count: a stored 0 is as present as a stored 1.
  absent,          // only the key's presence is tested
  // Separates an absent key from a stored 0 or empty string, which `value` cannot do. username and
  // Sens use it.
  presence_first,  // presence is tested before the value is read
  unread,          // no game code reads it
};

// One row of the format. Rows are filled by position, so a field inserted in the middle shifts the
// values of the longer rows: offlineMode writes 0, 0 only to reach `wiped`.
struct PrefKey {
  // Views a string literal, so it owns nothing and stays valid for the whole run.
  std::string_view key;
  PrefType type;
  PrefMissing missing_rule;
  // A double so that one field serves int and float rows alike; string rows leave it at 0, where
  // it has no use.
  double missing = 0;        // what a reader takes when the key is absent
  // Differs from `missing` only for MVolume and Volumee, with 1 there and 0 here, so their two
  // readers disagree until the key is stored.
  double missing_alt = 0;    // second reader's default where two readers differ (volume mixer)
  // Set for offlineMode, health, water and coinsCount. A new row survives the wipe unless it sets
  // this.
  bool wiped = false;        // deleted by the offline save wipe
};

namespace pref {
// The spellings are the format: matching is exact and case-sensitive, so respelling a literal
// makes it a different key, and find_pref() with the old text then returns nullptr.
inline constexpr std::string_view Language = "Language";
inline constexpr std::string_view ChooseLanguage = "ChooseLanguage";
inline constexpr std::string_view REGION = "REGION";
inline constexpr std::string_view username = "username";
inline constexpr std::string_view offlineMode = "offlineMode";
inline constexpr std::string_view PlayerX = "PlayerX";
inline constexpr std::string_view PlayerY = "PlayerY";
inline constexpr std::string_view PlayerZ = "PlayerZ";
inline constexpr std::string_view health = "health";
inline constexpr std::string_view water = "water";
inline constexpr std::string_view coinsCount = "coinsCount";
inline constexpr std::string_view Sens = "Sens";
inline constexpr std::string_view MVolume = "MVolume";
inline constexpr std::string_view Volumee = "Volumee";
inline constexpr std::string_view QualityS = "QualityS";
inline constexpr std::string_view SettingShadow = "SettingShadow";
// Tested by presence alone, like ChooseLanguage, offlineMode and ads, although all four rows are
// typed int_.
inline constexpr std::string_view EnbOn = "EnbOn";
inline constexpr std::string_view CurrentCharacter = "CurrentCharacter";
inline constexpr std::string_view chosenSkin1 = "chosenSkin1";
inline constexpr std::string_view red = "red";
inline constexpr std::string_view green = "green";
inline constexpr std::string_view blue = "blue";
inline constexpr std::string_view red2 = "red2";
inline constexpr std::string_view green2 = "green2";
inline constexpr std::string_view blue2 = "blue2";
inline constexpr std::string_view DIEE = "DIEE";
inline constexpr std::string_view vozrd = "vozrd";
// From here to DiePlayer3 the rows are int_ and marked unread. They stay in the table so that the
// keys still resolve.
inline constexpr std::string_view ExitSplashScreen = "ExitSplashScreen";
inline constexpr std::string_view PLAYER1 = "PLAYER1";
inline constexpr std::string_view PLAYER2 = "PLAYER2";
inline constexpr std::string_view PLAYER3 = "PLAYER3";
inline constexpr std::string_view came1 = "came1";
inline constexpr std::string_view PickUp1 = "PickUp1";
inline constexpr std::string_view PickUp2 = "PickUp2";
inline constexpr std::string_view PickUp3 = "PickUp3";
inline constexpr std::string_view PickUpCamera = "PickUpCamera";
inline constexpr std::string_view PickUpLight = "PickUpLight";
inline constexpr std::string_view DiePlayer1 = "DiePlayer1";
inline constexpr std::string_view DiePlayer2 = "DiePlayer2";
inline constexpr std::string_view DiePlayer3 = "DiePlayer3";
inline constexpr std::string_view ads = "ads";
}  // namespace pref

// Every key of the stored preferences format.
inline constexpr std::array kPrefKeys{
    PrefKey{pref::Language, PrefType::string, PrefMissing::value},
    PrefKey{pref::ChooseLanguage, PrefType::int_, PrefMissing::absent},
    PrefKey{pref::REGION, PrefType::string, PrefMissing::value},  // empty counts as "eu"
    PrefKey{pref::username, PrefType::string, PrefMissing::presence_first},
    PrefKey{pref::offlineMode, PrefType::int_, PrefMissing::absent, 0, 0, true},
    PrefKey{pref::PlayerX, PrefType::float_, PrefMissing::value},
    PrefKey{pref::PlayerY, PrefType::float_, PrefMissing::value},
    PrefKey{pref::PlayerZ, PrefType::float_, PrefMissing::value},
    PrefKey{pref::health, PrefType::float_, PrefMissing::value, 0, 0, true},
    PrefKey{pref::water, PrefType::float_, PrefMissing::value, 0, 0, true},
    PrefKey{pref::coinsCount, PrefType::int_, PrefMissing::value, 0, 0, true},
    PrefKey{pref::Sens, PrefType::float_, PrefMissing::presence_first},
    PrefKey{pref::MVolume, PrefType::float_, PrefMissing::value, 1, 0},  // slider 1, mixer 0
    PrefKey{pref::Volumee, PrefType::float_, PrefMissing::value, 1, 0},
    PrefKey{pref::QualityS, PrefType::int_, PrefMissing::value},
    PrefKey{pref::SettingShadow, PrefType::int_, PrefMissing::value},
    PrefKey{pref::EnbOn, PrefType::int_, PrefMissing::absent},
    PrefKey{pref::CurrentCharacter, PrefType::int_, PrefMissing::value},
    PrefKey{pref::chosenSkin1, PrefType::int_, PrefMissing::value},
    PrefKey{pref::red, PrefType::float_, PrefMissing::value},
    PrefKey{pref::green, PrefType::float_, PrefMissing::value},
    PrefKey{pref::blue, PrefType::float_, PrefMissing::value},
    PrefKey{pref::red2, PrefType::float_, PrefMissing::value},
    PrefKey{pref::green2, PrefType::float_, PrefMissing::value},
    PrefKey{pref::blue2, PrefType::float_, PrefMissing::value},
    PrefKey{pref::DIEE, PrefType::int_, PrefMissing::value},
    PrefKey{pref::vozrd, PrefType::int_, PrefMissing::value},
    PrefKey{pref::ExitSplashScreen, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PLAYER1, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PLAYER2, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PLAYER3, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::came1, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PickUp1, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PickUp2, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PickUp3, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PickUpCamera, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::PickUpLight, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::DiePlayer1, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::DiePlayer2, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::DiePlayer3, PrefType::int_, PrefMissing::unread},
    PrefKey{pref::ads, PrefType::int_, PrefMissing::absent},
};

// The key's row, or nullptr for a key outside the format.
constexpr const PrefKey* find_pref(std::string_view key) {
  // A linear scan over a small fixed table. The keys are distinct, so the first match is the only
  // one.
  for (const auto& k : kPrefKeys)
    if (k.key == key) return &k;
  // Callers must test for this before using the row; the typed keys below never get here.
  return nullptr;
}

}  // namespace game

namespace game {

// A key of the format with the C++ type of its row, so that reading or writing it in another
// type does not compile. Built only at compile time from the row: a typed key naming no row,
// or a row of another type, is a compile error.
template <class T>
struct TypedPref {
  // The match is on the exact type: only int and float are singled out, and every other T takes
  // string.
  static constexpr PrefType type = std::is_same_v<T, int>     ? PrefType::int_
                                   : std::is_same_v<T, float> ? PrefType::float_
                                                              : PrefType::string;
  // Points into kPrefKeys, an inline variable with one address in the whole program. The
  // constructor cannot leave it null.
  const PrefKey* row;
  // The initialiser looks the name up first, so an unknown key stops there and the type test in
  // the body always has a row. FloatPref with "health" finds index 8, whose float_ matches;
  // IntPref with the same key does not compile.
  consteval explicit TypedPref(std::string_view key) : row(&kPrefKeys[index_of(key)]) {
    // Never thrown at run time: reaching a throw during constant evaluation is what makes the
    // compiler reject the key.
    if (row->type != type) throw "typed preference key of another type than its row";
  }
  // By index, not by find_pref(): comparing a constant's address with null is not a constant
  // expression in every compiler mode (sanitized builds).
  static consteval std::size_t index_of(std::string_view key) {
    // Yields a position, from which the constructor takes an address that is valid by
    // construction.
    for (std::size_t i = 0; i < kPrefKeys.size(); ++i)
      if (kPrefKeys[i].key == key) return i;
    // Reached only when no row matched, and rejected by the compiler in the same way as the type
    // mismatch.
    throw "typed preference key naming no row";
  }
  // Hands back the row's own spelling, so storage calls need no second copy of the text.
  constexpr std::string_view key() const { return row->key; }
};
using IntPref = TypedPref<int>;
using FloatPref = TypedPref<float>;
using StringPref = TypedPref<std::string>;

// Every key of the format, typed.
namespace prefkey {
// Each constant repeats its row's type in its alias, and a disagreement stops the build. The
// reverse is not checked: a row without a constant here still compiles, and is then reachable only
// by find_pref().
inline constexpr StringPref Language{pref::Language};
inline constexpr IntPref ChooseLanguage{pref::ChooseLanguage};
inline constexpr StringPref REGION{pref::REGION};
inline constexpr StringPref username{pref::username};
inline constexpr IntPref offlineMode{pref::offlineMode};
inline constexpr FloatPref PlayerX{pref::PlayerX};
inline constexpr FloatPref PlayerY{pref::PlayerY};
inline constexpr FloatPref PlayerZ{pref::PlayerZ};
inline constexpr FloatPref health{pref::health};
inline constexpr FloatPref water{pref::water};
inline constexpr IntPref coinsCount{pref::coinsCount};
inline constexpr FloatPref Sens{pref::Sens};
// The type covers only the value; the differing defaults of MVolume and Volumee stay in the row,
// reached through `row`.
inline constexpr FloatPref MVolume{pref::MVolume};
inline constexpr FloatPref Volumee{pref::Volumee};
inline constexpr IntPref QualityS{pref::QualityS};
inline constexpr IntPref SettingShadow{pref::SettingShadow};
inline constexpr IntPref EnbOn{pref::EnbOn};
inline constexpr IntPref CurrentCharacter{pref::CurrentCharacter};
inline constexpr IntPref chosenSkin1{pref::chosenSkin1};
inline constexpr FloatPref red{pref::red};
inline constexpr FloatPref green{pref::green};
inline constexpr FloatPref blue{pref::blue};
inline constexpr FloatPref red2{pref::red2};
inline constexpr FloatPref green2{pref::green2};
inline constexpr FloatPref blue2{pref::blue2};
inline constexpr IntPref DIEE{pref::DIEE};
inline constexpr IntPref vozrd{pref::vozrd};
// An unread key gets a typed constant too, since the constructor checks name and type but not the
// missing-key rule.
inline constexpr IntPref ExitSplashScreen{pref::ExitSplashScreen};
inline constexpr IntPref PLAYER1{pref::PLAYER1};
inline constexpr IntPref PLAYER2{pref::PLAYER2};
inline constexpr IntPref PLAYER3{pref::PLAYER3};
inline constexpr IntPref came1{pref::came1};
inline constexpr IntPref PickUp1{pref::PickUp1};
inline constexpr IntPref PickUp2{pref::PickUp2};
inline constexpr IntPref PickUp3{pref::PickUp3};
inline constexpr IntPref PickUpCamera{pref::PickUpCamera};
inline constexpr IntPref PickUpLight{pref::PickUpLight};
inline constexpr IntPref DiePlayer1{pref::DiePlayer1};
inline constexpr IntPref DiePlayer2{pref::DiePlayer2};
inline constexpr IntPref DiePlayer3{pref::DiePlayer3};
inline constexpr IntPref ads{pref::ads};
}  // namespace prefkey

}  // namespace game
