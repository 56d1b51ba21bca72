/*
 * Turns a string, such as a flag, a handler or call name, a tag or an object name, into the table
 * row that carries it. Each public function passes its comparison to one of two linear scans, over
 * the part table or the fit table. Comparisons are exact, so letter case counts, and a result
 * points into the table, so callers test it for null and do not free it.
 */
#include "shared/fit_table.h"
#include "shared/part_table.h"

namespace game {
namespace {

template <class Pred>
const PartRow* first_part(Pred pred) {
  for (const auto& row : kPartTable)
    if (pred(row)) return &row;
  return nullptr;
}

template <class Pred>
const FitRow* first_fit(Pred pred) {
  for (const auto& row : kFitTable)
    if (pred(row)) return &row;
  return nullptr;
}

}  // namespace

const PartRow* find_part_by_field(std::string_view field) {
  return first_part([&](const PartRow& r) { return r.field == field; });
}

const PartRow* find_part_by_carried_flag(std::string_view flag) {
  return first_part([&](const PartRow& r) { return r.carried_flag == flag; });
}

const PartRow* find_part_by_fit_event(std::string_view flag) {
  return first_part([&](const PartRow& r) { return r.fit_event == flag; });
}

// Both handlers of a row lead to it: "pickNewSeat1" and "PickSeatDriver2" each give `newSeat1`.
const PartRow* find_part_by_pick_handler(std::string_view handler) {
  return first_part([&](const PartRow& r) {
    for (const auto& p : r.picks())
      if (p.handler == handler) return true;
    return false;
  });
}

const PartRow* find_part_by_drop_handler(std::string_view handler) {
  return first_part([&](const PartRow& r) { return r.drop_handler == handler; });
}

const PartRow* find_part_by_drop_call(std::string_view call) {
  return first_part([&](const PartRow& r) { return r.drop_call == call; });
}

// Ray targets are not searched: "benz1" gives `Benz`, but "benz2" gives nullptr.
const PartRow* find_part_by_tag(std::string_view tag) {
  return first_part([&](const PartRow& r) { return r.found_by.test == TestKind::tag && r.found_by.text == tag; });
}

const PartRow* find_part_by_name(std::string_view name) {
  return first_part([&](const PartRow& r) { return r.found_by.test == TestKind::name && r.found_by.text == name; });
}

const FitRow* find_fit_by_handler(std::string_view handler) {
  return first_fit([&](const FitRow& r) { return r.fit_handler == handler; });
}

const FitRow* find_fit_by_call(std::string_view call) {
  return first_fit([&](const FitRow& r) { return r.fit_call == call; });
}

}  // namespace game
