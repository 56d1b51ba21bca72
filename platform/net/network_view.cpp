/*
 * The component side of a networked view: it registers with the world's Network when created,
 * leaves it when destroyed, and forwards ownership and rpc calls to it. The owner queries tolerate
 * a world without a Network and then report no owner.
 */
#include "platform/net/network_view.h"

#include "platform/core/world.h"
#include "platform/net/network.h"

namespace wy {

void NetworkView::describe(TypeBuilder<NetworkView>& t) {
  t.field("view_id", &NetworkView::view_id);
  t.field("ownership", &NetworkView::ownership);
  t.field("observed", &NetworkView::observed);
}

Ownership NetworkView::ownership_option() const {
  if (ownership == "takeover") return Ownership::takeover;
  if (ownership == "request") return Ownership::request;
  // Text other than the two above counts as fixed; attach logs a warning if it is not "fixed"
  // itself.
  return Ownership::fixed;
}

int NetworkView::owner_actor() const {
  const Network* net = world().find<Network>();
  return net ? net->owner_of(*this) : 0;
}

bool NetworkView::is_mine() const {
  const Network* net = world().find<Network>();
  return net && net->is_mine(*this);
}

bool NetworkView::rpc(std::string_view method, RpcTarget target, const Arg& arg, int cache_slot) {
  return world().get<Network>().rpc(*this, method, target, arg, cache_slot);
}

void NetworkView::request_ownership() { world().get<Network>().request_ownership(*this); }

bool NetworkView::transfer_ownership(int actor) {
  return world().get<Network>().transfer_ownership(*this, actor);
}

void NetworkView::on_create() { world().get<Network>().attach(*this); }

void NetworkView::on_destroy() {
  if (Network* net = world().find<Network>()) net->detach(*this);
}

}  // namespace wy
