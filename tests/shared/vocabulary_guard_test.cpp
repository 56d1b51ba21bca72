// Compares the code tables with the checked-in vocabulary list, string by string and in
// order, so that an accidental "fix" of an irregular name fails here.

#include <gtest/gtest.h>

#include <string>

#include "shared/claim_calls.h"
#include "shared/dispatch_table.h"
#include "shared/economy_calls.h"
#include "shared/drop_step.h"
#include "shared/fit_table.h"
#include "shared/hud.h"
#include "shared/openings.h"
#include "shared/part_table.h"
#include "shared/prefs.h"
#include "shared/prompts.h"
#include "shared/remote_calls.h"
#include "shared/seats.h"
#include "shared/tags.h"
#include "tests/shared/vocabulary_list.h"

namespace {

using namespace game;
using vocab_test::records;
using vocab_test::split;
using vocab_test::str;

std::string test_name(TestKind t) { return t == TestKind::tag ? "tag" : "name"; }
// Gives the form used in the list, such as "tag:Engine" or "name:EngineCar", so a match that
// changes its kind of test fails even if its text stays the same.
std::string match_text(const Match& m) { return test_name(m.test) + ":" + str(m.text); }
std::string button_name(Button b) { return b == Button::action ? "action" : b == Button::take_out ? "takeout" : "drop"; }

// Joins the targets in table order as button, test and text, for example "action:tag:FUSE".
// Reordering the targets of a pick therefore counts as a difference.
std::string targets_text(const PickHandler& p) {
  std::string out;
  for (const auto& t : p.targets()) {
    if (!out.empty()) out += ",";
    out += button_name(t.button) + ":" + match_text(t.match);
  }
  return out;
}

// The comma is added only once the output holds some text, so empty items are not treated alike:
// an empty item before "a" gives "a", but one after it gives "a,". Lists with unused slots have to
// be filtered before they come here.
std::string join(std::span<const std::string_view> items) {
  std::string out;
  for (auto s : items) {
    if (!out.empty()) out += ",";
    out += s;
  }
  return out;
}

// Pins the sizes of the three largest lists, so a list that did not load fails here with its path
// in the message. Adding a part or a dispatch row means changing these counts along with the table
// and the list.
TEST(VocabularyList, IsPresent) {
  ASSERT_EQ(records("part").size(), 52u) << "vocabulary list missing or damaged: " << WY_VOCABULARY_TSV;
  ASSERT_EQ(records("fit").size(), 52u);
  ASSERT_EQ(records("dispatch").size(), 125u);
}

TEST(VocabularyList, PartTable) {
  const auto& list = records("part");
  ASSERT_EQ(list.size(), kPartTable.size());
  // Rows are paired by position, so moving a part within the table fails even when none of its
  // strings change.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& want = list[i];
    const auto& row = kPartTable[i];
    SCOPED_TRACE("part row " + std::to_string(i + 1) + " " + want[0]);
    EXPECT_EQ(str(row.field), want[0]);
    EXPECT_EQ(match_text(row.found_by), want[1]);
    EXPECT_EQ(row.found_when == FoundWhen::every_tick_while_unset, want[2] == "yes");
    EXPECT_EQ(str(row.carried_flag), want[3]);
    EXPECT_EQ(str(row.fit_event), want[4]);
    // Column 7 holds the second pick handler and is empty for a part with one, so it decides how
    // many picks the row must have. The columns for the second pick are read only when there are
    // two.
    ASSERT_EQ(row.picks().size(), want[7].empty() ? 1u : 2u);
    EXPECT_EQ(str(row.picks()[0].handler), want[5]);
    EXPECT_EQ(targets_text(row.picks()[0]), want[6]);
    if (row.picks().size() == 2) {
      EXPECT_EQ(str(row.picks()[1].handler), want[7]);
      EXPECT_EQ(targets_text(row.picks()[1]), want[8]);
    }
    EXPECT_EQ(str(claim_row(row.claim).name), want[9]);
    EXPECT_EQ(join(row.clears()), want[10]);
    EXPECT_EQ(str(row.drop_handler), want[11]);
    EXPECT_EQ(str(row.drop_call), want[12]);
    // The list writes the drop variant as a letter, made from the enumerator's value: 0 gives A, 1
    // gives B, 2 gives C. Reordering the enumerators would shift the letters.
    EXPECT_EQ(std::string(1, static_cast<char>('A' + static_cast<int>(row.drop))), want[13]);
  }
}

TEST(VocabularyList, ClaimCalls) {
  const auto& list = records("claim");
  ASSERT_EQ(list.size(), kClaimCalls.size());
  // Indexed by the enumerator's value, so the texts must stay in the order of the enum; the same
  // holds for the arrays of words in the tests below.
  const char* colliders[] = {"mesh collider disabled", "untouched", "box collider disabled"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& c = kClaimCalls[i];
    // Claim rows must stand in enumerator order, with call i at index i.
    EXPECT_EQ(static_cast<std::size_t>(c.call), i);
    EXPECT_EQ(str(c.name), list[i][0]);
    EXPECT_EQ(c.activates, list[i][1] == "yes");
    EXPECT_EQ(str(c.anchor), list[i][2]);
    EXPECT_EQ(colliders[static_cast<int>(c.collider)], list[i][3]);
    EXPECT_EQ(c.interpolation_none, list[i][4] == "yes");
  }
}

TEST(VocabularyList, FitTable) {
  const auto& list = records("fit");
  ASSERT_EQ(list.size(), kFitTable.size());
  const char* sites[] = {"car", "slot", "stand"};
  const char* ends[] = {"parked", "car", "car untagged", "engine", "hidden", "in place"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& want = list[i];
    const auto& row = kFitTable[i];
    SCOPED_TRACE("fit row " + std::to_string(i + 1) + " " + want[0]);
    EXPECT_EQ(str(part_row(row.part).field), want[0]);
    EXPECT_EQ(sites[static_cast<int>(row.point.site)], want[1]);
    EXPECT_EQ(match_text(row.point.match), want[2] + ":" + want[3]);
    EXPECT_EQ(str(row.fit_handler), want[4]);
    EXPECT_EQ(str(row.fit_call), want[5]);
    EXPECT_EQ(str(row.drop_handler), want[6]);
    EXPECT_EQ(ends[static_cast<int>(row.end)], want[7]);
    const std::string& extra = want[8];
    // One text column describes both the collider and the barrel flag. With no collider change it
    // must be empty, and the solid cases need an exact text, so a row that sets the work barrel
    // can only pass with mesh_on.
    switch (row.collider) {
      case FitCollider::none: EXPECT_EQ(extra, ""); break;
      // The list uses the same words for a solid box and a solid mesh, so it cannot tell these two
      // apart.
      case FitCollider::box_solid:
      case FitCollider::mesh_solid: EXPECT_EQ(extra, "collider solid"); break;
      // Searching backwards from position 0 can only match at the start, so this is a prefix test
      // and further text, such as the barrel note, may follow.
      case FitCollider::mesh_on: EXPECT_EQ(extra.rfind("mesh collider on", 0), 0u) << extra; break;
    }
    EXPECT_EQ(row.sets_work_barrel, extra.find("WorkBarrelActive true") != std::string::npos);
    EXPECT_EQ(row.relay == Relay::car ? "car" : "stand", want[9]);
  }
}

// Writes each binding as button, flag and handler with colons between. An empty flag keeps its
// place, so a binding without one shows two colons in a row, as in "action::" followed by the
// handler.
std::string bindings_text(const DispatchRow& row) {
  std::string out;
  for (const auto& b : row.bindings()) {
    if (!out.empty()) out += ",";
    out += button_name(b.button) + ":" + str(b.flag) + ":" + str(b.handler);
  }
  return out;
}

TEST(VocabularyList, DispatchTable) {
  const auto& list = records("dispatch");
  ASSERT_EQ(list.size(), kDispatchTable.size());
  const char* kinds[] = {"take", "fit", "front seat", "rear seat", "handle"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& want = list[i];
    const auto& row = kDispatchTable[i];
    SCOPED_TRACE("dispatch row " + want[0] + " " + want[2]);
    EXPECT_EQ(std::to_string(row.number), want[0]);
    EXPECT_EQ(test_name(row.match.test), want[1]);
    EXPECT_EQ(str(row.match.text), want[2]);
    EXPECT_EQ(kinds[static_cast<int>(row.kind)], want[3]);
    EXPECT_EQ(bindings_text(row), want[4]);
    // A row without a fallback has an empty column and not a lone colon, so the empty case is
    // handled before the two parts are joined.
    EXPECT_EQ(row.fallback.empty() ? "" : str(row.fallback.field) + ":" + str(row.fallback.tag), want[5]);
    // The marker separates a label that the row leaves alone from one that it writes as empty
    // text, which would otherwise look the same in the list.
    if (want[6] == "(untouched)") {
      EXPECT_FALSE(row.label.written);
      EXPECT_EQ(want[7], "(untouched)");
    } else {
      EXPECT_TRUE(row.label.written);
      EXPECT_EQ(str(row.label.text.ru), want[6]);
      EXPECT_EQ(str(row.label.text.en), want[7]);
    }
  }
}

TEST(VocabularyList, HandlePromptsAndKindPrompts) {
  std::size_t handles = 0;
  for (const auto& want : records("prompt")) {
    // The first column is a dispatch row number counted from 1, so one is taken off to get the
    // index.
    const auto& row = kDispatchTable[std::stoul(want[0]) - 1];
    SCOPED_TRACE("handle row " + want[0]);
    EXPECT_EQ(row.kind, RowKind::handle);
    EXPECT_EQ(str(row.open_prompt.ru), want[1]);
    EXPECT_EQ(str(row.open_prompt.en), want[2]);
    EXPECT_EQ(str(row.close_prompt.ru), want[3]);
    EXPECT_EQ(str(row.close_prompt.en), want[4]);
    ++handles;
  }
  for (const auto& row : kDispatchTable)
    if (row.kind != RowKind::handle) {
      // Rows of other kinds must leave these prompts empty; the check samples the Russian opening
      // text and the English closing text.
      EXPECT_TRUE(row.open_prompt.ru.empty() && row.close_prompt.en.empty()) << row.number;
    }
  // Without this count the test would pass its first loop when the list had no prompt records at
  // all.
  EXPECT_EQ(handles, 6u);

  auto texts = [](const Text& t) { return str(t.ru) + "|" + str(t.en); };
  std::map<std::string, std::string> kind_texts;
  // A kind without text may come as a record of one column, so the second is read only if it is
  // there. A kind missing from the list reads as empty below and fails, because the expected text
  // holds at least the bar.
  for (const auto& r : records("kind")) kind_texts[r[0]] = r.size() > 1 ? r[1] : "";
  EXPECT_EQ(kind_texts["take row"], texts(prompt::take));
  EXPECT_EQ(kind_texts["fit row"], texts(prompt::fit));
  EXPECT_EQ(kind_texts["rear-seat row"], texts(prompt::sit));
  // A front seat can be sat in or taken out, so its entry is four texts: the sit prompt in Russian
  // and English, then the take prompt in both.
  EXPECT_EQ(kind_texts["front-seat row"], texts(prompt::sit) + "|" + texts(prompt::take));
  EXPECT_EQ(kind_texts["drop"], texts(prompt::drop));
}

// Checks the order of the drop step, which the set comparison in the invariant tests cannot see:
// swapping two parts passes there and fails here.
TEST(VocabularyList, DropStepOrder) {
  const auto& list = records("dropstep");
  ASSERT_EQ(list.size(), kDropStepOrder.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& row = part_row(kDropStepOrder[i]);
    EXPECT_EQ(str(row.carried_flag), list[i][1]) << "drop step " << i + 1;
    EXPECT_EQ(str(row.drop_handler), list[i][2]) << "drop step " << i + 1;
  }
}

TEST(VocabularyList, HudReferences) {
  const auto& list = records("hud");
  ASSERT_EQ(list.size(), kHudRefs.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(str(kHudRefs[i].field), list[i][0]);
    // A record for a reference without a tag may end early, so a missing third column counts as an
    // empty tag.
    EXPECT_EQ(str(kHudRefs[i].tag), list[i].size() > 2 ? list[i][2] : "") << list[i][0];
  }
}

TEST(VocabularyList, PreferenceKeys) {
  const auto& list = records("pref");
  ASSERT_EQ(list.size(), kPrefKeys.size());
  const char* types[] = {"int", "float", "string"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& want = list[i];
    const auto& key = kPrefKeys[i];
    SCOPED_TRACE("preference " + want[0]);
    EXPECT_EQ(str(key.key), want[0]);
    EXPECT_EQ(types[static_cast<int>(key.type)], want[1]);
    const std::string& missing = want[3];
    switch (key.missing_rule) {
      // The absent rule ties two columns together: the list must also say "yes" in column 2.
      case PrefMissing::absent: EXPECT_EQ(missing, "absent"); EXPECT_EQ(want[2], "yes"); break;
      case PrefMissing::presence_first: EXPECT_EQ(missing, "presence_first"); break;
      case PrefMissing::unread: EXPECT_EQ(missing, "unread"); break;
      case PrefMissing::value: {
        // Taking one character from an empty column gives empty text, so that case fails here,
        // before the call below skips the first character.
        ASSERT_EQ(missing.substr(0, 1), "=");
        auto values = split(missing.substr(1), '|');
        // A string preference has no default text to compare, so the list may only give an empty
        // value for it.
        if (key.type == PrefType::string) {
          EXPECT_TRUE(values.empty() || values[0].empty());
        } else {
          ASSERT_FALSE(values.empty());
          EXPECT_EQ(key.missing, std::stod(values[0]));
          // One number stands for both defaults, while two are split at the bar: "=1|0" means 1
          // for missing and 0 for missing_alt.
          EXPECT_EQ(key.missing_alt, values.size() > 1 ? std::stod(values[1]) : key.missing);
        }
        break;
      }
    }
    EXPECT_EQ(key.wiped, want[4] == "yes");
  }
}

TEST(VocabularyList, RelayAndStandCalls) {
  const auto& install = records("install");
  ASSERT_EQ(install.size(), kCarInstallCalls.size());
  // The call name is in the second column of these records, unlike the removal, stand and
  // occupancy records, which have it in the first.
  for (std::size_t i = 0; i < install.size(); ++i) EXPECT_EQ(str(kCarInstallCalls[i]), install[i][1]);

  const auto& removal = records("removal");
  ASSERT_EQ(removal.size(), kCarRemovalCalls.size());
  for (std::size_t i = 0; i < removal.size(); ++i) {
    EXPECT_EQ(str(kCarRemovalCalls[i].name), removal[i][0]);
    // A removal that clears no flag may have a single column, which is read as an empty flag.
    EXPECT_EQ(str(kCarRemovalCalls[i].clears), removal[i].size() > 1 ? removal[i][1] : "");
  }

  const auto& stand = records("stand");
  ASSERT_EQ(stand.size(), kStandInstallCalls.size());
  for (std::size_t i = 0; i < stand.size(); ++i) EXPECT_EQ(str(kStandInstallCalls[i]), stand[i][0]);

  const auto& occupancy = records("occupancy");
  ASSERT_EQ(occupancy.size(), kSeatOccupancyCalls.size());
  for (std::size_t i = 0; i < occupancy.size(); ++i) EXPECT_EQ(str(kSeatOccupancyCalls[i]), occupancy[i][0]);
}

TEST(VocabularyList, EconomyCallsAndTheDeliveryPointTag) {
  const auto& calls = records("econcall");
  ASSERT_EQ(calls.size(), kEconomyCalls.size());
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(str(kEconomyCalls[i].name), calls[i][0]);
    EXPECT_EQ(str(kEconomyCalls[i].receiver_type), calls[i][1]);
  }
  // The size is asserted first because the next line reads the first record directly.
  ASSERT_EQ(records("shoptag").size(), 1u);
  EXPECT_EQ(str(tag::GameController), records("shoptag")[0][0]);
}

TEST(VocabularyList, SeatsAndOpenings) {
  const auto& seats = records("seat");
  ASSERT_EQ(seats.size(), kSeats.size());
  for (std::size_t i = 0; i < seats.size(); ++i) {
    const auto& want = seats[i];
    const auto& s = kSeats[i];
    SCOPED_TRACE("seat " + want[0]);
    // Drops unused slots before joining, since join would otherwise leave a stray comma for an
    // empty item after a filled one. The collected views still point at the table's text, and the
    // vector outlives the call to join.
    auto nonempty = [](std::span<const std::string_view> items) {
      std::vector<std::string_view> out;
      for (auto v : items)
        if (!v.empty()) out.push_back(v);
      return join(out);
    };
    EXPECT_EQ(str(s.sit_handler), want[0]);
    EXPECT_EQ(nonempty(s.sit_tags), want[1]);
    EXPECT_EQ(str(s.exit_handler), want[2]);
    EXPECT_EQ(str(s.door_open_flag), want[3]);
    EXPECT_EQ(str(s.door_close_handler), want[4]);
    EXPECT_EQ(str(s.occupancy_flag), want[5]);
    EXPECT_EQ(nonempty(s.entering_calls), want[6]);
    EXPECT_EQ(nonempty(s.leaving_calls), want[7]);
    EXPECT_EQ(str(s.figure_call), want[8]);
    EXPECT_EQ(std::to_string(s.figure_group), want[9]);
    EXPECT_EQ(join(s.exit_point), want[10]);
    EXPECT_EQ(str(s.exit_marker), want[11]);
  }

  const auto& openings = records("opening");
  ASSERT_EQ(openings.size(), kOpenings.size());
  for (std::size_t i = 0; i < openings.size(); ++i) {
    const auto& o = kOpenings[i];
    const auto& w = openings[i];
    // Comparing whole vectors also checks that a record has exactly eight columns. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<std::string>{str(o.fit_event), str(o.handle_tag), str(o.door_field), str(o.open_flag),
                                        str(o.open_handler), str(o.open_call), str(o.close_handler),
                                        str(o.close_call)}),
              w);
  }
}

// The strings most likely to be "corrected" by a well-meaning edit, checked byte by byte.
TEST(VocabularyList, IrregularSpellingsSurvive) {
  // Index 110 is row 111; the direct indexes in this test are one below the row number, while the
  // loops list row numbers and subtract one.
  EXPECT_EQ(str(kDispatchTable[110].match.text), "BumerF2");
  // Lengths here are in bytes, and a Cyrillic letter takes two in UTF-8: the seven letters of this
  // spelling make 14 bytes, and the eight of the one below make 16. Cutting at an odd length would
  // split a letter.
  for (int row : {18, 19, 74, 75}) EXPECT_EQ(str(kDispatchTable[row - 1].label.text.ru.substr(0, 14)), "Пердняя") << row;
  for (int row : {84, 85}) EXPECT_EQ(str(kDispatchTable[row - 1].label.text.ru.substr(0, 16)), "Передняя") << row;
  // Row 117's English label starts with the Cyrillic capital Es, not a Latin C.
  const auto canister = kDispatchTable[116].label.text.en;
  ASSERT_GE(canister.size(), 2u);
  // The two bytes are the UTF-8 form of that letter. The cast is needed because plain char may be
  // signed, and 0xD0 would then compare as a negative number.
  EXPECT_EQ(static_cast<unsigned char>(canister[0]), 0xD0);
  EXPECT_EQ(static_cast<unsigned char>(canister[1]), 0xA1);
  EXPECT_EQ(str(canister.substr(2)), "anister");
  // Row 39 has the same word with a Latin C, so the two labels look alike on screen but are not
  // equal as strings.
  EXPECT_EQ(str(kDispatchTable[38].label.text.en), "Canister");
  EXPECT_EQ(str(part_row(Part::RightLight).drop_call), "DropRightLeftPun");
  EXPECT_EQ(str(fit_row(Part::NewSpoiler).fit_call), "NewCollectSpoilerPUN");
}

}  // namespace
