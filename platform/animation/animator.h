#pragma once
// Animation state the game drives. Headless builds keep the state and its history; a renderer
// later poses meshes from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/value.h"

namespace wy {

enum class AnimParamKind { boolean, number, integer, trigger };

// An animation controller with named parameters and states played by name. Parameters come
// into being on first write; writing one under another kind is refused with a log line.
class Animator : public Component {
  WY_COMPONENT(Animator)
 public:
  static void describe(TypeBuilder<Animator>& t);

  std::string controller;   // the controller asset, for a renderer
  float speed = 1;          // playback speed factor
  std::string entryState;   // played at creation when set
  // Parameters the controller asset declares, there from creation (0, false, unset), so a
  // reader of one that nothing has written yet finds it.
  std::vector<std::string> floatParameters;
  std::vector<std::string> boolParameters;
  std::vector<std::string> triggerParameters;

  void set_bool(std::string_view name, bool v);
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float v);
  // Critically damped move toward target; the speed is kept per parameter between calls.
  void set_float(std::string_view name, float target, float damp_time, float dt);
  float get_float(std::string_view name) const;
  void set_integer(std::string_view name, int v);
  int get_integer(std::string_view name) const;
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool get_trigger(std::string_view name) const;
  // Consumes a set trigger (as a transition taking it would); true when it was set.
  bool consume_trigger(std::string_view name);
  bool has_parameter(std::string_view name) const { return find(name) != nullptr; }
  // The kind of a parameter, for readers that do not know it (the test tools).
  std::optional<AnimParamKind> parameter_kind(std::string_view name) const {
    const Param* p = find(name);
    return p ? std::optional<AnimParamKind>(p->kind) : std::nullopt;
  }

  void play(std::string_view state);
  const std::string& last_state() const { return last_state_; }
  const std::vector<std::string>& played_states() const { return played_; }

  // Calls the named method on every component of this object that declares it, as an event
  // placed on an animation clip does.
  int fire_event(std::string_view method, const Arg& arg = {});

  void on_create() override;

 private:
  struct Param {
    std::string name;
    AnimParamKind kind;
    float number = 0;
    float velocity = 0;  // damping state of a float
    int integer = 0;
    bool flag = false;
  };
  const Param* find(std::string_view name) const;
  Param* write(std::string_view name, AnimParamKind kind);
  const Param* read(std::string_view name, AnimParamKind kind) const;
  std::vector<Param> params_;
  std::string last_state_;
  std::vector<std::string> played_;
};

// Calls `method` on every component of `obj` that declares it; returns how many ran.
int send_event(SceneObject& obj, std::string_view method, const Arg& arg = {});

}  // namespace wy
