#pragma once
// Grants every ownership request for the car's network view, so whoever takes the driver
// seat drives.
#include "platform/core/component.h"
#include "platform/net/listener.h"
#include "platform/net/network_view.h"

namespace wy {

class OwnershipBridge : public Component, public OwnershipHandler {
  WY_COMPONENT(OwnershipBridge)
 public:
  static void describe(TypeBuilder<OwnershipBridge>&) {}
  void on_ownership_request(NetworkView& view, const NetPlayer& requester) override {
    view.transfer_ownership(requester.actor);
  }
};

}  // namespace wy
