/*
 * Plays an online room with one random bot per client for a set number of game minutes and reports
 * whether the session's checks held. At each turn of the main loop the bots act first, then the
 * session steps one frame, then the checks look at the result. The first broken check, failed join
 * or failed leave ends the run. Bots aim a client's player at a shared object and press on-screen
 * buttons through injected input, and now and then they leave and rejoin. Their random choices
 * come from one seeded generator.
 */
#include "app/scenario/soak.h"

#include <fmt/format.h>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>
#include <vector>

#include "app/runner.h"
#include "app/scenario/runner.h"
#include "app/scenario/session.h"
#include "app/scenario/soak_checks.h"
#include "platform/input/input.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"

namespace wy::scenario {
namespace {

constexpr int kFramesPerSecond = 60;
// Decisions come 40 to 80 frames apart, 60 on average, so about one a second; 1 / 0.004 = 250
// actions then take some 250 seconds.
constexpr double kLeaveChance = 0.004;  // per action: about one leave per four minutes a bot
constexpr double kDropChance = 0.25;    // per action while carrying

// Resident memory is the second number in statm, counted in pages: with 4096-byte pages, 25600
// pages give 25600 * 4 = 102400 KB. If the file can't be read, the result is 0.
long rss_kb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What one client's bot is doing.
struct Bot {
  uint64_t next = 0;       // frame of its next decision
  // Set to the frame after the aim, so the session steps once with the eye on the target before
  // the button is pressed.
  uint64_t press_at = 0;   // an aimed target: press then (0: none)
  uint64_t back_at = 0;    // away: join again then (0: present)
};

// Good for one run: the counters, the generator and the bots' states live in members and are not
// reset.
class Soak {
 public:
  explicit Soak(const SoakSettings& s) : settings_(s), rng_(s.seed) {}

  SoakResult run() {
    register_scenario_types();
    SessionConfig config;
    config.clients = settings_.clients;
    config.offline = false;
    config.seed = settings_.seed;
    // A kept list of calls would grow for the whole run and show up in the memory figures.
    config.record_calls = false;
    config.project = settings_.project.empty() ? app::found_project() : settings_.project;
    config.prefs = {};
    for (int c = 1; c <= settings_.clients; ++c) config.prefs.push_back({c, "string", "Language", "Eng"});
    session_ = std::make_unique<Session>(config, Session::Trace{});
    std::string error;
    // Read before start(), so the growth reported at the end includes building the worlds and
    // loading the scene.
    result_.rss_start_kb = rss_kb();
    // The comma runs fail() first and then returns the result. This exit skips finish(), so the
    // frame count and the closing memory figure are not filled in.
    if (!session_->start(error)) return fail(0, "set-up: " + error), result_;
    fill_canister();
    checks_ = std::make_unique<SoakChecks>(*session_);
    // Clients count from 1, so slot 0 stays unused.
    bots_.assign(static_cast<size_t>(settings_.clients) + 1, Bot{});
    for (int c = 1; c <= settings_.clients; ++c) bots_[static_cast<size_t>(c)].next = session_->frame() + pick(30, 90);
    // Counted from the end of set-up: 2 minutes give 2 * 60 * 60 = 7200 frames of play.
    const uint64_t end = session_->frame() + static_cast<uint64_t>(settings_.minutes * 60 * kFramesPerSecond);
    while (session_->frame() < end) {
      // A false from bot_step means that fail() has already written the message.
      for (int c = 1; c <= settings_.clients; ++c)
        if (!bot_step(c)) return finish();
      session_->step(1);
      const bool mark = minute_mark();
      // An empty string means that nothing broke; otherwise it is the text of the failure, and
      // client() supplies the client it is reported under.
      if (std::string broke = checks_->every_frame(mark, rss_kb()); !broke.empty()) return fail(checks_->client(), broke), finish();
    }
    if (std::string broke = checks_->at_end(); !broke.empty()) return fail(0, broke), finish();
    result_.passed = true;
    return finish();
  }

 private:
  // Both ends are included, and lo must not exceed hi.
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double chance() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

  bool minute_mark() {
    // Goes by the session's frame number, not by the time since the bots began: frame 7200 is a
    // multiple of 3600 and prints as minute 2. The mark is returned even when there is no output
    // to print to.
    const bool mark = session_->frame() % (60 * kFramesPerSecond) == 0;
    if (mark && settings_.out)
      settings_.out(fmt::format("minute {}: {} actions, {} presses, {} rejoins, {} checks, rss {} MB",
                                session_->frame() / (60 * kFramesPerSecond), result_.actions, result_.presses,
                                result_.rejoins, checks_ ? checks_->checks() : 0, rss_kb() / 1024));
    return mark;
  }

  SoakResult finish() {
    result_.frames = session_ ? session_->frame() : 0;
    result_.rss_end_kb = rss_kb();
    if (checks_) {
      result_.warnings = checks_->warnings();
      result_.warning_lines = checks_->warning_summary();
      result_.checks = checks_->checks();
    }
    return result_;
  }

  // Only writes the message; ending the run is left to the caller. Client 0 stands for a failure
  // tied to no single client.
  void fail(int client, const std::string& what) {
    result_.message = fmt::format("seed {}, frame {} ({:.1f} s), client {}: {}", settings_.seed, session_ ? session_->frame() : 0,
                                  session_ ? static_cast<double>(session_->frame()) / kFramesPerSecond : 0.0, client, what);
  }

  int present_count() const {
    int n = 0;
    for (int c = 1; c <= settings_.clients; ++c) n += session_->present(c) ? 1 : 0;
    return n;
  }

  // One client's bot at this frame: come back, press what it aimed at, or decide anew.
  bool bot_step(int c) {
    Bot& b = bots_[static_cast<size_t>(c)];
    const uint64_t now = session_->frame();
    // While back_at is set the client has no part in the room, so nothing below may run for it.
    if (b.back_at) {
      if (now < b.back_at) return true;
      b.back_at = 0;
      std::string e;
      if (!session_->join(c, e)) return fail(c, "join: " + e), false;
      ++result_.rejoins;
      checks_->joined(c);
      // The client comes back on a fresh world, so its old starting place is dropped and the next
      // decision records a new one.
      spawns_.erase(c);
      if (settings_.trace) settings_.trace(fmt::format("[frame {}] client {}: joined again", now, c));
      b.next = session_->frame() + static_cast<uint64_t>(pick(30, 90));
      return true;
    }
    if (b.press_at && now >= b.press_at) {
      b.press_at = 0;
      press(c, "butt4");
    }
    if (now < b.next) return true;
    // Set before anything is tried, so a turn that finds no target or fails to aim also waits 40
    // to 80 frames.
    b.next = now + static_cast<uint64_t>(pick(40, 80));
    ++result_.actions;
    // Needing two present keeps at least one client in the room. With fewer, no random number is
    // drawn, which shifts every later draw.
    if (present_count() >= 2 && chance() < kLeaveChance) {
      std::string e;
      if (!session_->leave(c, e)) return fail(c, "leave: " + e), false;
      checks_->left(c);
      if (settings_.trace) settings_.trace(fmt::format("[frame {}] client {}: leave", now, c));
      b.back_at = now + static_cast<uint64_t>(pick(3 * kFramesPerSecond, 8 * kFramesPerSecond));
      return true;
    }
    // Seated, a player's ray reaches nothing: out of the car first, by its own exit button.
    if (press_exit(c)) return true;
    if (carrying(c) && chance() < kDropChance) {
      press(c, "butt5");
      return true;
    }
    // Must come before the aim: its first call records where the player stood before any aim moved
    // it. Later calls bring a fallen player back up, since aim keeps the player's height.
    keep_on_the_yard(c);
    std::vector<SceneObject*> targets = candidates(c);
    if (targets.empty()) return true;
    // The empty check above matters here: without it the range would be 0 to -1, which the
    // distribution does not allow.
    SceneObject* t = targets[static_cast<size_t>(pick(0, static_cast<int>(targets.size()) - 1))];
    std::string e, from;
    if (SceneObject* p = session_->player(c, c); p && settings_.trace)
      from = fmt::format(" from {:.1f},{:.1f},{:.1f}", p->position().x, p->position().y, p->position().z);
    // The 1.5 is measured from the eye to the collider's centre and grows when the tilt would pass
    // 35 degrees. With the eye 1.2 above the centre, the level distance would be 0.9 but becomes
    // 1.2 / tan 35 = 1.71. A failed aim is only traced and does not end the run. The trace below
    // can read press_at as success because any earlier press was cleared above.
    if (session_->aim(c, *t, 1.5f, e, true)) b.press_at = now + 1;
    if (settings_.trace) settings_.trace(fmt::format("[frame {}] client {}: aim {}{}{}", now, c, t->path(), from, b.press_at ? "" : " failed: " + e));
    return true;
  }

  // Stands in for the fuel trade, so that pouring moves fuel: the canister starts with ten
  // litres on every client.
  void fill_canister() {
    // A type, component or field that is not found is passed over silently. The value is written
    // straight into each client's world, so every copy has to be set.
    const TypeInfo* type = TypeRegistry::instance().find("GasBak");
    for (int c = 1; c <= settings_.clients && type; ++c)
      if (Component* can = session_->world(c).find_component(*type, true))
        if (const FieldInfo* f = can->type().field("FloatGas")) f->set(*can, 10.0f);
  }

  // A player that an aim put into something can be pushed out and away, off the yard; the
  // bot starts it again where it first stood.
  void keep_on_the_yard(int c) {
    SceneObject* p = session_->player(c, c);
    if (!p) return;
    // try_emplace stores the position only when the client has no entry, so later calls leave the
    // first place untouched.
    auto [it, fresh] = spawns_.try_emplace(c, p->position());
    if (fresh) return;
    const Vec3 home = it->second;
    const Vec3 at = p->position();
    // Both limits must hold: a player at height -3.5 whose home is at 1 is 4.5 off and goes back,
    // however near it is sideways.
    if (std::fabs(at.y - home.y) < 4.0f && distance(at, home) < 120.0f) return;
    p->set_position(home);
    // Without this the body would arrive home still moving at the speed of its fall or push.
    if (auto* body = p->get_component<RigidBody>()) {
      body->set_velocity({});
      body->set_angular_velocity({});
    }
    ++result_.respawns;
    if (settings_.trace)
      settings_.trace(fmt::format("[frame {}] client {}: player at {:.1f},{:.1f},{:.1f} put back", session_->frame(), c, at.x, at.y, at.z));
  }

  bool carrying(int c) {
    SceneObject* p = session_->player(c, c);
    const TypeInfo* type = TypeRegistry::instance().find("MissionComplite");
    Component* m = p && type ? p->get_component(*type) : nullptr;
    const FieldInfo* f = m ? m->type().field("ruka") : nullptr;
    if (!f) return false;
    const Value v = f->get(*m);
    // The flag reads inversely: false means carrying. A missing player, component or field, or a
    // value that is not a bool, counts as not carrying.
    return std::holds_alternative<bool>(v) && !std::get<bool>(v);
  }

  // The seat exit buttons the player component binds while its player sits.
  bool press_exit(int c) {
    SceneObject* p = session_->player(c, c);
    const TypeInfo* type = TypeRegistry::instance().find("MissionComplite");
    Component* m = p && type ? p->get_component(*type) : nullptr;
    for (const char* name : {"buttonExit", "buttonExitPass2"}) {
      const FieldInfo* f = m ? m->type().field(name) : nullptr;
      if (!f) continue;
      // The field may hold an object or a component, so both are reduced to the scene object that
      // should carry the button. An unset reference leaves null and the next name is tried.
      const Value v = f->get(*m);
      SceneObject* o = nullptr;
      if (const auto* r = std::get_if<ObjectRef>(&v)) o = r->get();
      if (const auto* r = std::get_if<ComponentRef>(&v)) o = r->get() ? &r->get()->object() : nullptr;
      auto* button = o ? o->get_component<Button>() : nullptr;
      // Being bound is not enough: an unreachable button is skipped, and if neither can be pressed
      // the bot goes on with its turn.
      if (!button || !button->reachable()) continue;
      session_->world(c).get<Input>().inject().press_button(UiFind::exactly(*o));
      ++result_.presses;
      if (settings_.trace) settings_.trace(fmt::format("[frame {}] client {}: press {}", session_->frame(), c, o->path()));
      return true;
    }
    return false;
  }

  void press(int c, const char* name) {
    World& w = session_->world(c);
    SceneObject* o = w.find(name);
    auto* button = o ? o->get_component<Button>() : nullptr;
    // An aim may bring up no button, so this is no failure; the press is simply not made or
    // counted.
    if (!button || !button->reachable()) return;
    w.get<Input>().inject().press_button(UiFind::exactly(*o));
    ++result_.presses;
    if (settings_.trace) settings_.trace(fmt::format("[frame {}] client {}: press {}", session_->frame(), c, name));
  }

  // What a player can aim at: active shared objects (carrying a scene view, or below one) with
  // an enabled collider: loose parts, the car's ghosts and fit points, the stand's.
  std::vector<SceneObject*> candidates(int c) {
    std::vector<SceneObject*> out;
    // Rebuilt for each decision, so no object pointer is held across frames. The collider test
    // matches the one in aim, so a candidate is not refused there for lacking one.
    for (NetworkView* v : session_->world(c).find_components<NetworkView>())
      if (v->networked() && v->is_scene_view())
        v->object().visit([&](SceneObject& o) {
          auto* col = o.get_component<Collider>();
          if (col && col->is_active_and_enabled()) out.push_back(&o);
        });
    return out;
  }

  SoakSettings settings_;
  // Shared by all bots, so an added, removed or reordered draw changes what every bot does
  // afterwards under the same seed.
  std::mt19937_64 rng_;
  std::unique_ptr<Session> session_;
  // Built on the session and declared after it, so it is destroyed first.
  std::unique_ptr<SoakChecks> checks_;
  std::vector<Bot> bots_;
  std::map<int, Vec3> spawns_;  // where each client's player first stood
  SoakResult result_;
};

}  // namespace

SoakResult run_soak(const SoakSettings& settings) { return Soak(settings).run(); }

// Counts and warnings are given for passed and failed runs alike; a failure puts its message
// first. Memory is cut to whole megabytes, so 2047 KB shows as 1.
std::string format_soak(const SoakResult& r, const SoakSettings& s) {
  std::string line = fmt::format("{} clients, {} game minutes, seed {}: {} frames, {} actions, {} presses, {} rejoins, "
                                 "{} players put back, {} checks, {} warnings, rss {} -> {} MB",
                                 s.clients, s.minutes, s.seed, r.frames, r.actions, r.presses, r.rejoins, r.respawns,
                                 r.checks, r.warnings, r.rss_start_kb / 1024, r.rss_end_kb / 1024);
  line += r.warning_lines;
  return r.passed ? "soak passed: " + line : "soak FAILED: " + r.message + "\n  " + line;
}

}  // namespace wy::scenario
