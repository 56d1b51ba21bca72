/*
 * Runs a named call on every component of a networked object that takes it, whether the call
 * starts here or arrives from the relay. Both ways pass check_receiver before run_receivers, so a
 * call no component can take is dropped with a warning. While receivers run, rpc_sender_ holds the
 * calling actor's number.
 */
#include "platform/net/network.h"


namespace wy {

// ---------------------------------------------------------------- remote calls

bool Network::check_receiver(SceneObject& obj, std::string_view method, const Arg& arg) const {
  // Tells the two warnings apart: a receiver of that name exists but takes another kind of
  // argument, or there is none at all.
  bool named = false;
  for (const auto& c : obj.components()) {
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    if (!m || !m->receiver) continue;
    named = true;
    if (m->arg == kind_of(arg)) return true;
  }
  world_.log().warn("network: {} \"{}\" on {} ({})", named ? "wrong argument for call" : "no receiver for call",
                    method, obj.path(), named ? std::string("given ") + to_string(kind_of(arg)) : "dropped");
  return false;
}

void Network::run_receivers(NetworkView& view, std::string_view method, const Arg& arg, int sender) {
  SceneObject& obj = view.object();
  // Copied first, because a receiver may add components while the loop runs.
  std::vector<Component*> comps;
  for (const auto& c : obj.components()) comps.push_back(c.get());
  // A receiver may call rpc() itself, which nests here. With local actor 1 handling a call from
  // actor 3, the value goes 3, 1, then back to 3.
  const int outer = rpc_sender_;
  rpc_sender_ = sender;
  for (Component* c : comps) {
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    if (!m || !m->receiver || m->arg != kind_of(arg)) continue;
    world_.guard(c, m->name.c_str(), [&] { m->call(*c, arg); });
  }
  rpc_sender_ = outer;
}

bool Network::rpc(NetworkView& view, std::string_view method, RpcTarget target, const Arg& arg, int cache_slot) {
  if (!view.registered_) {
    world_.log().warn("network: call \"{}\" on {}: the view is not networked", method, view.object().path());
    return false;
  }
  if (!check_receiver(view.object(), method, arg)) return false;
  // Sent before it runs here, so calls that its receivers send follow it on the wire too.
  if (online_room())
    send(net::Rpc{0, current_level(), view.id_, std::string(method), arg, target == RpcTarget::all_buffered,
                  target == RpcTarget::all_buffered ? cache_slot : 0});
  else if (!offline_)
    world_.log().info("network: call \"{}\" outside a room runs here only", method);
  // Receivers see sender 0 when the call is made online but outside a room.
  run_receivers(view, method, arg, offline_ || in_room() ? local_actor_ : 0);
  return true;
}

void Network::handle_msg(net::Rpc& m) {
  if (!online_room()) return;
  NetworkView* v = find_view(m.view);
  if (!v) {
    ++stats_.rejected;
    world_.log().warn("network: call \"{}\" for unknown view {} dropped", m.method, m.view);
    return;
  }
  // Scene views take calls from any actor; an instantiated view takes them from its current owner
  // alone.
  if (!v->is_scene_view() && owner_of(*v) != m.sender) {
    ++stats_.rejected;
    world_.log().warn("network: call \"{}\" on view {} from actor {}, who does not own it, dropped", m.method, m.view, m.sender);
    return;
  }
  if (!check_receiver(v->object(), m.method, m.arg)) {
    ++stats_.rejected;
    return;
  }
  run_receivers(*v, m.method, m.arg, m.sender);
}

}  // namespace wy
