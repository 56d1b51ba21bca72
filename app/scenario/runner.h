#pragma once
// Runs play-test scripts: sets up the session their set-up lines describe, then plays their
// actions and checks in order. The first failed check or bad command ends the script.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/scenario/script.h"

namespace wy::scenario {

struct RunSettings {
  bool trace = false;
  // Where trace lines go; none: nowhere.
  std::function<void(const std::string&)> out;
  // The project used when a script names none; empty: the one the application finds.
  std::filesystem::path default_project;
};

struct RunResult {
  bool passed = false;
  std::string message;  // "FILE:LINE: ..." when it failed
  int checks = 0;
  uint64_t frames = 0;
  uint64_t hook_errors = 0;
};

// Every component type that scene data and scripts can name: the platform's and the game's.
void register_scenario_types();

RunResult run_script(const Script& script, const std::filesystem::path& script_dir, const RunSettings& settings);
// Reads, parses and runs one file.
RunResult run_file(const std::filesystem::path& file, const RunSettings& settings);

}  // namespace wy::scenario
