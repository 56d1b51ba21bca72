// Voice and small-stream commands: a client's capture source, what a client hears of another,
// and writes of an object's scale or an animator float.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "platform/animation/animator.h"
#include "platform/audio/voice_streams.h"
#include "platform/net/network.h"
#include "platform/voice/capture.h"
#include "platform/ui/label.h"
#include "platform/voice/voice_service.h"

namespace wy::scenario {
namespace {

// The names a numbered subject may end in. Apart from `speaking`, which is a flag, they are
// counters, and expect_voice picks its comparison type by that split.
constexpr std::string_view kVoiceProps[] = {"speaking", "decoded", "concealed", "dropped"};

// `N.prop` (N a client number) or `sent`.
bool voice_subject(std::string_view t, int& from, std::string_view& prop) {
  // `sent` belongs to the client under test, so it carries no number. The 0 stored here can't be
  // mistaken for a speaker, since numbered subjects start at 1.
  if (t == "sent") {
    from = 0;
    prop = t;
    return true;
  }
  // The split is at the first dot: `3.decoded` gives client 3 and `decoded`, while `3.a.b` gives
  // `a.b`, which matches no property and is refused.
  const size_t dot = t.find('.');
  if (dot == std::string_view::npos) return false;
  const auto n = parse_int(t.substr(0, dot));
  prop = t.substr(dot + 1);
  if (!n || *n < 1 || *n > 8) return false;
  from = *n;
  for (auto p : kVoiceProps)
    if (p == prop) return true;
  return false;
}

}  // namespace

// `voice C tone HZ AMPLITUDE`: HZ in (0, 24000), AMPLITUDE in [0, 1] of full scale.
bool Executor::voice_ok(const Command& c, std::string& e) {
  if (c.args[0].text != "tone") return e = fmt::format("expected tone, got \"{}\"", c.args[0].text), false;
  const auto hz = parse_float(c.args[1].text), amplitude = parse_float(c.args[2].text);
  // The range is tested in negated form so that a NaN, for which every comparison is false, is
  // refused as well. 1 passes and 24000 does not.
  if (!hz || !(*hz >= 1 && *hz < 24'000)) return e = fmt::format("\"{}\": expected a frequency in [1, 24000)", c.args[1].text), false;
  if (!amplitude || !(*amplitude >= 0 && *amplitude <= 1))
    return e = fmt::format("\"{}\": expected an amplitude in [0, 1]", c.args[2].text), false;
  return true;
}

// Checks the shape only. The value in a[3] is first parsed in expect_voice, where the property
// decides whether it is read as a bool or an int.
bool Executor::expect_voice_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  int from = 0;
  std::string_view prop;
  // The size test must stay first, because it guards the indexing of a[1] here and of a[2] below.
  if (a.size() != 4 || !voice_subject(a[1].text, from, prop)) {
    e = "expected: expect C voice N.speaking|.decoded|.concealed|.dropped OP VALUE, or expect C voice sent OP VALUE";
    return false;
  }
  if (a[2].quoted || !parse_op(a[2].text)) return e = fmt::format("expected an operator, got \"{}\"", a[2].text), false;
  return true;
}

// Dereferences both parses without a test, so the arguments must already have passed voice_ok.
void Executor::act_voice(const Command& c) {
  const double hz = *parse_float(c.args[1].text), amplitude = *parse_float(c.args[2].text);
  session_->world(c.client).get<VoiceService>().set_capture(std::make_unique<voice::ToneSource>(hz, amplitude));
}

// Reads the figures on the listening client, c.client; the number in the subject names the
// speaker. `expect 2 voice 1.decoded ...` therefore looks at client 2's stream of client 1.
void Executor::expect_voice(const Command& c) {
  int from = 0;
  std::string_view prop;
  voice_subject(c.args[1].text, from, prop);
  World& w = session_->world(c.client);
  Value found;
  FieldKind kind = FieldKind::Int;
  if (prop == "sent") {
    found = static_cast<int>(w.get<VoiceService>().frames_sent());
  } else {
    // Streams are looked up by network actor number, not by scenario client number, so the
    // speaker's own Network is asked for its actor.
    const int actor = session_->world(from).get<Network>().local_actor();
    // Null when the listener has no stream for that actor. This is not a failure: `speaking` then
    // reads false and the counters read 0.
    const VoiceStream* s = w.get<VoiceStreams>().stream(actor);
    if (prop == "speaking") {
      found = s && s->speaking;
      kind = FieldKind::Bool;
    } else {
      // The last branch means `dropped`. It needs no test because voice_subject accepts no further
      // name, so a property added to kVoiceProps needs a branch here too.
      const uint64_t n = !s ? 0 : prop == "decoded" ? s->decoded : prop == "concealed" ? s->concealed : s->dropped;
      found = static_cast<int>(n);
    }
  }
  Value want;
  std::string e;
  if (!parse_value(value_text(c.args, 3), kind, want, e)) throw Failure{fmt::format("{}: {}", c.args[1].text, e)};
  expect_holds(c, "voice " + c.args[1].text, found, *parse_op(c.args[2].text), want);
}

// `expect C lines TARGET OP N`, `expect C line TARGET I OP TEXT`
bool Executor::expect_lines_ok(const Command& c, std::string& e) {
  const auto& a = c.args;
  const bool one = a[0].text == "line";
  // The line index pushes the operator one place on: `line TARGET I OP TEXT` has it at 3, `lines
  // TARGET OP N` at 2.
  const size_t op_at = one ? 3 : 2;
  // `lines` takes exactly four arguments, `line` five or more. The index need only be an integer
  // here; its range depends on the text shown and is tested in expect_lines.
  if (a.size() < op_at + 2 || (!one && a.size() != 4) || (one && !parse_int(a[2].text))) {
    e = one ? "expected: expect C line TARGET I OP TEXT" : "expected: expect C lines TARGET OP N";
    return false;
  }
  if (a[op_at].quoted || !parse_op(a[op_at].text))
    return e = fmt::format("expected an operator, got \"{}\"", a[op_at].text), false;
  return true;
}

void Executor::expect_lines(const Command& c) {
  const auto& a = c.args;
  SceneObject& o = object(c.client, a[1].text);
  std::string text;
  // Label wins where an object has both components. A RichLabel is compared by its plain text.
  if (auto* l = o.get_component<Label>()) text = l->text;
  else if (auto* r = o.get_component<RichLabel>()) text = r->plain_text();
  else throw Failure{fmt::format("{} has no label", o.path())};
  std::vector<std::string> lines;
  for (size_t at = 0; at <= text.size();) {
    // Past the last break find returns npos; the min turns that into the end of the text, so a
    // final line without a break is kept.
    const size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const bool one = a[0].text == "line";
  Value found, want;
  std::string e;
  if (one) {
    const int i = *parse_int(a[2].text);
    // Indices start at 0, so with two lines shown 0 and 1 are accepted and 2 fails.
    if (i < 0 || i >= static_cast<int>(lines.size()))
      throw Failure{fmt::format("{} shows {} lines; no line {}", o.path(), lines.size(), i)};
    found = lines[static_cast<size_t>(i)];
    want = value_text(a, 4);
  } else {
    found = static_cast<int>(lines.size());
    if (!parse_value(value_text(a, 3), FieldKind::Int, want, e)) throw Failure{e};
  }
  expect_holds(c, fmt::format("{} {}{}", a[0].text, a[1].text, one ? " " + a[2].text : ""), found,
               *parse_op(a[one ? 3 : 2].text), want);
}

// Any property other than scale is handled as an animator float, with s.field as the parameter's
// name.
void Executor::set_scale_or_anim(const Command& c, SceneObject& o, const Subject& s) {
  const bool scale = s.prop == Subject::Prop::scale;
  Value v;
  std::string e;
  // A remembered value is used as it is and skips parse_value, so its type is not known to fit.
  // That is why both branches below test what the variant holds.
  if (const Value* kept = remembered(c.args, 1)) v = *kept;
  else if (!parse_value(set_text(c), scale ? FieldKind::Vec3 : FieldKind::Float, v, e)) throw Failure{e};
  if (scale) {
    if (!std::holds_alternative<Vec3>(v)) throw Failure{"expected a vector x,y,z"};
    o.set_local_scale(std::get<Vec3>(v));
    return;
  }
  auto* anim = o.get_component<Animator>();
  if (!anim) throw Failure{fmt::format("{} has no Animator", o.path())};
  // An int is widened, so a remembered whole number can drive a float parameter.
  float f = 0;
  if (const auto* x = std::get_if<float>(&v)) f = *x;
  else if (const auto* i = std::get_if<int>(&v)) f = static_cast<float>(*i);
  else throw Failure{"expected a number"};
  // Only a parameter known to be of another kind is refused here; a name the animator doesn't have
  // goes on to set_float.
  if (anim->has_parameter(s.field) && anim->parameter_kind(s.field) != AnimParamKind::number)
    throw Failure{fmt::format("{}: \"{}\" is not a float parameter", o.path(), s.field)};
  anim->set_float(s.field, f);
}

}  // namespace wy::scenario
