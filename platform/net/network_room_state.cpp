// The hand-over of a running room's shared scene state to a client that joins it: the master
// takes its state as it reads the joiner's entry, so the joiner, which receives every room
// event after its entry, applies the state first and those events after it.
#include <fmt/format.h>

#include "platform/net/network.h"
#include "platform/net/room_state.h"
#include "platform/scene/scene_manager.h"

namespace wy {
namespace {

// Entries per message part, well inside the wire's message and list limits.
constexpr size_t kPartBytes = 32 * 1024;

}  // namespace

void Network::send_room_state(int actor) {
  const SceneManager* sm = world_.find<SceneManager>();
  const int level = current_level();
  if (!sm || level < 0 || sm->active_index() != level || sm->is_loading(level)) return;  // nothing shown to hand over
  std::vector<std::string> entries = capture_room_state(world_);
  net::RoomState part{0, level, actor, false, {}};
  size_t bytes = 0;
  int parts = 0;
  for (std::string& e : entries) {
    if (e.size() > net::WireLimits{}.max_string) {
      world_.log().warn("network: room state entry of {} bytes left out", e.size());
      continue;
    }
    if (bytes + e.size() > kPartBytes || part.entries.size() + 1 >= net::WireLimits{}.max_list) {
      send(part);
      ++parts;
      part.entries.clear();
      bytes = 0;
    }
    bytes += e.size();
    part.entries.push_back(std::move(e));
  }
  part.last = true;
  send(part);
  world_.log().info("network: handed the room's state to actor {} ({} entries, {} parts)", actor, entries.size(), parts + 1);
}

// Once the whole state has arrived and the level shows: the creations and room notices held
// before it run first (the state may name the objects they create), then the state, then the
// held calls and streams, but for the master's own unbuffered calls that the state already
// holds.
bool Network::take_room_state() {
  // From the master, for this client: the relay stamps the sender and forwards it to its
  // target alone, and neither is taken on trust here either.
  auto is_mine = [&](const net::Message& m) {
    const auto* rs = std::get_if<net::RoomState>(&m);
    return rs && rs->target == local_actor_ && rs->sender == master_;
  };
  size_t last = held_.size();
  for (size_t i = 0; i < held_.size(); ++i)
    if (is_mine(held_[i]) && std::get<net::RoomState>(held_[i]).last) {
      last = i;
      break;
    }
  if (last == held_.size()) return false;
  const auto& tail = std::get<net::RoomState>(held_[last]);
  const SceneManager* sm = world_.find<SceneManager>();
  if (!sm || sm->active_index() != tail.level || sm->is_loading(tail.level)) return false;
  const int from = tail.sender;
  std::vector<std::string> entries;
  std::deque<net::Message> first, after;
  for (size_t i = 0; i <= last; ++i) {
    net::Message& m = held_[i];
    if (is_mine(m)) {
      for (auto& e : std::get<net::RoomState>(m).entries) entries.push_back(std::move(e));
    } else if (const auto* rpc = std::get_if<net::Rpc>(&m)) {
      if (rpc->buffered || rpc->sender != from) after.push_back(std::move(m));
    } else if (std::holds_alternative<net::Stream>(m)) {
      after.push_back(std::move(m));
    } else {
      first.push_back(std::move(m));
    }
  }
  for (size_t i = last + 1; i < held_.size(); ++i) after.push_back(std::move(held_[i]));
  held_.clear();
  awaiting_state_ = false;
  for (auto& m : first) handle(m);
  const RoomStateApplied applied = apply_room_state(world_, entries);
  world_.log().info("network: the room's state from actor {}: {} objects, {} names unknown here", from, applied.objects,
                    applied.unresolved);
  held_ = std::move(after);
  return true;
}

void Network::handle_msg(net::RoomState& m) {
  // Only a joiner waiting for it takes one; a late part after a timeout is dropped.
  world_.log().info("network: room state from actor {} not awaited; dropped", m.sender);
}

}  // namespace wy
