/*
 * Checks the lookup functions over the shared tables by calling them with known keys and comparing
 * the row that comes back with an expected field, or with null where the key must miss. The
 * dispatch tests go further: one fixes which row wins when several could match, and one feeds each
 * row its own text. Expectations that read straight through a returned pointer take it for granted
 * that the key exists, so renaming a key in a table means changing it here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/dispatch_table.h"
#include "shared/fit_table.h"
#include "shared/language.h"
#include "shared/part_table.h"
#include "shared/prefs.h"
#include "shared/remote_calls.h"

namespace {

using namespace game;

TEST(MatchDispatch, FirstMatchingRowWinsAndComparesExactly) {
  struct Case {
    const char* tag;
    const char* name;
    int row;  // 0: a miss
  };
  const Case cases[] = {
      {"Engine", "EngineCar", 62},      // the tag row comes before the name row
      {"Untagged", "EngineCar", 64},
      {"LeftWheel", "FL", 46},
      {"Untagged", "FL", 47},
      {"SeatOld1Pick", "Seat", 1},
      {"Mission3", "Door", 86},         // the door fit point, not the other use of the tag
      {"benz2", "", 40},
      {"FUSE", "", 117},
      {"ZadPass1", "", 108},
      {"Untagged", "barrelFake", 124},
      {"WheelNew1FL", "x", 0},          // a name row is not met by a tag
      {"engine", "enginecar", 0},       // case matters
      {"Untagged", "Ground", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    const DispatchRow* row = match_dispatch(c.tag, c.name);
    // A miss comes back as null and is folded to 0, which cannot be mistaken for a row because row
    // numbers start at 1.
    EXPECT_EQ(row ? row->number : 0, c.row) << c.tag << " / " << c.name;
  }
}

TEST(MatchDispatch, EveryRowIsReachedByItsOwnText) {
  for (const auto& row : kDispatchTable) {
    const bool tag = row.match.test == TestKind::tag;
    // Addresses are compared, so an earlier row with the same test and text would fail here. The
    // unused side gets "Untagged" or an empty name, which match no row, so the row can only be
    // reached through its own kind of test.
    EXPECT_EQ(match_dispatch(tag ? row.match.text : "Untagged", tag ? "" : row.match.text), &row) << row.number;
  }
}

TEST(PartLookups, FindByEveryKey) {
  EXPECT_EQ(find_part_by_tag("Czulindr")->part, Part::czulindr);
  EXPECT_EQ(find_part_by_name("RulNew")->part, Part::NewRul);
  // "RulNew" has just been found by name, so the miss by tag shows that the kind of test belongs
  // to the key.
  EXPECT_EQ(find_part_by_tag("RulNew"), nullptr);
  EXPECT_EQ(find_part_by_tag("benz2"), nullptr);  // a ray target only; the canister is found by "benz1"
  EXPECT_EQ(find_part_by_field("newSeat2")->part, Part::newSeat2);
  EXPECT_EQ(find_part_by_pick_handler("PickSeatDriver2")->part, Part::newSeat1);
  EXPECT_EQ(find_part_by_pick_handler("Czulindr")->part, Part::czulindr);
  EXPECT_EQ(find_part_by_carried_flag("wheelFR")->part, Part::wheel2);
  EXPECT_EQ(find_part_by_fit_event("FRwheelActive")->part, Part::wheel2);
  EXPECT_EQ(find_part_by_drop_handler("DropOil")->part, Part::OilPan);
  EXPECT_EQ(find_part_by_drop_call("DropRightLeftPun")->part, Part::RightLight);
  EXPECT_EQ(find_part_by_drop_call("dropkapot"), nullptr);
  EXPECT_EQ(find_fit_by_call("NewCollectSpoilerPUN")->part, Part::NewSpoiler);
  EXPECT_EQ(find_fit_by_handler("DownEngine")->point.site, FitSite::slot);
  EXPECT_TRUE(fit_row(Part::Barrel).sets_work_barrel);
  EXPECT_EQ(fit_row(Part::Crunk).end, EndState::engine);
  // A part row holds only a key for its drop and claim behaviour; a second lookup turns that key
  // into the row with the details, so both steps are exercised here.
  EXPECT_EQ(drop_variant_row(part_row(Part::wheel1).drop).ignored_while_fitted, true);
  EXPECT_EQ(claim_row(part_row(Part::Detal02).claim).anchor, "ZadTrigger3");
}

TEST(Language, OnlyEmptyRuAndEngSelectATextOthersLeaveTheLabel) {
  const Text t{"Взять", "Take"};
  struct Case {
    const char* code;
    const char* text;  // nullptr: the label stays as it was
  };
  const Case cases[] = {{"", "Взять"}, {"Ru", "Взять"}, {"Eng", "Take"}, {"Por", nullptr},
                        {"Ukr", nullptr}, {"ru", nullptr}, {"eng", nullptr}};
  for (const auto& c : cases) {
    // No value is the sign to leave the label alone, so "Por" must give an empty result and not an
    // empty string. "ru" ends the same way because codes are compared with case.
    auto picked = pick(t, lang_of(c.code));
    if (c.text) {
      EXPECT_EQ(picked, std::string_view(c.text)) << c.code;
    } else {
      EXPECT_FALSE(picked) << c.code;
    }
  }
}

TEST(RemoteCallLookup, FindsGroupReceiverAndArgument) {
  const RemoteCall* claim = find_remote_call("ClaimBenz");
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(claim->int_arg);
  EXPECT_EQ(find_remote_call("DropValvesCoverPan")->group, CallGroup::drop);
  EXPECT_EQ(find_remote_call("CrunkActive")->receiver, Receiver::EngineCollection);
  // "CrunkActive" and "EngineActive" have the same shape but different receivers, so the receiver
  // has to be read from the table and cannot be worked out from the name.
  EXPECT_EQ(find_remote_call("EngineActive")->receiver, Receiver::PVCARTAG);
  EXPECT_EQ(find_remote_call("falseEngine")->group, CallGroup::car_removal);
  EXPECT_EQ(find_remote_call("PlayerDieText3")->receiver, Receiver::diepanel);
  EXPECT_EQ(find_remote_call("PUNCloseDoor2")->group, CallGroup::door);
  EXPECT_EQ(find_remote_call("StartEnginePun")->group, CallGroup::engine_start);
  EXPECT_EQ(find_remote_call("playAnim")->receiver, Receiver::funpashalka);
  EXPECT_EQ(find_remote_call("Drop")->group, CallGroup::safe_zone);
  EXPECT_EQ(find_remote_call("SetNullAsParent")->group, CallGroup::trap_unused);
  EXPECT_EQ(find_remote_call("startenginepun"), nullptr);
}

TEST(PrefLookup, MissingRules) {
  EXPECT_EQ(find_pref("Sens")->missing_rule, PrefMissing::presence_first);
  EXPECT_EQ(find_pref("MVolume")->missing, 1.0);
  // This key has two different defaults, 1.0 and 0.0, so code that reads it has to choose between
  // missing and missing_alt.
  EXPECT_EQ(find_pref("MVolume")->missing_alt, 0.0);
  EXPECT_TRUE(find_pref("coinsCount")->wiped);
  EXPECT_FALSE(find_pref("PlayerX")->wiped);  // the wipe leaves the position
  EXPECT_EQ(find_pref("language"), nullptr);
}

}  // namespace
