// The engine stand's frame tick: binding to this client's own player, offering the fit of a
// carried part, and relaying fit events as install calls with the hand-backs they need.
#include "assembly/engine_collection.h"

#include <string>

#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/render/outline.h"
#include "shared/tags.h"

namespace game {

using wy::ObjectRef;
using wy::SceneObject;

namespace {
constexpr std::string_view kFreeFitPointName = "zas";
}  // namespace

void EngineCollection::describe(wy::TypeBuilder<EngineCollection>& t) {
  using E = EngineCollection;
  t.field("playerRepair", &E::playerRepair);
  t.field("carCtrl", &E::carCtrl);
  t.field("tagCollection", &E::tagCollection);
  for (std::size_t i = 0; i < kStandGhostFields.size(); ++i)
    t.field_at<ObjectRef>(std::string(kStandGhostFields[i]), [i](E& e) -> ObjectRef& { return e.ghosts[i]; });
  for (std::size_t i = 0; i < kStandModelFields.size(); ++i)
    t.field_at<ObjectRef>(std::string(kStandModelFields[i]), [i](E& e) -> ObjectRef& { return e.models[i]; });
  for (std::size_t i = 0; i < kStageCount; ++i)
    t.field_at<bool>("first" + std::to_string(i + 1), [i](E& e) -> bool& { return e.first[i]; }).saved();
  for (std::size_t i = 0; i < kEngineFlagCount; ++i)
    t.field_at<bool>("engine" + std::to_string(i + 1), [i](E& e) -> bool& { return e.engine[i]; }).saved();
  for (std::size_t i = 0; i < kSwapMarks.size(); ++i)
    t.field_at<bool>(std::string(kSwapMarks[i].field), [i](E& e) -> bool& { return e.swap_marks[i]; });
  // Saved with the stages: a continued game must not count a bonus its speed already holds.
  for (std::size_t i = 0; i < kBonusFields.size(); ++i)
    t.field_at<bool>(std::string(kBonusFields[i]), [i](E& e) -> bool& { return e.bonus_counted[i]; }).saved();

  for (const StandRow& row : kStandRows) {
    const StandRow* r = &row;
    t.receiver_call(std::string(row.install_call()), [r](E& e) { e.install(*r); });
  }
}

// ---------------------------------------------------------------- reading

bool EngineCollection::engine_flags(int from, int to) const {
  for (int n = from; n <= to; ++n)
    if (!engine_flag(n)) return false;
  return true;
}

SceneObject* EngineCollection::model(StandModel m) const {
  return m == StandModel::none ? nullptr : models[static_cast<std::size_t>(m)].get();
}

bool EngineCollection::ghost_outlined(StandGhost g) const {
  const SceneObject* o = ghost(g);
  const auto* outline = o ? o->get_component<wy::Outline>() : nullptr;
  return outline && outline->enabled();
}

bool EngineCollection::shown(StandModel m) const {
  const SceneObject* o = model(m);
  return o && o->active_self();
}

void EngineCollection::set_shown(StandModel m, bool on) {
  if (SceneObject* o = model(m)) o->set_active(on);
}

void EngineCollection::set_outline(StandGhost g, bool on) {
  if (SceneObject* o = ghost(g))
    if (auto* outline = o->get_component<wy::Outline>()) outline->set_enabled(on);
}

bool EngineCollection::stages_met(const StandRow& row) const {
  for (std::size_t i = 0; i < kStageCount; ++i)
    if ((row.needs >> i) & 1u && !first[i]) return false;
  return true;
}

// ---------------------------------------------------------------- hooks

void EngineCollection::on_first_tick() {
  // Scene data that lacks a reference leaves that part of the stand without effect; say which.
  std::string missing;
  auto need = [&](bool have, std::string_view field) {
    if (have) return;
    if (!missing.empty()) missing += ", ";
    missing += field;
  };
  need(bool(carCtrl), "carCtrl");
  need(bool(tagCollection), "tagCollection");
  for (std::size_t i = 0; i < ghosts.size(); ++i) {
    need(bool(ghosts[i]), kStandGhostFields[i]);
    if (ghosts[i] && !ghosts[i]->get_component<wy::Outline>())
      world().log().warn("{}: ghost {} has no outline; it never shows", describe_location(), ghosts[i]->path());
  }
  for (std::size_t i = 0; i < models.size(); ++i) need(bool(models[i]), kStandModelFields[i]);
  if (!missing.empty()) world().log().warn("{}: not set: {}", describe_location(), missing);
}

void EngineCollection::on_tick() {
  MissionComplite* m = bind();
  if (!m) return;
  // Read once: a hand back later in this tick fills the hand, and the relay still goes on.
  const bool hand_free = m->ruka;
  if (hand_free) {
    free_hand_step();
    relay(*m);
  } else {
    offer(*m);
  }
}

// Only this client's own player: a fit is then relayed once, from the fitter's client, and a
// part is handed back only into the hand that fitted its replacement.
MissionComplite* EngineCollection::bind() {
  if (playerRepair) return playerRepair.get();
  for (bool inactive : {false, true})
    for (SceneObject* o : world().find_all_with_tag(tag::Player, inactive)) {
      const auto* view = o->get_component<wy::NetworkView>();
      auto* m = o->get_component<MissionComplite>();
      if (m && view && view->is_mine()) {
        playerRepair = m;
        return m;
      }
    }
  return nullptr;
}

// ---------------------------------------------------------------- offering and relaying

void EngineCollection::free_hand_step() {
  for (std::size_t g = 0; g < ghosts.size(); ++g) set_outline(static_cast<StandGhost>(g), false);
  for (std::size_t i = 0; i < kSwapMarks.size(); ++i)
    if (swap_marks[i]) set_shown(kSwapMarks[i].model, true);
  if (SceneObject* fp = tagCollection.get()) {
    fp->set_name(std::string(kFreeFitPointName));
    fp->set_tag(std::string(tag::Untagged));
    fp->set_active(false);
  }
}

void EngineCollection::offer(MissionComplite& m) {
  for (const StandRow& row : kStandRows) {
    if (!m.carried_flag(row.part) || !stages_met(row) || m.fit_event(row.part)) continue;
    if (const std::size_t s = row.swap(); s != kNoSwap && shown(kSwapMarks[s].model)) swap_marks[s] = true;
    set_outline(row.ghost, true);
    if (SceneObject* fp = tagCollection.get()) {
      const Match& point = row.fit_point();
      if (point.test == TestKind::tag) fp->set_tag(std::string(point.text));
      else fp->set_name(std::string(point.text));
      fp->set_active(true);
    }
  }
}

void EngineCollection::relay(MissionComplite& m) {
  const auto* view = object().get_component<wy::NetworkView>();
  if (!view || !view->networked()) {
    // The events stay set: they go out once the stand has a view to send them on.
    if (!warned_no_view_)
      world().log().warn("{}: the stand has no networked view; fits are not relayed", describe_location());
    warned_no_view_ = true;
    return;
  }
  bool sport_relayed = false;
  for (const StandRow& row : kStandRows) {
    if (!m.fit_event(row.part) || (row.one_per_tick && sport_relayed)) continue;
    const std::size_t s = row.swap();
    auto back = [&] {
      if (s != kNoSwap && swap_marks[s]) hand_back(m, s);
    };
    switch (row.order) {
      case RelayOrder::back_send_clear:
        back();
        send(row);
        m.fit_event(row.part) = false;
        break;
      case RelayOrder::send_back_clear:
        send(row);
        back();
        m.fit_event(row.part) = false;
        break;
      case RelayOrder::clear_back_send:
        m.fit_event(row.part) = false;
        back();
        send(row);
        break;
    }
    if (row.one_per_tick) sport_relayed = true;
  }
}

void EngineCollection::hand_back(MissionComplite& m, std::size_t swap) {
  m.pick(kSwapMarks[swap].hand_back);
  swap_marks[swap] = false;
}

void EngineCollection::send(const StandRow& row) {
  // Runs this client's own receiver inside the send.
  if (auto* view = object().get_component<wy::NetworkView>()) view->rpc(row.install_call(), wy::RpcTarget::all);
}

}  // namespace game
