#pragma once
// The script side of the interface checks (gui_checks.cpp): what `"TEXT"[i].property` names,
// and the grammar's validation of the `gui` and `log count` forms.
#include <optional>
#include <string>

#include "app/scenario/script.h"

namespace wy::scenario {

struct GuiSubject {
  std::string text;
  int index = 0;
  std::string property;  // empty for shown|absent
};
std::optional<GuiSubject> parse_gui_subject(const Token& t, std::string& e);
bool expect_gui_ok(const Command& c, std::string& e);
bool expect_log_count_ok(const Command& c, std::string& e);

}  // namespace wy::scenario
