#pragma once
// A play-test script: one command a line, `#` starts a comment. Parsing checks every line's
// shape (command, client number, operator, argument count) before anything runs, so a typo
// fails the script at once instead of passing quietly.
#include <optional>
#include <string>
#include <vector>

namespace wy::scenario {

struct Grammar;

enum class Phase { setup, action, check };

// A word of a line. Double quotes group words and are removed; `quoted` tells "5" from 5.
struct Token {
  std::string text;
  bool quoted = false;
};

struct Command {
  int line = 0;
  Phase phase = Phase::action;
  std::string verb;
  int client = 0;  // 1-based; 0 when the command names none
  std::vector<Token> args;  // after the verb (and the client number)
  std::string source;       // the line as written, for messages
  const Grammar* grammar = nullptr;  // its row: shape and executor
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

struct ParseError {
  int line = 0;
  std::string message;
};

// Splits a line into words; false with `error` on an unclosed quote. A `#` outside quotes
// that starts the line, or stands alone before a blank, ends it; `#tag` is a word.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

// The whole script, or every line that is wrong.
struct ParseResult {
  std::optional<Script> script;
  std::vector<ParseError> errors;
};
ParseResult parse_script(const std::string& text, const std::string& file);

}  // namespace wy::scenario
