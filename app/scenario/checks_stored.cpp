// Checks of what a client keeps outside its scene objects: shared materials by name, its
// stored preferences, the scene it shows and its networking state.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/grammar.h"
#include "platform/prefs/preferences.h"
#include "platform/net/network.h"
#include "platform/render/material.h"
#include "platform/save/save_store.h"
#include "platform/scene/scene_manager.h"

namespace wy::scenario {
namespace {

// What a preference holds, in the type it was stored with; unset when it is missing.
Value stored_value(Preferences& p, const std::string& key) {
  const PrefValue* v = p.stored(key);
  if (!v) return {};
  return std::visit([](const auto& x) { return Value(x); }, *v);
}

}  // namespace

// `expect C material NAME OP COLOUR`
void Executor::expect_material(const Command& c) {
  const auto& a = c.args;
  const std::shared_ptr<Material> m = session_->world(c.client).get<Materials>().find(a[1].text);
  if (!m) throw Failure{fmt::format("client {}: no shared material \"{}\"", c.client, a[1].text)};
  Value want;
  std::string e;
  if (!parse_value(value_text(a, 3), FieldKind::Color, want, e)) throw Failure{e};
  expect_holds(c, fmt::format("material \"{}\"", a[1].text), m->color(), *parse_op(a[2].text), want);
}

// `expect C pref KEY exists|absent` or `expect C pref KEY OP VALUE`, VALUE read in the type
// the key is stored with.
void Executor::expect_pref(const Command& c) {
  const auto& a = c.args;
  const std::string subject = fmt::format("pref \"{}\"", a[1].text);
  const Value found = stored_value(session_->world(c.client).get<Preferences>(), a[1].text);
  if (a.size() == 3) {
    const bool want = a[2].text == "exists";
    if ((found.index() != 0) != want)
      throw Failure{fmt::format("client {}: expected {} to be {}, found {}", c.client, subject, a[2].text,
                                found.index() == 0 ? "none stored" : format_value(found))};
    return;
  }
  if (found.index() == 0) throw Failure{fmt::format("client {}: expected {} {} {}, found none stored", c.client, subject, a[2].text, value_text(a, 3))};
  Value want;
  std::string e;
  if (!parse_value(value_text(a, 3), *kind_of(found), want, e)) throw Failure{fmt::format("{}: {}", subject, e)};
  expect_holds(c, subject, found, *parse_op(a[2].text), want);
}

// `expect C save exists|absent`: the client's save file, by the store's one name.
void Executor::expect_save(const Command& c) {
  const SaveStore& store = session_->world(c.client).get<SaveStore>();
  const bool want = c.args[1].text == "exists";
  if (store.exists() != want)
    throw Failure{fmt::format("client {}: expected the save file {} to {}, found it {}", c.client, store.file_name(),
                              want ? "exist" : "be absent", want ? "absent" : "there")};
}

}  // namespace wy::scenario

namespace wy::scenario {

// `expect C scene ==|!= NAME|INDEX`: the scene the client shows, by build-list name or index.
void Executor::expect_scene(const Command& c) {
  auto& scenes = session_->world(c.client).get<SceneManager>();
  const std::string& want = c.args[2].text;
  const bool by_index = parse_int(want).has_value();
  const Value found = by_index ? Value(scenes.active_index()) : Value(scenes.active_name());
  expect_holds(c, "scene", found, *parse_op(c.args[1].text), by_index ? Value(*parse_int(want)) : Value(want));
}

// `expect C net.PROPERTY OP VALUE`: what the client's networking service says of itself.
void Executor::expect_net(const Command& c) {
  const NetProperty& p = *net_property(c.args[0].text);
  Network& n = session_->net(c.client);
  Value found;
  if (p.name == "connected") found = n.connected();
  else if (p.name == "in_room") found = n.in_room();
  else if (p.name == "room") found = n.in_room() ? n.room().name : std::string();
  else if (p.name == "master") found = n.is_master_client();
  else if (p.name == "region") found = n.region();
  else if (p.name == "offline") found = n.offline_mode();
  else if (p.name == "players") found = static_cast<int>(n.players().size());
  else found = n.nickname();
  Value want;
  std::string e;
  if (const Value* kept = remembered(c.args, 2)) want = *kept;
  else if (!parse_value(value_text(c.args, 2), p.kind, want, e)) throw Failure{fmt::format("{}: {}", c.args[0].text, e)};
  expect_holds(c, c.args[0].text, found, *parse_op(c.args[1].text), want);
}

}  // namespace wy::scenario
