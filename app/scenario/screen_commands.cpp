// Checks of the front end's screens: the states an object's animator played, files of a
// client's world folder (screenshots) and audio mixer parameters.
#include <fmt/format.h>

#include <algorithm>

#include "app/scenario/executor.h"
#include "app/scenario/values.h"
#include "platform/animation/animator.h"
#include "platform/app/storage.h"
#include "platform/audio/audio_mixer.h"

namespace wy::scenario {

// `expect C animated TARGET STATE [OP] COUNT`
void Executor::expect_animated(const Command& c) {
  const auto& a = c.args;
  SceneObject& o = object(c.client, a[1].text);
  const Animator* anim = o.get_component<Animator>();
  if (!anim) throw Failure{fmt::format("{} has no Animator", o.path())};
  const auto& played = anim->played_states();
  const int n = static_cast<int>(std::count(played.begin(), played.end(), a[2].text));
  const Op op = a.size() == 5 ? *parse_op(a[3].text) : Op::eq;
  expect_holds(c, fmt::format("plays of state \"{}\" by {}", a[2].text, o.path()), n, op, *parse_int(a.back().text));
}

// `expect C file NAME exists|absent`
void Executor::expect_file(const Command& c) {
  const std::string& name = c.args[1].text;
  const bool want = c.args[2].text == "exists";
  if (session_->world(c.client).get<Storage>().exists(name) != want)
    throw Failure{fmt::format("client {}: expected the file {} to {}, found it {}", c.client, name,
                              want ? "exist" : "be absent", want ? "absent" : "there")};
}

}  // namespace wy::scenario

namespace wy::scenario {

// `expect C mixer TARGET PARAMETER OP VALUE`: a float parameter of TARGET's audio mixer.
void Executor::expect_mixer(const Command& c) {
  SceneObject& o = object(c.client, c.args[1].text);
  const AudioMixer* mixer = o.get_component<AudioMixer>();
  if (!mixer) throw Failure{fmt::format("{} has no AudioMixer", o.path())};
  float v = 0;
  if (!mixer->get_float(c.args[2].text, v))
    throw Failure{fmt::format("{}: the mixer parameter \"{}\" was never set", o.path(), c.args[2].text)};
  expect_holds(c, fmt::format("mixer parameter \"{}\" of {}", c.args[2].text, o.path()), v, *parse_op(c.args[3].text),
               *parse_float(c.args[4].text));
}

}  // namespace wy::scenario
