#pragma once
// The script language, one row a command: its shape (phase, client number, argument count),
// the check of its arguments before anything runs, and the executor that carries it out. The
// parser and the executor both read this one table, so a command cannot be known to one and
// missing from the other.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "app/scenario/script.h"
#include "platform/core/value.h"

namespace wy::scenario {

class Executor;

// The last word of a forge line that runs the call's receivers on the sender too.
inline constexpr std::string_view kRunLocal = "--run-local";

struct Grammar {
  using Check = std::function<bool(const Command&, std::string&)>;
  using Run = void (Executor::*)(const Command&);
  std::string_view verb;
  Phase phase;
  bool client;
  int min_args, max_args;  // after the client number; -1: no limit
  std::string_view usage;
  Check check;  // none: the argument count is all there is to check
  Run run;
};

// The forms of `expect` named by their first word (`expect C log ...`, `expect C sent ...`);
// any other first word is a subject (`TARGET.property`, `TARGET:Component.field`).
struct ExpectForm {
  std::string_view word;
  std::string_view usage;
  Grammar::Check check;
  Grammar::Run run;
};

// The properties `expect C net.NAME` reads, and the kind each compares as.
struct NetProperty {
  std::string_view name;
  FieldKind kind;
};
const NetProperty* net_property(std::string_view subject);  // "net.room"; none when unknown

std::span<const Grammar> grammar_rows();
std::span<const ExpectForm> expect_forms();
// The form a check line's first argument names, or none for a subject.
const ExpectForm* expect_form(const Token& first);
const Grammar* grammar(std::string_view verb);
// "room, offline, ...": for the message of an unknown command.
std::string known_verbs();

}  // namespace wy::scenario
