/*
 * Gives views their ids and decides which actor owns each. attach registers a view in views_ under
 * an id from the running instantiation or, for a scene view, its own view_id. An owner_ of 0 means
 * the master and is resolved by owner_of at each query, so a master switch moves such views
 * without touching them.
 */
#include "platform/net/network.h"

#include <algorithm>

namespace wy {

// ---------------------------------------------------------------- views

void Network::attach(NetworkView& v) {
  if (v.ownership != "fixed" && v.ownership != "takeover" && v.ownership != "request")
    world_.log().warn("network view at {}: unknown ownership \"{}\"; using fixed", v.object().path(), v.ownership);
  int id = 0;
  if (pending_) {
    Pending& p = *pending_;
    if (p.allocate) {
      id = allocate_view_id();
    } else if (p.assigned.size() < p.ids.size()) {
      // Ids go out in attach order: the third view takes ids[2].
      id = p.ids[p.assigned.size()];
    } else {
      world_.log().warn("network view at {}: the instantiation carries no id for it", v.object().path());
      // The 0 entry keeps assigned counting views, so the Instantiate handler notices the
      // mismatch.
      p.assigned.push_back({0, 0});
      return;
    }
    p.assigned.push_back({id, v.ownership_option() == Ownership::takeover ? 1 : 0});
    v.creator_ = p.owner;
    v.owner_ = p.owner;
  } else {
    id = v.view_id;
    if (id == 0) return;  // a template's or a local object's view: not networked
    if (id < 0 || id >= kViewsPerActor) {
      world_.log().warn("network view at {}: scene view id {} out of range 1..{}", v.object().path(), id, kViewsPerActor - 1);
      return;
    }
  }
  // emplace keeps an existing entry, so the first view holds the id and the later one stays
  // unregistered.
  auto [it, fresh] = views_.emplace(id, &v);
  if (!fresh) {
    world_.log().warn("network view at {}: view id {} is already used by {}", v.object().path(), id, it->second->object().path());
    return;
  }
  v.id_ = id;
  v.view_id = id;
  v.registered_ = true;
}

void Network::detach(NetworkView& v) {
  if (!v.registered_) return;
  auto it = views_.find(v.id_);
  if (it != views_.end() && it->second == &v) views_.erase(it);
  v.registered_ = false;
}

// Steps n through its range, skipping ids in use. With 1000 per actor, actor 2 gets 2001 to 2999,
// and 999 % 999 + 1 wraps n to 1. Returns 0 when all are taken.
int Network::allocate_view_id() {
  const int base = std::max(local_actor_, 1) * kViewsPerActor;
  for (int tries = 0; tries < kViewsPerActor; ++tries) {
    int n = next_view_n_;
    next_view_n_ = next_view_n_ % (kViewsPerActor - 1) + 1;
    if (!views_.count(base + n)) return base + n;
  }
  return 0;
}

NetworkView* Network::find_view(int view_id) const {
  auto it = views_.find(view_id);
  return it == views_.end() ? nullptr : it->second;
}

int Network::owner_of(const NetworkView& v) const {
  if (offline_) return in_room() ? local_actor_ : 0;
  if (!in_room() || !v.registered_) return 0;
  return v.owner_ ? v.owner_ : master_;
}

bool Network::is_mine(const NetworkView& v) const {
  // Offline this holds even outside a room and for unregistered views.
  if (offline_) return true;
  return in_room() && v.registered_ && owner_of(v) == local_actor_;
}

void Network::set_owner(NetworkView& v, int actor) {
  // A scene view given to the master follows the master role, as the relay keeps it.
  v.owner_ = v.is_scene_view() && actor == master_ ? 0 : actor;
}

// A takeover applies locally at once and is then announced; a request changes nothing until an
// OwnershipChange comes back.
void Network::request_ownership(NetworkView& v) {
  if (!v.registered_ || is_mine(v) || !online_room()) return;
  switch (v.ownership_option()) {
    case Ownership::fixed:
      world_.log().info("network view {}: ownership is fixed", v.id_);
      return;
    case Ownership::takeover:
      set_owner(v, local_actor_);
      send(net::OwnershipChange{0, v.id_, local_actor_});
      return;
    case Ownership::request:
      send(net::OwnershipRequest{0, v.id_});
      return;
  }
}

bool Network::transfer_ownership(NetworkView& v, int actor) {
  if (!v.registered_ || !online_room() || !players_.count(actor)) return false;
  // A scene view may be handed on by a client that does not own it; other views only by their
  // owner.
  if (!is_mine(v) && !v.is_scene_view()) {
    world_.log().warn("network view {}: only its owner hands it on", v.id_);
    return false;
  }
  if (owner_of(v) == actor) return true;
  set_owner(v, actor);
  send(net::OwnershipChange{0, v.id_, actor});
  return true;
}

// ---------------------------------------------------------------- ownership events

void Network::handle_msg(net::OwnershipTable& m) {
  if (!online_room()) return;
  for (auto& e : m.views)
    if (NetworkView* v = find_view(e.view)) set_owner(*v, e.owner);
}

void Network::handle_msg(net::OwnershipChange& m) {
  if (!online_room() || !players_.count(m.owner)) return;
  if (NetworkView* v = find_view(m.view)) set_owner(*v, m.owner);
}

void Network::handle_msg(net::OwnershipRequest& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  if (!v || !is_mine(*v) || v->ownership_option() != Ownership::request || !players_.count(m.sender)) return;
  const NetPlayer requester = make_player(m.sender);
  // Refs are collected first, so a handler that adds or destroys components does not upset the
  // walk.
  std::vector<Ref<Component>> comps;
  for (const auto& c : v->object().components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (!c || !c->is_active_and_enabled()) continue;
    if (auto* h = dynamic_cast<OwnershipHandler*>(c))
      world_.guard(c, "on_ownership_request", [&] { h->on_ownership_request(*v, requester); });
  }
}

}  // namespace wy
