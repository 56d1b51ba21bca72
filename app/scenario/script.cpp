#include "app/scenario/script.h"

#include <fmt/format.h>
#include <set>
#include <sstream>

#include "app/scenario/grammar.h"
#include "app/scenario/values.h"

namespace wy::scenario {

bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A comment starts the line or is a `#` standing alone; `#tag` is a target.
    if (i >= line.size()) break;
    if (line[i] == '#' && (out.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
    Token t;
    // A word runs to the next blank outside quotes; quoted stretches keep blanks and `#`.
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        // Inside quotes, \" is a quote and \\ a backslash.
        size_t j = i + 1;
        for (; j < line.size() && line[j] != '"'; ++j) {
          if (line[j] == '\\' && j + 1 < line.size() && (line[j + 1] == '"' || line[j + 1] == '\\')) ++j;
          t.text += line[j];
        }
        if (j >= line.size()) {
          error = "unclosed quote";
          return false;
        }
        t.quoted = true;
        i = j + 1;
      } else {
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

namespace {

// The state the lines before this one leave: how many clients the room has, and whether an
// action or check came (after which set-up lines are out of place).
struct ParseState {
  int clients = 0;
  bool offline = false;
  bool lobby = false;                 // `clients N`: no room to join late
  bool started = false;
  std::set<int> away;                 // held back by `late`, or gone by `leave`, until `join`
  std::set<int> late;                 // held back until their first `join`
  std::set<std::string> remembered;   // names an earlier `remember` line gave
};

// `$NAME` stands for a remembered value: the name must come from an earlier line.
bool names_known(const Command& c, const ParseState& st, std::string& error) {
  for (const Token& t : c.args)
    if (!t.quoted && t.text.starts_with("$") && !st.remembered.count(t.text.substr(1))) {
      error = fmt::format("no value is remembered as \"{}\" by an earlier line (remember C NAME TARGET.property)", t.text);
      return false;
    }
  return true;
}

// Which clients are in the room as the script runs: a late client takes part in nothing
// before its `join`; `join` brings back one that is away only.
bool presence_ok(const Command& c, ParseState& st, std::string& error) {
  if (c.verb == "join") {
    if (!st.away.erase(c.client)) {
      error = fmt::format("client {} is in the room already (join follows \"late {}\" or \"leave {}\")", c.client, c.client, c.client);
      return false;
    }
    st.late.erase(c.client);
    return true;
  }
  if (c.client && st.late.count(c.client)) {
    error = fmt::format("client {} joins late and takes part in nothing before \"join {}\"", c.client, c.client);
    return false;
  }
  if (c.verb == "leave") st.away.insert(c.client);
  if (c.verb == "remember") st.remembered.insert(c.args[0].text);
  return true;
}

// The client number after the verb, for commands that take one.
bool parse_client(const std::vector<Token>& tokens, const Grammar& g, const ParseState& st, Command& c, std::string& error) {
  if (tokens.size() < 2) {
    error = fmt::format("expected: {}", g.usage);
    return false;
  }
  auto n = parse_int(tokens[1].text);
  if (!n) {
    error = fmt::format("expected a client number, got \"{}\" ({})", tokens[1].text, g.usage);
    return false;
  }
  if (st.clients == 0) {
    error = fmt::format("{} before \"room N\" or \"offline\"", c.verb);
    return false;
  }
  if (*n < 1 || *n > st.clients) {
    error = fmt::format("client {} does not exist: the script has {} (numbered from 1)", *n, st.clients);
    return false;
  }
  c.client = *n;
  return true;
}

// One line's command, checked against its grammar row alone.
bool parse_command(const std::vector<Token>& tokens, const ParseState& st, Command& c, std::string& error) {
  const Grammar* g = tokens[0].quoted ? nullptr : grammar(tokens[0].text);
  if (!g) {
    error = fmt::format("unknown command \"{}\" (known: {})", tokens[0].text, known_verbs());
    return false;
  }
  c.grammar = g;
  c.phase = g->phase;
  c.verb = std::string(g->verb);
  if (c.verb == "pref" && st.started) c.phase = Phase::action;
  if (g->client && !parse_client(tokens, *g, st, c, error)) return false;
  c.args.assign(tokens.begin() + (g->client ? 2 : 1), tokens.end());
  const int count = static_cast<int>(c.args.size());
  if (count < g->min_args || (g->max_args >= 0 && count > g->max_args)) {
    error = fmt::format("expected: {}", g->usage);
    return false;
  }
  return !g->check || g->check(c, error);
}

// `late C`: client C stays out of the room until its `join`.
bool hold_back(const Command& c, ParseState& st, std::string& error) {
  if (st.lobby) {
    error = "\"clients N\" opens no room: its clients arrange their own";
    return false;
  }
  if (st.offline) {
    error = "an offline session has one client, which cannot join late";
    return false;
  }
  if (c.client == 1) {
    error = "client 1 creates the room and loads the level: it cannot join late";
    return false;
  }
  st.away.insert(c.client);
  st.late.insert(c.client);
  return true;
}

// Where the command stands among the others: set-up first, one room, then the rest.
bool place_command(const Command& c, ParseState& st, std::string& error) {
  if (c.phase != Phase::setup) {
    if (st.clients == 0) {
      error = fmt::format("{} before \"room N\" or \"offline\"", c.verb);
      return false;
    }
    st.started = true;
    return names_known(c, st, error) && presence_ok(c, st, error);
  }
  if (st.started) {
    error = fmt::format("set-up command \"{}\" after the first action or check", c.verb);
    return false;
  }
  if (c.verb == "room" || c.verb == "offline" || c.verb == "clients") {
    if (st.clients != 0) {
      error = "the room is already set up (one \"room N\", \"clients N\" or \"offline\" a script)";
      return false;
    }
    st.clients = c.verb == "offline" ? 1 : *parse_int(c.args[0].text);
    st.offline = c.verb == "offline";
    st.lobby = c.verb == "clients";
  }
  if (c.verb == "late") return hold_back(c, st, error);
  return true;
}

}  // namespace

ParseResult parse_script(const std::string& text, const std::string& file) {
  ParseResult r;
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  ParseState st;
  for (int number = 1; std::getline(in, line); ++number) {
    std::vector<Token> tokens;
    std::string error;
    Command c;
    c.line = number;
    c.source = line;
    if (!tokenize(line, tokens, error)) {
      r.errors.push_back({number, error});
      continue;
    }
    if (tokens.empty()) continue;
    if (!parse_command(tokens, st, c, error) || !place_command(c, st, error)) {
      r.errors.push_back({number, error});
      continue;
    }
    script.commands.push_back(std::move(c));
  }
  if (r.errors.empty() && st.clients == 0) r.errors.push_back({0, "the script sets up no room: \"room N\" or \"offline\" is needed"});
  if (r.errors.empty()) r.script = std::move(script);
  return r;
}

}  // namespace wy::scenario
