/*
 * Creates and destroys room objects and mirrors that to the other players. instantiate and the
 * Instantiate handler both go through spawn, which sets pending_ so that views attached while the
 * template is built get their ids from it. The creating client allocates ids and sends them;
 * receivers hand them out in the same order.
 */
#include "platform/net/network.h"

#include <algorithm>

#include "platform/core/resources.h"

namespace wy {

// ---------------------------------------------------------------- instantiate

SceneObject* Network::spawn(std::string_view resource, Vec3 pos, Quat rot, Pending& p) {
  // Kept and restored so that an instantiate nested in another one uses its own Pending.
  Pending* outer = pending_;
  pending_ = &p;
  SceneObject* obj = world_.get<Resources>().instantiate(resource, pos, rot);
  pending_ = outer;
  // A template without networked views gets root view 0, for which destroy sends nothing.
  if (obj) instantiated_.push_back({Ref<SceneObject>(obj), p.owner, p.assigned.empty() ? 0 : p.assigned.front().view});
  return obj;
}

SceneObject* Network::instantiate(std::string_view resource, Vec3 position, Quat rotation) {
  if (!in_room()) {
    world_.log().warn("network: instantiate \"{}\" outside a room", resource);
    return nullptr;
  }
  if (!world_.get<Resources>().has(resource)) {
    world_.log().warn("network: instantiate: no template named \"{}\"", resource);
    return nullptr;
  }
  Pending p;
  p.allocate = true;
  p.owner = local_actor_;
  SceneObject* obj = spawn(resource, position, rotation, p);
  // Sent after spawn, because attach fills p.assigned during it.
  if (obj && online_room())
    send(net::Instantiate{0, current_level(), std::string(resource), position, rotation, p.assigned});
  return obj;
}

bool Network::destroy(SceneObject& object) {
  auto it = std::find_if(instantiated_.begin(), instantiated_.end(),
                         [&](const Instantiated& i) { return i.root.get() == &object; });
  if (it == instantiated_.end() || it->creator != local_actor_) {
    world_.log().warn("network: destroy of {}: not an object this client instantiated", object.path());
    return false;
  }
  if (online_room() && it->root_view) send(net::Destroy{0, it->root_view});
  instantiated_.erase(it);
  world_.destroy(object);
  return true;
}

void Network::handle_msg(net::Instantiate& m) {
  if (!online_room()) return;
  if (!world_.get<Resources>().has(m.resource)) {
    ++stats_.rejected;
    world_.log().warn("network: instantiate from actor {}: no template named \"{}\"; ignored", m.sender, m.resource);
    return;
  }
  Pending p;
  p.owner = m.sender;
  for (auto& e : m.views) {
    // Ids are actor * kViewsPerActor + n, so the quotient is the actor: with 1000 per actor, 2005
    // is actor 2's. One foreign id rejects the message before anything is built.
    if (e.view / kViewsPerActor != m.sender) {
      ++stats_.rejected;
      world_.log().warn("network: instantiate from actor {}: view id {} is not its own; ignored", m.sender, e.view);
      return;
    }
    p.ids.push_back(e.view);
  }
  spawn(m.resource, m.position, m.rotation, p);
  if (p.assigned.size() != p.ids.size())
    world_.log().warn("network: instantiate \"{}\" from actor {}: {} views for {} ids", m.resource, m.sender, p.assigned.size(), p.ids.size());
}

void Network::handle_msg(net::Destroy& m) {
  if (!online_room()) return;
  for (auto it = instantiated_.begin(); it != instantiated_.end(); ++it) {
    if (it->root_view != m.view || it->creator != m.sender) continue;
    if (SceneObject* o = it->root.get()) world_.destroy(*o);
    instantiated_.erase(it);
    return;
  }
}

}  // namespace wy
