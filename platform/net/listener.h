#pragma once
// Interfaces that components implement to hear the networking service.
#include <string>
#include <vector>

#include "platform/net/net_types.h"

namespace wy {

class NetworkView;

// A component implementing this hears the service's notices while it is enabled and its
// object active, in the first step of the frame, in creation order of the components.
class NetworkListener {
 public:
  virtual ~NetworkListener() = default;
  virtual void on_connected_to_master() {}
  virtual void on_joined_lobby() {}
  virtual void on_room_list_update(const std::vector<RoomInfo>&) {}
  virtual void on_joined_room() {}
  virtual void on_create_room_failed(int /*code*/, const std::string& /*message*/) {}
  virtual void on_join_room_failed(int /*code*/, const std::string& /*message*/) {}
  virtual void on_join_random_failed(int /*code*/, const std::string& /*message*/) {}
  virtual void on_left_room() {}
  virtual void on_player_entered(const NetPlayer&) {}
  virtual void on_player_left(const NetPlayer&) {}
  virtual void on_master_switched(const NetPlayer& /*new_master*/) {}
  virtual void on_disconnected() {}
};

// A component on a view's object that decides the view's ownership requests ("request"
// views). It runs on the owner's client; granting is view.transfer_ownership(requester).
class OwnershipHandler {
 public:
  virtual ~OwnershipHandler() = default;
  virtual void on_ownership_request(NetworkView& view, const NetPlayer& requester) = 0;
};

}  // namespace wy
