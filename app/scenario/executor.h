#pragma once
// Carries out a parsed script on a session: set-up lines fill its configuration, then actions
// and checks run in order, each through the executor its grammar row names. The first failed
// check or command that cannot be carried out throws a Failure, which ends the script.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scenario/runner.h"
#include "app/scenario/session.h"
#include "app/scenario/values.h"
#include "platform/input/input.h"

namespace wy::scenario {

// A command failed: an error in the script or the world, or a check that does not hold.
struct Failure {
  std::string message;
};

// The rest of the line from `first`, as one value: a lone quoted word exactly, else the words
// joined by single blanks.
std::string value_text(const std::vector<Token>& args, size_t first);

class Executor {
 public:
  Executor(const Script& s, const std::filesystem::path& dir, const RunSettings& rs);
  RunResult run();

  // Set-up: each fills the session configuration.
  void setup_room(const Command& c);
  void setup_offline(const Command& c);
  void setup_seed(const Command& c);
  void setup_dt(const Command& c);
  void setup_pref(const Command& c);
  void setup_project(const Command& c);
  void setup_scene(const Command& c);
  void setup_character(const Command& c);
  void setup_spawn(const Command& c);
  void setup_clients(const Command& c);
  void setup_late(const Command& c);

  // Actions.
  void act_frames(const Command& c);
  void act_tolerance(const Command& c);
  void act_aim(const Command& c);
  void act_press(const Command& c);
  void act_pointer(const Command& c);
  void act_pointer_move(const Command& c);
  void act_touch(const Command& c);
  void act_tap(const Command& c);
  void act_call(const Command& c);
  void act_joystick(const Command& c);
  void act_key(const Command& c);
  void act_join(const Command& c);
  void act_leave(const Command& c);
  void act_focus(const Command& c);
  void act_pause(const Command& c);
  void act_set(const Command& c);
  void act_forge(const Command& c);
  void act_type(const Command& c);
  void act_ping(const Command& c);
  void act_load(const Command& c);

  // Checks: `expect` runs the form its first word names (grammar.h), else a subject check.
  void expect(const Command& c);
  void expect_log(const Command& c);
  void expect_calls(const Command& c);
  void expect_reached(const Command& c);
  void expect_count(const Command& c);
  void expect_material(const Command& c);
  void expect_pref(const Command& c);
  void expect_scene(const Command& c);
  void expect_save(const Command& c);
  void expect_net(const Command& c);
  void expect_sound(const Command& c);
  void remember(const Command& c);

  // The garage's pointer, screen and cursor (garage_commands.cpp).
  void setup_screen(const Command& c);
  void act_gui_pointer(const Command& c);
  void act_gui_click(const Command& c);
  void act_scroll(const Command& c);
  void act_part_pointer(const Command& c);
  void expect_played(const Command& c);
  void expect_cursor(const Command& c);

  // The held items' reach (held_commands.cpp).
  void act_place_ahead(const Command& c);
  // The window's screenshot of a client's world (window_commands.cpp).
  void act_screenshot(const Command& c);

  // The menus' checks (menu_commands.cpp).
  void expect_quit(const Command& c);
  void expect_state(const Command& c);
  void expect_playing(const Command& c);
  void expect_oneshots(const Command& c);
  void expect_opened(const Command& c);
  void expect_quality(const Command& c);
  // Dragging a list (drag_commands.cpp).
  void act_drag(const Command& c);
  // Checks of the front end's screens (screen_commands.cpp).
  void expect_animated(const Command& c);
  void expect_file(const Command& c);
  void expect_mixer(const Command& c);

  // Adverts on the stand-in ad network (ads_commands.cpp).
  static bool ad_ok(const Command& c, std::string& e);
  static bool expect_ad_ok(const Command& c, std::string& e);
  void act_ad(const Command& c);
  void expect_ad(const Command& c);
  // The immediate interface's last repaint and log line counts (gui_checks.cpp).
  void expect_gui(const Command& c);
  void expect_log_count(const Command& c);

  // Voice: a client's capture source and what it hears (voice_commands.cpp).
  static bool voice_ok(const Command& c, std::string& e);
  static bool expect_voice_ok(const Command& c, std::string& e);
  void act_voice(const Command& c);
  void expect_voice(const Command& c);
  // A chat label's lines (voice_commands.cpp): how many are not empty, and line I of them.
  static bool expect_lines_ok(const Command& c, std::string& e);
  void expect_lines(const Command& c);
  void set_scale_or_anim(const Command& c, SceneObject& o, const Subject& s);

 private:
  // What a check reads of a subject, and the kind its VALUE is read as.
  struct Reading {
    Value found;
    FieldKind kind = FieldKind::String;
    Value want;  // set where the reading decides the expected value itself (layer names)
  };

  void start_session();
  void run_commands(RunResult& r);
  std::string log_tail(int client);

  SceneObject& object(int client, const std::string& text);
  SceneObject& resolve(int client, const Target& t);
  Component& component(SceneObject& o, const std::string& type_name);
  static const FieldInfo& field(const Component& c, const std::string& name);
  // `.enabled` is the component's own flag unless its type declares a field of that name.
  static bool is_enabled_flag(const Component& c, const std::string& name);
  Value field_value(int client, const FieldInfo& f, const std::string& text);
  std::string reference_text(int client, const SceneObject* found, const std::string& expected);

  void step(int frames);
  void settle_presses();
  Input& input(int c);

  std::string set_text(const Command& c);
  void set_object_property(const Command& c, const Subject& s);
  void set_pose(const Command& c, SceneObject& o, const Subject& s);
  // Where a finger touches `o` on client's screen: a widget's rectangle centre, or its
  // collider's centre through the client's main camera.
  Vec2 screen_point(int client, SceneObject& o);
  void set_component_field(const Command& c, const Subject& s);

  void expect_subject(const Command& c);
  Reading read_subject(int client, const Subject& s, const std::string& text);
  Reading script_reading(int client, Value v, const FieldShape& shape, const std::string& text);
  // What a subject's `[i]` and `.member`s name inside `whole`, the value of field `f`.
  struct Located {
    Value* value;
    FieldShape shape;
    std::string path;  // `Component.field[i].member`, for messages
  };
  static Located locate(Value& whole, const FieldInfo& f, const Subject& s);
  const Value* remembered(const std::vector<Token>& args, size_t first) const;
  Reading read_property(int client, SceneObject& o, const Subject& s, const std::string& text);
  Reading read_anim(SceneObject& o, const std::string& name);
  Reading read_field(int client, SceneObject& o, const Subject& s, const std::string& text);
  static Reading read_material(SceneObject& o, const Subject& s);
  // A screen point whose main-camera ray, layer 2 skipped, meets `o`'s collider first.
  Vec2 part_point(int client, SceneObject& o);
  Vec2 gui_point(int client, const Command& c);
  void expect_holds(const Command& c, const std::string& subject, const Value& found, Op op, const Value& expected);

  struct Press {
    int line;
    int client;
    std::string what;
    std::string path;
    InputTicket ticket;
  };

  const Script& script_;
  const Command* current_ = nullptr;  // the command running, for the message of a failure
  std::filesystem::path dir_;
  const RunSettings& settings_;
  SessionConfig config_;
  std::unique_ptr<Session> session_;
  std::vector<Press> presses_;
  std::map<std::pair<int, std::string>, int> reached_;  // presses that reached, by client and button path
  std::map<std::string, Value> remembered_;  // by name, without the `$`
  float tolerance_;
};

}  // namespace wy::scenario
