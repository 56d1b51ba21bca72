/*
 * Keeps an animator's named parameters and the states played on it, and passes animation events to
 * components. Setters go through write, which creates a parameter on first use, while getters go
 * through read, which changes nothing. Nothing here advances with time: the state changes only
 * when play is called, and a damped float moves only when set_float is called.
 */
#include "platform/animation/animator.h"

#include <limits>

#include "platform/core/world.h"

namespace wy {
namespace {
const char* kind_name(AnimParamKind k) {
  switch (k) {
    case AnimParamKind::boolean: return "bool";
    case AnimParamKind::number: return "float";
    case AnimParamKind::integer: return "int";
    case AnimParamKind::trigger: return "trigger";
  }
  return "?";
}
}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("entryState", &Animator::entryState);
  t.field("floatParameters", &Animator::floatParameters);
  t.field("boolParameters", &Animator::boolParameters);
  t.field("triggerParameters", &Animator::triggerParameters);
}

// Declares the listed parameters by writing them without a value, so they hold 0 or false. A name
// in two lists keeps the kind of the first, and the second logs a warning.
void Animator::on_create() {
  for (const auto& n : floatParameters) write(n, AnimParamKind::number);
  for (const auto& n : boolParameters) write(n, AnimParamKind::boolean);
  for (const auto& n : triggerParameters) write(n, AnimParamKind::trigger);
  if (!entryState.empty()) play(entryState);
}

const Animator::Param* Animator::find(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// Finds or creates the parameter; null means the name exists under another kind. The pointer goes
// into params_, so use it before the next write, which may grow the vector and move its elements.
Animator::Param* Animator::write(std::string_view name, AnimParamKind kind) {
  for (Param& p : params_) {
    if (p.name != name) continue;
    if (p.kind != kind) {
      world().log().warn("animator {}: parameter \"{}\" is a {}, not a {}; not set",
                         describe_location(), name, kind_name(p.kind), kind_name(kind));
      return nullptr;
    }
    return &p;
  }
  params_.push_back(Param{std::string(name), kind});
  return &params_.back();
}

// A wrong kind reads like a missing parameter, without a log line: get_float on an integer
// parameter gives 0.
const Animator::Param* Animator::read(std::string_view name, AnimParamKind kind) const {
  const Param* p = find(name);
  return p && p->kind == kind ? p : nullptr;
}

void Animator::set_bool(std::string_view name, bool v) {
  if (Param* p = write(name, AnimParamKind::boolean)) p->flag = v;
}
bool Animator::get_bool(std::string_view name) const {
  const Param* p = read(name, AnimParamKind::boolean);
  return p && p->flag;
}

void Animator::set_float(std::string_view name, float v) {
  if (Param* p = write(name, AnimParamKind::number)) {
    p->number = v;
    // Drops the speed left by damped calls, so a later damped move starts from rest.
    p->velocity = 0;
  }
}

void Animator::set_float(std::string_view name, float target, float damp_time, float dt) {
  Param* p = write(name, AnimParamKind::number);
  if (!p) return;
  // No damping time means a jump straight to the target, whatever dt is.
  if (damp_time <= 0) {
    p->number = target;
    p->velocity = 0;
    return;
  }
  // A parameter created by this call starts at 0 and moves from there.
  p->number = smooth_damp(p->number, target, p->velocity, damp_time,
                          std::numeric_limits<float>::infinity(), dt);
}

float Animator::get_float(std::string_view name) const {
  const Param* p = read(name, AnimParamKind::number);
  return p ? p->number : 0.0f;
}

void Animator::set_integer(std::string_view name, int v) {
  if (Param* p = write(name, AnimParamKind::integer)) p->integer = v;
}
int Animator::get_integer(std::string_view name) const {
  const Param* p = read(name, AnimParamKind::integer);
  return p ? p->integer : 0;
}

void Animator::set_trigger(std::string_view name) {
  if (Param* p = write(name, AnimParamKind::trigger)) p->flag = true;
}
void Animator::reset_trigger(std::string_view name) {
  if (Param* p = write(name, AnimParamKind::trigger)) p->flag = false;
}
bool Animator::get_trigger(std::string_view name) const {
  const Param* p = read(name, AnimParamKind::trigger);
  return p && p->flag;
}
// Searches directly instead of through write, so asking for an unknown name neither creates it nor
// warns. Setting a trigger twice before it is consumed still gives a single true.
bool Animator::consume_trigger(std::string_view name) {
  for (Param& p : params_)
    if (p.name == name && p.kind == AnimParamKind::trigger && p.flag) {
      p.flag = false;
      return true;
    }
  return false;
}

void Animator::play(std::string_view state) {
  // Copied before the history is trimmed, so `state` may even view an entry of played_.
  last_state_ = std::string(state);
  // A history for tests and tools; a long session keeps only the recent part of it.
  constexpr size_t kMaxHistory = 1024;
  // At 1024 entries the oldest 512 go, leaving 513 after the push; trimming by half spares a shift
  // of the whole vector on each later play.
  if (played_.size() >= kMaxHistory) played_.erase(played_.begin(), played_.begin() + kMaxHistory / 2);
  played_.push_back(last_state_);
}

int Animator::fire_event(std::string_view method, const Arg& arg) {
  return send_event(object(), method, arg);
}

// Picks the receivers first and calls them afterwards, since a called method may add, remove or
// destroy components. Ones added meanwhile are not called, and each handle is checked again just
// before its call. The result can therefore be lower than the number of receivers found; the
// warning is only for finding none.
int send_event(SceneObject& obj, std::string_view method, const Arg& arg) {
  std::vector<Ref<Component>> targets;
  for (const auto& c : obj.components())
    if (!c->destroyed() && c->type().method(method)) targets.emplace_back(c.get());
  int ran = 0;
  for (auto& t : targets)
    if (Component* c = t.get(); c && !c->destroyed() && c->call_method(method, arg)) ++ran;
  if (targets.empty())
    obj.world().log().warn("animation event \"{}\" on {} has no receiver", method, obj.path());
  return ran;
}

}  // namespace wy
