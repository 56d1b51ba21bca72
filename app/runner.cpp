/*
 * Loads a scene into a world and runs it without a window, and holds the set-up and measuring that
 * the windowed runner shares. start_scene() prepares the world in a fixed order: types, storage,
 * project, network, chat and voice, then the caller's hook, then the scene. run_headless() steps
 * the world and times each frame; finish_summary() turns the times and the world's counters into a
 * RunSummary, which format_summary() renders as text. Failures travel back as false plus an error
 * text.
 */
#include "app/runner.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <vector>

#include "app/module_registration.h"
#include "frontend/offline_save_rule.h"
#include "platform/ads/ad_settings.h"
#include "platform/app/storage.h"
#include "platform/chat/chat_hub.h"
#include "platform/voice/voice_service.h"
#include "platform/core/world.h"
#include "platform/net/inproc_relay.h"
#include "platform/net/network_config.h"
#include "platform/net/network_setup.h"
#include "platform/net/udp_transport.h"
#include "platform/scene/scene_manager.h"

namespace wy::app {

void register_all_types() { register_module_types(); }

// Uses the error_code overloads, so a working directory that cannot be read falls back to the
// source tree instead of throwing.
std::filesystem::path found_project() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  if (!ec && std::filesystem::exists(cwd / "scenes" / "build-list.json", ec)) return cwd;
  return WY_SOURCE_ROOT;
}

WorldSettings runner_world_settings(const RunOptions& o) {
  WorldSettings ws;
  ws.name = "runner";
  ws.seed = o.seed;
  ws.clock.frame_time = o.dt;
  return ws;
}

bool start_scene(const RunOptions& o, World& world, InProcessRelay& local_relay, ChatHub& local_chat, RunSummary& s,
                 std::string& error,
                 const std::function<bool(World&, std::string&)>& before_load) {
  register_all_types();
  world.get<Storage>().use_disk(o.data_dir);
  game::install_offline_save_rule(world);
  auto& scenes = world.get<SceneManager>();
  const auto project = o.project.empty() ? found_project() : o.project;
  if (!scenes.open_project(project)) {
    error = scenes.last_error();
    // Notes whether the log already prints errors to the console, so the command does not print
    // this one again.
    s.error_shown = world.log().echoes(LogLevel::error);
    return false;
  }
  // Online play goes where settings/network.json says; "inprocess" is a relay in this process.
  NetworkConfig net_config;
  // The file is optional: without it net_config keeps its defaults, but one that exists and cannot
  // be read ends the start.
  if (std::error_code ec; std::filesystem::exists(project / "settings" / "network.json", ec) &&
                          !read_network_config(project / "settings" / "network.json", net_config, error))
    return false;
  // The adverts' application key; without the file every initialise is refused.
  if (!use_ad_settings(world, project, error)) return false;
  use_network_config(world, net_config, local_relay.factory());
  // Chat follows the transport: enet takes the UDP factory, every other kind the hub in this
  // process, which is given the world's time as its clock.
  world.get<ChatService>().set_transport_factory(net_config.transport == TransportKind::enet
                                                     ? udp_chat_factory(net_config)
                                                     : local_chat.factory([&world] { return world.time(); }));
  world.get<VoiceService>();  // hears the room's voices
  const SceneEntry* entry = scenes.build_list()->find(o.scene);
  if (!entry) {
    std::string known;
    for (const auto& e : scenes.build_list()->scenes()) known += fmt::format("{}{} \"{}\"", known.empty() ? "" : ", ", e.index, e.name);
    error = fmt::format("no scene \"{}\" in the build list (known: {})", o.scene, known);
    return false;
  }
  // Runs with the network set up but the scene not yet loaded; start_play_world() opens its
  // offline room here.
  if (before_load && !before_load(world, error)) return false;
  if (!scenes.load_now(entry->index)) {
    error = scenes.last_error();
    s.error_shown = world.log().echoes(LogLevel::error);
    return false;
  }
  s.scene_index = entry->index;
  s.scene_name = entry->name;
  return true;
}

// ms is taken by value because it gets sorted here; it holds one entry per frame run, so its size
// is the frame count.
void finish_summary(World& world, std::vector<double> ms, int64_t asked, RunSummary& s) {
  s.frames = static_cast<int64_t>(ms.size());
  s.quit_early = s.frames < asked;
  s.game_time = world.time();
  s.objects = world.object_count();
  s.components = world.component_count();
  s.hook_errors = world.hook_errors();
  s.errors_logged = static_cast<size_t>(std::count_if(world.log().lines().begin(), world.log().lines().end(),
                                                      [](const LogLine& l) { return l.level == LogLevel::error; }));
  if (!ms.empty()) {
    double sum = 0;
    for (double v : ms) sum += v;
    s.frame_ms_mean = sum / static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper of the two middle values: 1, 2, 3, 10 gives index 2, so
    // 3.
    s.frame_ms_median = ms[ms.size() / 2];
    // 200 frames give index 190; 20 frames give 19, the last one, so short runs report their
    // maximum.
    s.frame_ms_p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    s.frame_ms_max = ms.back();
  }
}

bool run_headless(const RunOptions& o, RunSummary& s, std::string& error) {
  World world(runner_world_settings(o));
  InProcessRelay local_relay;
  ChatHub local_chat;
  if (!start_scene(o, world, local_relay, local_chat, s, error)) return false;
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(std::max<int64_t>(o.frames, 0)));
  // A quit requested during a frame lets that frame finish and be timed; the loop stops before the
  // next.
  for (int64_t i = 0; i < o.frames && !world.quit_requested(); ++i) {
    auto t0 = std::chrono::steady_clock::now();
    local_relay.pump();
    world.step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  finish_summary(world, std::move(ms), o.frames, s);
  return true;
}

std::string format_summary(const RunSummary& s) {
  return fmt::format(
      "scene {} \"{}\": {} frames, {:.2f} s of game time{}\n"
      "objects {}, components {}, hook errors {}, error lines {}\n"
      "frame time ms: mean {:.3f}, median {:.3f}, p95 {:.3f}, max {:.3f}\n",
      s.scene_index, s.scene_name, s.frames, s.game_time, s.quit_early ? " (quit early)" : "", s.objects,
      s.components, s.hook_errors, s.errors_logged, s.frame_ms_mean, s.frame_ms_median, s.frame_ms_p95,
      s.frame_ms_max);
}

}  // namespace wy::app
