// Invariants that the routines driven by these tables rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shared/dispatch_table.h"
#include "shared/drop_step.h"
#include "shared/fit_table.h"
#include "shared/hud.h"
#include "shared/layers.h"
#include "shared/openings.h"
#include "shared/part_table.h"
#include "shared/prefs.h"
#include "shared/remote_calls.h"
#include "shared/scene_refs.h"
#include "shared/seats.h"
#include "shared/tags.h"

namespace {

using namespace game;

// Turns each key into a string and inserts it in a set; insert reports false in second when the
// text is already there. Two empty keys count as a repeat as well. The check does not stop at the
// first repeat, so one run lists them all.
template <class Range, class Key>
void expect_unique(const Range& range, Key key, const char* what) {
  std::set<std::string> seen;
  for (const auto& item : range) {
    std::string k(key(item));
    EXPECT_TRUE(seen.insert(k).second) << what << " repeated: " << k;
  }
}

// The find_part_by functions return a single row for a key, so if two parts shared one, the lookup
// could never give back one of them.
TEST(PartTable, KeysAreUnique) {
  expect_unique(kPartTable, [](const PartRow& r) { return r.field; }, "loose-part field");
  expect_unique(kPartTable, [](const PartRow& r) { return r.carried_flag; }, "carried flag");
  expect_unique(kPartTable, [](const PartRow& r) { return r.fit_event; }, "fit event");
  expect_unique(kPartTable, [](const PartRow& r) { return r.drop_handler; }, "drop handler");
  expect_unique(kPartTable, [](const PartRow& r) { return r.drop_call; }, "drop call");
  // The prefix keeps a tag and a name with the same text apart, since they test different
  // properties of an object and may both be used.
  expect_unique(kPartTable, [](const PartRow& r) { return std::string(r.found_by.test == TestKind::tag ? "T:" : "N:") + std::string(r.found_by.text); },
                "loose-part lookup");
  // Handlers are collected over the whole table first, because they must differ between parts and
  // not just within one part.
  std::vector<std::string_view> picks;
  for (const auto& r : kPartTable)
    for (const auto& p : r.picks()) picks.push_back(p.handler);
  expect_unique(picks, [](std::string_view s) { return s; }, "pick handler");
  EXPECT_EQ(picks.size(), 53u);  // the new driver seat has two
}

// For parts outside the set, both flags must be the field name plus "Bool" or "Active". A new part
// that breaks the pattern has to be added to the set.
TEST(PartTable, FlagsFollowTheNamePatternOutsideTheKnownExceptions) {
  // These parts spell their flags out; every other part derives them from its field name.
  const std::set<Part> spelled_out{Part::wheel1, Part::wheel2, Part::wheel3, Part::wheel4, Part::DoorFL,
                                   Part::DoorFR, Part::DoorRL, Part::DoorRR, Part::engine, Part::newSeat1,
                                   Part::newSeat2};
  for (const auto& r : kPartTable) {
    if (spelled_out.count(r.part)) continue;
    EXPECT_EQ(r.carried_flag, std::string(r.field) + "Bool") << r.field;
    EXPECT_EQ(r.fit_event, std::string(r.field) + "Active") << r.field;
  }
  // The exceptions are checked in reverse, so a part whose carried flag goes back to the pattern
  // must also leave the set.
  for (Part p : spelled_out) EXPECT_NE(part_row(p).carried_flag, std::string(part_row(p).field) + "Bool");
}

// A flag that a part clears must be some part's fit event. "WorkBarrelActive" is let through by
// name because it does not have to belong to a part; the fit table marks the row that sets it.
TEST(PartTable, ClearedFlagsAreFitEvents) {
  for (const auto& r : kPartTable)
    for (auto flag : r.clears())
      EXPECT_TRUE(find_part_by_fit_event(flag) || flag == "WorkBarrelActive") << r.field << " clears " << flag;
}

TEST(FitTable, AgreesWithThePartTable) {
  expect_unique(kFitTable, [](const FitRow& r) { return r.fit_handler; }, "fit handler");
  expect_unique(kFitTable, [](const FitRow& r) { return r.fit_call; }, "fit call");
  for (const auto& f : kFitTable) {
    const auto& p = part_row(f.part);
    // The drop handler is stored in both tables, so a rename has to be made in both.
    EXPECT_EQ(f.drop_handler, p.drop_handler) << p.field;
    // The relay follows from the site in both directions: a stand point goes with the stand relay,
    // and a car or slot point with the car relay.
    EXPECT_EQ(f.relay == Relay::stand, f.point.site == FitSite::stand) << p.field;
    // Comparing addresses shows that the lookup by part lands on this very row, which also fails
    // if two fit rows name the same part.
    EXPECT_EQ(&fit_row(f.part), &f);
  }
}

TEST(DropStep, BindsEveryPartOnce) {
  // Duplicates collapse in the set, so a part listed twice in place of another leaves fewer than
  // kPartCount entries.
  std::set<Part> seen(kDropStepOrder.begin(), kDropStepOrder.end());
  EXPECT_EQ(seen.size(), kPartCount);
}

TEST(DispatchTable, RowsAreNumberedAndReachable) {
  // The number is the index plus one, and the vocabulary tests depend on it when they turn a row
  // number back into an index, as with row 117 at index 116.
  for (std::size_t i = 0; i < kDispatchTable.size(); ++i) EXPECT_EQ(kDispatchTable[i].number, static_cast<int>(i + 1));
  // A second row with the same test and text could never match.
  expect_unique(kDispatchTable, [](const DispatchRow& r) { return (r.match.test == TestKind::tag ? "T:" : "N:") + std::string(r.match.text); },
                "dispatch target");
}

const SeatRow* seat_by_sit_handler(std::string_view h) {
  for (const auto& s : kSeats)
    if (s.sit_handler == h) return &s;
  return nullptr;
}

// The opening is looked up by tag and not by handler, so that a handle row can then have both of
// its handlers checked against the opening found.
const Opening* opening_by_tag(std::string_view t) {
  for (const auto& o : kOpenings)
    if (o.handle_tag == t) return &o;
  return nullptr;
}

// Handler, button and target must all agree within one pick of this part. A handler that exists
// but is bound to another button, or aimed at another object, does not count.
bool pick_offers(const PartRow& part, std::string_view handler, Button button, const Match& m) {
  for (const auto& p : part.picks())
    if (p.handler == handler)
      for (const auto& t : p.targets())
        if (t.button == button && t.match.test == m.test && t.match.text == m.text) return true;
  return false;
}

// Every handler a row binds exists in the table that owns it, with the same target.
TEST(DispatchTable, HandlersResolveToTheirTables) {
  for (const auto& row : kDispatchTable) {
    SCOPED_TRACE("dispatch row " + std::to_string(row.number));
    const auto b = row.bindings();
    switch (row.kind) {
      case RowKind::take: {
        // A failed ASSERT leaves the whole test and not just this row, so later rows go unchecked
        // in that run. It is needed because b[0] is read next.
        ASSERT_EQ(b.size(), 1u);
        const PartRow* part = find_part_by_pick_handler(b[0].handler);
        ASSERT_NE(part, nullptr) << b[0].handler;
        EXPECT_TRUE(pick_offers(*part, b[0].handler, Button::action, row.match));
        // A take row may go without a fallback. Where it has one, the fallback must lead to the
        // same loose part, by its field and by the text it is found by.
        if (!row.fallback.empty()) {
          EXPECT_EQ(row.fallback.field, part->field);
          EXPECT_EQ(row.fallback.tag, part->found_by.text);
        }
        break;
      }
      case RowKind::fit:
        ASSERT_GE(b.size(), 1u);
        // One fit point can serve several parts, so a row may hold several bindings. Each flag
        // must be the carried flag of the part that its own handler fits, while all of them share
        // the row's target.
        for (const auto& pair : b) {
          const FitRow* fit = find_fit_by_handler(pair.handler);
          ASSERT_NE(fit, nullptr) << pair.handler;
          EXPECT_EQ(pair.flag, part_row(fit->part).carried_flag);
          EXPECT_EQ(fit->point.match.test, row.match.test);
          EXPECT_EQ(fit->point.match.text, row.match.text);
        }
        break;
      case RowKind::front_seat: {
        // The order is fixed: sitting down comes first and taking the seat out second. Unlike a
        // take row, this kind must have a fallback.
        ASSERT_EQ(b.size(), 2u);
        const SeatRow* seat = seat_by_sit_handler(b[0].handler);
        ASSERT_NE(seat, nullptr);
        // A front seat can be entered through more than one tag, so the row may match any entry in
        // the list; a rear seat is checked against its first entry alone.
        EXPECT_NE(std::find(seat->sit_tags.begin(), seat->sit_tags.end(), row.match.text), seat->sit_tags.end());
        EXPECT_EQ(b[1].button, Button::take_out);
        const PartRow* part = find_part_by_pick_handler(b[1].handler);
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(pick_offers(*part, b[1].handler, Button::take_out, row.match));
        EXPECT_EQ(row.fallback.field, part->field);
        EXPECT_EQ(row.fallback.tag, part->found_by.text);
        break;
      }
      case RowKind::rear_seat: {
        ASSERT_EQ(b.size(), 1u);
        const SeatRow* seat = seat_by_sit_handler(b[0].handler);
        ASSERT_NE(seat, nullptr);
        EXPECT_EQ(seat->sit_tags[0], row.match.text);
        break;
      }
      case RowKind::handle: {
        ASSERT_EQ(b.size(), 2u);
        const Opening* o = opening_by_tag(row.match.text);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(b[0].handler, o->open_handler);
        // The opening binding carries no flag and the closing one carries the open flag, so
        // swapping the two bindings fails here.
        EXPECT_TRUE(b[0].flag.empty());
        EXPECT_EQ(b[1].handler, o->close_handler);
        EXPECT_EQ(b[1].flag, o->open_flag);
        // The fallback pairs the door's field with the tag of the handle, which is the same text
        // that the row itself matches.
        EXPECT_EQ(row.fallback.field, o->door_field);
        EXPECT_EQ(row.fallback.tag, o->handle_tag);
        break;
      }
    }
  }
}

// The converse: every ray target of a pick handler and every fit point has its row.
TEST(DispatchTable, CoversEveryPickTargetAndFitPoint) {
  for (const auto& part : kPartTable)
    for (const auto& pick : part.picks())
      for (const auto& t : pick.targets()) {
        // The side that is not under test is passed as empty text, which matches no row, so a tag
        // target cannot be answered by a name row or the other way round.
        const DispatchRow* row = match_dispatch(t.match.test == TestKind::tag ? t.match.text : "",
                                                t.match.test == TestKind::name ? t.match.text : "");
        ASSERT_NE(row, nullptr) << pick.handler << " " << t.match.text;
        const auto b = row->bindings();
        // The handler may stand at any position, since a front-seat row holds the sit binding
        // before the one that takes the seat out.
        EXPECT_TRUE(std::any_of(b.begin(), b.end(), [&](const DispatchBinding& x) {
          return x.handler == pick.handler && x.button == t.button;
        })) << pick.handler << " " << t.match.text;
      }
  for (const auto& fit : kFitTable) {
    const DispatchRow* row = match_dispatch(fit.point.match.test == TestKind::tag ? fit.point.match.text : "",
                                            fit.point.match.test == TestKind::name ? fit.point.match.text : "");
    ASSERT_NE(row, nullptr) << fit.fit_handler;
    // Texts are unique within each kind of test, so another kind of row here would mean that the
    // fit point's text had been given to a pick, a seat or a handle.
    EXPECT_EQ(row->kind, RowKind::fit);
  }
}

TEST(Tags, EveryTagTheTablesUseIsListed) {
  expect_unique(kTags, [](const TagInfo& t) { return t.tag; }, "tag");
  std::vector<std::string_view> used;
  // Matches by name are skipped, because kTags lists tags only.
  auto add = [&](const Match& m) {
    if (m.test == TestKind::tag) used.push_back(m.text);
  };
  for (const auto& p : kPartTable) {
    add(p.found_by);
    for (const auto& pick : p.picks())
      for (const auto& t : pick.targets()) add(t.match);
  }
  for (const auto& f : kFitTable) add(f.point.match);
  for (const auto& r : kDispatchTable) {
    add(r.match);
    // A fallback's tag is added whatever the row's own test is, so a row can carry a fallback only
    // if that text is a listed tag.
    if (!r.fallback.empty()) used.push_back(r.fallback.tag);
  }
  for (const auto& h : kHudRefs)
    if (!h.tag.empty()) used.push_back(h.tag);
  for (const auto& s : kSceneRefs) used.push_back(s.tag);
  for (const auto& s : kSeats) used.push_back(s.exit_marker);
  for (const auto& o : kOpenings) used.push_back(o.handle_tag);
  for (auto t : used) EXPECT_NE(find_tag(t), nullptr) << t;

  // The roles are flags that can be combined, so zero means that a tag was listed without saying
  // what it is for.
  for (const auto& t : kTags) EXPECT_NE(t.roles, 0) << t.tag;
  // Tags that mean two different objects.
  EXPECT_TRUE(find_tag(tag::Mission3)->has(kFitPoint) && find_tag(tag::Mission3)->has(kOtherUse));
  EXPECT_TRUE(find_tag(tag::CanLight)->has(kSharedObject) && find_tag(tag::CanLight)->has(kOtherUse));
  for (const auto& f : kFitTable)
    if (f.point.site == FitSite::stand && f.point.match.test == TestKind::tag) {
      // Only stand points matched by tag need the run-time mark; those matched by name are left
      // out by the condition above.
      EXPECT_TRUE(find_tag(f.point.match.text)->has(kSetAtRunTime)) << f.point.match.text;
    }
}

TEST(RemoteCalls, NamesAreUniqueAndGroupsConsistent) {
  expect_unique(kRemoteCalls, [](const RemoteCall& c) { return c.name; }, "remote call");
  // The fixed count makes adding or removing a call a deliberate step, since this number has to
  // change with it.
  EXPECT_EQ(kRemoteCalls.size(), 220u);

  // Each relay sends exactly the fit events of the parts it turns into fitted models.
  std::set<std::string_view> car(kCarInstallCalls.begin(), kCarInstallCalls.end());
  std::set<std::string_view> stand(kStandInstallCalls.begin(), kStandInstallCalls.end());
  std::set<std::string_view> car_parts, stand_parts;
  // The conditional yields a reference to one of the two sets, so the insert changes that set and
  // not a copy. Comparing the sets afterwards finds missing and surplus events alike, whatever
  // their order.
  for (const auto& f : kFitTable) (f.relay == Relay::car ? car_parts : stand_parts).insert(part_row(f.part).fit_event);
  EXPECT_EQ(car, car_parts);
  EXPECT_EQ(stand, stand_parts);
  for (const auto& r : kCarRemovalCalls)
    if (!r.clears.empty()) {
      // A removal may clear nothing, but a flag it does clear has to be one that the car relay
      // installs, not one from the stand.
      EXPECT_TRUE(car.count(r.clears)) << r.name;
    }

  // The comparison works both ways: a claim call without the integer argument fails, and so does a
  // call of another group that has one.
  for (const auto& c : kRemoteCalls) EXPECT_EQ(c.int_arg, c.group == CallGroup::claim) << c.name;
}

TEST(Seats, CallsComeFromTheCallLists) {
  std::set<std::string_view> occupancy(kSeatOccupancyCalls.begin(), kSeatOccupancyCalls.end());
  std::set<std::string_view> used;
  for (const auto& s : kSeats) {
    // Unused entering slots are empty and are skipped. Leaving calls are added unfiltered, so an
    // empty one would break the comparison with the occupancy list.
    for (auto c : s.entering_calls)
      if (!c.empty()) used.insert(c);
    for (auto c : s.leaving_calls) used.insert(c);
    // Figure groups count from 1, so group 1 reads index 0 here, and the first figure of that
    // group must be "player1".
    EXPECT_EQ(s.figure_call, kSeatFigureCalls[static_cast<std::size_t>(s.figure_group - 1)]);
    EXPECT_EQ(kSeatFigures[static_cast<std::size_t>(s.figure_group - 1)][0], "player" + std::to_string(s.figure_group));
    EXPECT_EQ(seat_row(s.seat).sit_handler, s.sit_handler);
  }
  // Equality also catches a listed occupancy call that no seat uses.
  EXPECT_EQ(used, occupancy);
}

TEST(Layers, NumbersAndNamesAreUnique) {
  expect_unique(kLayers, [](const LayerInfo& l) { return std::to_string(l.number); }, "layer number");
  expect_unique(kLayers, [](const LayerInfo& l) { return l.name; }, "layer name");
  EXPECT_EQ(layer_number(layer_name::PlayerChar), 12);
  EXPECT_EQ(layer_number(layer_name::PlayerChar2), 13);
  EXPECT_EQ(layer_number(layer_name::DIEPLAYER), 16);
  // An unknown name gives -1, and a difference in case is enough to make a name unknown.
  EXPECT_EQ(layer_number("playerchar"), -1);
}

TEST(Prefs, KeysAreUnique) {
  expect_unique(kPrefKeys, [](const PrefKey& k) { return k.key; }, "preference key");
}

}  // namespace
