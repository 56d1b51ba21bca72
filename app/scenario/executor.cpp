/*
 * Runs a parsed script against a session of one or more clients and reports how it went. Set-up
 * lines fill config_, start_session builds the session from it, and the remaining lines then act
 * on that session in script order. Each line is dispatched through the member function its grammar
 * entry holds, and a line that cannot be carried out throws Failure, which run turns into a
 * message naming the line in current_. The lookup helpers find objects, components and fields for
 * the commands, and stepping settles pending button presses after each frame.
 */
#include "app/scenario/executor.h"

#include <fmt/format.h>

#include "app/runner.h"
#include "app/scenario/grammar.h"
#include "app/scenario/targets.h"

namespace wy::scenario {
namespace {

constexpr float kDefaultTolerance = 1e-3f;

// Strips leading blanks only; a string of nothing but blanks comes back unchanged.
std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  return a == std::string::npos ? s : s.substr(a);
}

}  // namespace

// Joins the tokens from first on with single spaces, so the script's own spacing between them is
// lost: tokens "a", "b", "c" with first 1 give "b c". With nothing from first on, the result is
// empty.
std::string value_text(const std::vector<Token>& args, size_t first) {
  if (args.size() == first + 1) return args[first].text;
  std::string s;
  for (size_t i = first; i < args.size(); ++i) s += (i > first ? " " : "") + args[i].text;
  return s;
}

Executor::Executor(const Script& s, const std::filesystem::path& dir, const RunSettings& rs)
    : script_(s), dir_(dir), settings_(rs), tolerance_(kDefaultTolerance) {}

// Only Failure is caught; other exceptions leave this method. The frame count and hook errors are
// gathered after the catch, so a failed run reports them too.
RunResult Executor::run() {
  RunResult r;
  try {
    run_commands(r);
    r.passed = true;
  } catch (const Failure& f) {
    const Command* at = current_;
    r.message = at ? fmt::format("{}:{}: {}\n  {}", script_.file, at->line, f.message, trim(at->source))
                   : fmt::format("{}: {}", script_.file, f.message);
    // Clients are numbered from 1, so a client of 0 marks a line that concerns none and has no log
    // to show.
    if (at && at->client && session_) r.message += log_tail(at->client);
  }
  if (session_) {
    r.frames = session_->frame();
    for (int c = 1; c <= session_->clients(); ++c) r.hook_errors += session_->world(c).hook_errors();
  }
  return r;
}

// Set-up lines first, wherever they stand, then the session, then the rest in order.
void Executor::run_commands(RunResult& r) {
  for (const Command& c : script_.commands)
    if (c.phase == Phase::setup) {
      current_ = &c;
      (this->*c.grammar->run)(c);
    }
  // Cleared so that a failure while the session starts is not blamed on the last set-up line.
  current_ = nullptr;
  start_session();
  for (const Command& c : script_.commands) {
    if (c.phase == Phase::setup) continue;
    current_ = &c;
    (this->*c.grammar->run)(c);
    // Counted after the line returns, so a check that throws is not included.
    if (c.phase == Phase::check) ++r.checks;
  }
}

void Executor::start_session() {
  // The script's own project wins, then the default from the settings, and only then is one
  // searched for.
  if (config_.project.empty())
    config_.project = settings_.default_project.empty() ? app::found_project() : settings_.default_project;
  Session::Trace trace;
  // Tracing needs both the switch and somewhere to write; otherwise the session gets an empty
  // trace.
  if (settings_.trace && settings_.out) trace = settings_.out;
  session_ = std::make_unique<Session>(config_, trace);
  std::string error;
  if (!session_->start(error)) throw Failure{"set-up: " + error};
  // A width of zero or less leaves every client's screen size alone.
  if (config_.screen_width > 0)
    for (int i = 1; i <= session_->clients(); ++i)
      session_->world(i).get<Input>().inject().screen_size(config_.screen_width, config_.screen_height);
}

// Walks the log from the newest line back, picks at most eight at warning level or above, then
// prints them oldest first. With ten warnings, the first two are left out.
std::string Executor::log_tail(int client) {
  const auto& lines = session_->world(client).log().lines();
  std::vector<const LogLine*> picked;
  for (auto it = lines.rbegin(); it != lines.rend() && picked.size() < 8; ++it)
    if (it->level >= LogLevel::warning) picked.push_back(&*it);
  if (picked.empty()) return {};
  std::string s = fmt::format("\n  latest warnings of client {}:", client);
  for (auto it = picked.rbegin(); it != picked.rend(); ++it) s += "\n    " + (*it)->text;
  return s;
}

void Executor::setup_room(const Command& c) {
  config_.offline = false;
  config_.clients = *parse_int(c.args[0].text);
}

void Executor::setup_clients(const Command& c) {
  config_.offline = false;
  config_.lobby = true;
  config_.clients = *parse_int(c.args[0].text);
}

// An offline run has a single client, whatever count an earlier line set.
void Executor::setup_offline(const Command&) {
  config_.offline = true;
  config_.clients = 1;
}

// A negative seed wraps round in the cast: -1 becomes the largest 64-bit value.
void Executor::setup_seed(const Command& c) { config_.seed = static_cast<uint64_t>(*parse_int(c.args[0].text)); }
void Executor::setup_dt(const Command& c) { config_.dt = *parse_float(c.args[0].text); }
// Before the first action it waits for the worlds; after it, it is stored at once.
void Executor::setup_pref(const Command& c) {
  PrefSetting p{c.client, c.args[0].text, c.args[1].text, c.args[2].text};
  if (!session_) {
    config_.prefs.push_back(std::move(p));
    return;
  }
  std::string error;
  if (!session_->store_pref(p, error)) throw Failure{error};
}

// A relative path is taken from dir_, not from the working directory.
void Executor::setup_project(const Command& c) {
  std::filesystem::path p = c.args[0].text;
  config_.project = p.is_absolute() ? p : dir_ / p;
}

void Executor::setup_scene(const Command& c) { config_.scene = c.args[0].text; }
void Executor::setup_character(const Command& c) { config_.character = c.args[0].text; }

void Executor::setup_spawn(const Command& c) {
  for (const Token& t : c.args) {
    Target tg;
    std::string e;
    parse_target(t.text, tg, e);
    config_.spawns.push_back(tg);
  }
}

void Executor::setup_late(const Command& c) { config_.late.push_back(c.client); }

// Throws both for text that is no target and for a target that resolves to nothing, so callers
// need no null check.
SceneObject& Executor::object(int client, const std::string& text) {
  Target t;
  std::string e;
  if (!parse_target(text, t, e)) throw Failure{e};
  return resolve(client, t);
}

SceneObject& Executor::resolve(int client, const Target& t) {
  std::string e;
  SceneObject* o = session_->resolve(client, t, e);
  if (!o) throw Failure{e};
  return *o;
}

Component& Executor::component(SceneObject& o, const std::string& type_name) {
  const TypeInfo* type = TypeRegistry::instance().find(type_name);
  if (!type) throw Failure{fmt::format("no component type \"{}\" is registered", type_name)};
  Component* c = o.get_component(*type);
  if (!c) throw Failure{fmt::format("{} has no {}", o.path(), type_name)};
  return *c;
}

// A field the type itself declares as "enabled" takes precedence over the component's built-in
// flag.
bool Executor::is_enabled_flag(const Component& c, const std::string& name) {
  return name == "enabled" && !c.type().field(name);
}

// The failure lists the declared fields, so a misspelt name can be corrected from the message
// alone.
const FieldInfo& Executor::field(const Component& c, const std::string& name) {
  if (const FieldInfo* f = c.type().field(name)) return *f;
  std::string known;
  for (const auto& f : c.type().fields()) known += (known.empty() ? "" : ", ") + f.name;
  throw Failure{fmt::format("{} declares no field \"{}\" (declared: {})", c.type().name(), name, known.empty() ? "none" : known)};
}

// Walks from a field's value to the element or member the subject names, building the path for
// messages on the way, such as Bag.items[2].size. The result points into whole, which must outlive
// it and stay unmodified.
Executor::Located Executor::locate(Value& whole, const FieldInfo& f, const Subject& s) {
  Located at{&whole, f, s.component + "." + s.field};
  // A negative index means the subject named no element.
  if (s.index >= 0) {
    if (f.kind != FieldKind::List) throw Failure{fmt::format("{} is not a list ([i] and .count read lists)", at.path)};
    auto& items = std::get<ValueList>(whole);
    if (static_cast<size_t>(s.index) >= items.size())
      throw Failure{fmt::format("{}[{}]: the list has {} elements", at.path, s.index, items.size())};
    at.value = &items[static_cast<size_t>(s.index)];
    // Only the kind changes to that of the element; the rest of the shape stays the field's, which
    // lets the member loop below still find the record description.
    at.shape.kind = f.element;
    at.path += fmt::format("[{}]", s.index);
  }
  for (const std::string& m : s.members) {
    if (at.shape.kind != FieldKind::Record || !at.shape.record)
      throw Failure{fmt::format("{} is not a record (.member reads records)", at.path)};
    const RecordInfo& rec = *at.shape.record();
    const int i = rec.index_of(m);
    if (i < 0) {
      std::string known;
      for (const auto& rf : rec.fields()) known += (known.empty() ? "" : ", ") + rf.name;
      throw Failure{fmt::format("{} is a {} with no member \"{}\" (members: {})", at.path, rec.name(), m, known)};
    }
    // A record's value is a list in the order of its declared fields, so the one index finds both
    // the member's value and its shape.
    at.value = &std::get<ValueList>(*at.value)[static_cast<size_t>(i)];
    at.shape = rec.fields()[static_cast<size_t>(i)];
    at.path += "." + m;
  }
  return at;
}

// Advances one frame at a time so that a press that found no button fails in the frame it was
// applied, not after the whole batch.
void Executor::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    session_->step(1);
    settle_presses();
  }
}

// Presses take effect in the next input pass; one that found no button is an error of the
// line that asked for it.
void Executor::settle_presses() {
  for (auto it = presses_.begin(); it != presses_.end();) {
    // Not yet taken up by an input pass, so it stays pending for a later frame.
    if (!it->ticket->applied) {
      ++it;
      continue;
    }
    if (!it->ticket->found) throw Failure{fmt::format("line {}: no button {} reached the interface of client {}", it->line, it->what, it->client)};
    // The count expect_reached reads, kept per client and object path. A press that found its
    // button but did not reach it is no failure: it is traced and leaves the count as it was.
    if (it->ticket->reached) ++reached_[{it->client, it->path}];
    else if (session_->tracing())
      session_->trace(it->client, fmt::format("press of {} did not reach the button", it->what));
    // Erasing yields the next entry, so the loop advances by hand only when it keeps one.
    it = presses_.erase(it);
  }
}

Input& Executor::input(int c) { return session_->world(c).get<Input>(); }

}  // namespace wy::scenario
