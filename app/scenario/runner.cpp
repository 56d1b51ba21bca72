/*
 * Takes a play-test script from file to result: run_file reads and parses it, then run_script
 * registers the component types and hands it to an Executor; a file that cannot be read or parsed
 * returns early, with passed still false and the reason in message.
 */
#include "app/scenario/runner.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "app/scenario/executor.h"

namespace wy::scenario {

void register_scenario_types() { app::register_all_types(); }

RunResult run_script(const Script& script, const std::filesystem::path& dir, const RunSettings& settings) {
  register_scenario_types();
  return Executor(script, dir, settings).run();
}

RunResult run_file(const std::filesystem::path& file, const RunSettings& settings) {
  RunResult r;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.message = fmt::format("{}: cannot be read", file.string());
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  ParseResult parsed = parse_script(ss.str(), file.string());
  if (!parsed.script) {
    for (const auto& e : parsed.errors)
      r.message += e.line ? fmt::format("{}:{}: {}\n", file.string(), e.line, e.message)
                          : fmt::format("{}: {}\n", file.string(), e.message);
    if (!r.message.empty()) r.message.pop_back();
    return r;
  }
  return run_script(*parsed.script, file.parent_path(), settings);
}

}  // namespace wy::scenario
