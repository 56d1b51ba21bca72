/*
 * Scans the dispatch table from the top and returns the first matching row.
 */
#include "shared/dispatch_table.h"

namespace game {

const DispatchRow* match_dispatch(std::string_view tag, std::string_view name) {
  for (const auto& row : kDispatchTable)
    if (row.match.matches(tag, name)) return &row;
  return nullptr;
}

}  // namespace game
