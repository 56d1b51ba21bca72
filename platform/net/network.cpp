#include "platform/net/network.h"

#include "platform/scene/scene_manager.h"

namespace wy {

Network::Network(World& world) : world_(world) {
  // Listeners are connected once, as they join the world; those already there join now.
  for (Component* c : world_.find_components<Component>(true)) listen(*c);
  added_ = world_.component_added().connect([this](Component& c) { listen(c); });
}

Network::~Network() {
  if (link_) link_->close();
}

// ---------------------------------------------------------------- notices

void Network::listen(Component& c) {
  auto* l = dynamic_cast<NetworkListener*>(&c);
  if (!l) return;
  // Tied to the component: a destroyed listener is never called.
  notices_.connect(c, [this, &c, l](const Notice& n) {
    if (c.is_active_and_enabled()) world_.guard(&c, "network notice", [&] { n(*l); });
  });
}

void Network::notify(const Notice& n) { notices_.emit(n); }

void Network::queue(Notice n) { queued_.push_back(std::move(n)); }

// ---------------------------------------------------------------- receiving

void Network::stage(Stage s) {
  if (s == Stage::network_receive) {
    auto local = std::move(queued_);
    queued_.clear();
    for (auto& n : local) notify(n);
    receive();
  } else if (s == Stage::end_of_frame) {
    write_streams();
    // A frame's calls and stream updates leave together, once per frame.
    if (link_) link_->flush();
  }
}

void Network::receive() {
  drain_held();
  if (!link_) return;
  std::vector<net::Bytes> in;
  const bool open = link_->receive(in);
  for (auto& bytes : in) {
    if (!link_) break;  // a listener disconnected
    ++stats_.received;
    net::Decoded d = net::decode(bytes);
    if (!d.message) {
      ++stats_.rejected;
      world_.log().warn("network: bad message from the relay: {}", d.error);
      continue;
    }
    // Once one message waits, everything after it waits too: order is kept.
    // Voice waits for nothing: a frame held behind a level load would only play late.
    if (std::holds_alternative<net::VoiceFrame>(*d.message)) handle(*d.message);
    else if (online_room() && (awaiting_state_ || !held_.empty() || should_hold(*d.message)))
      held_.push_back(std::move(*d.message));
    else handle(*d.message);
  }
  if (!open && link_) lost_link();
}

void Network::handle(net::Message& m) {
  std::visit([&](auto& msg) { handle_msg(msg); }, m);
}

template <class T> void Network::handle_msg(T&) {
  ++stats_.rejected;
  world_.log().warn("network: unexpected message from the relay");
}

// ---------------------------------------------------------------- scene sync

int Network::current_level() const {
  const SceneManager* sm = world_.find<SceneManager>();
  return sm ? sm->active_index() : -1;
}

std::shared_ptr<SceneLoad> Network::load_level(int index) {
  // A load of a level already on its way hands back that load.
  std::shared_ptr<SceneLoad> op = world_.get<SceneManager>().load_async(index);
  if (!op) return nullptr;
  level_load_ = op;
  if (settings_.automatically_sync_scene && online_room() && is_master_client()) {
    room_level_ = index;
    send(net::SetLevel{0, index});
  }
  return op;
}

float Network::level_load_progress() const { return level_load_ ? level_load_->progress() : 0.0f; }

void Network::follow_level(int index) {
  SceneManager& sm = world_.get<SceneManager>();
  if (!sm.build_list() || !sm.build_list()->by_index(index)) {
    world_.log().warn("network: the room's level {} is not in the build list; not loaded", index);
    return;
  }
  if (sm.is_loading(index) || sm.active_index() == index) return;  // already on its way or shown
  if (auto op = sm.load_async(index)) level_load_ = op;
}

void Network::handle_msg(net::SetLevel& m) {
  if (!online_room() || m.sender != master_) return;
  room_level_ = m.level;
  if (settings_.automatically_sync_scene) follow_level(m.level);
}

bool Network::should_hold(const net::Message& m) const {
  int level = -1;
  if (auto* r = std::get_if<net::Rpc>(&m)) level = r->level;
  else if (auto* i = std::get_if<net::Instantiate>(&m)) level = i->level;
  else if (auto* s = std::get_if<net::Stream>(&m)) level = s->level;
  if (level < 0) return false;
  const SceneManager* sm = world_.find<SceneManager>();
  if (!sm) return false;
  if (sm->is_loading(level)) return true;
  if (sm->active_index() == level) return false;
  // Not started yet, but the room's level: this client is about to load it.
  return settings_.automatically_sync_scene && room_level_ == level;
}

void Network::drain_held() {
  if (awaiting_state_ && !take_room_state()) {
    if (world_.time() < state_deadline_) return;
    world_.log().warn("network: the room's state did not arrive within {} s; going on without it", settings_.room_state_wait);
    awaiting_state_ = false;
  }
  // In order, up to the first message that still waits for its level.
  while (!held_.empty() && online_room() && !should_hold(held_.front())) {
    net::Message m = std::move(held_.front());
    held_.pop_front();
    handle(m);
  }
}

}  // namespace wy
