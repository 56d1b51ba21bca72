#pragma once
// The networked identity of a scene object: its view id, its owner, how ownership may move,
// and the components whose state it streams.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/net_types.h"
#include "platform/net/stream.h"

namespace wy {

class Network;

class NetworkView : public Component {
  WY_COMPONENT(NetworkView)
 public:
  static void describe(TypeBuilder<NetworkView>& t);

  // Scene data: a fixed id (1..kViewsPerActor-1), the same on every client. Views of a
  // network-instantiated object get ids from their creator instead.
  int view_id = 0;
  std::string ownership = "fixed";  // "fixed", "takeover" or "request"
  std::vector<Ref<StreamObserver>> observed;

  int id() const { return registered_ ? id_ : view_id; }
  bool networked() const { return registered_; }
  bool is_scene_view() const { return creator_ == 0; }
  // The actor that owns the view: its creator, whoever took it over, or else the master.
  int owner_actor() const;
  int creator_actor() const { return creator_; }
  bool is_mine() const;
  Ownership ownership_option() const;

  bool rpc(std::string_view method, RpcTarget target, const Arg& arg = {}, int cache_slot = 0);
  // Takeover views move at once; request views ask the owner's side; fixed views refuse.
  void request_ownership();
  // From the owner's side (or any client for a scene view): hand the view to `actor`.
  bool transfer_ownership(int actor);

  void on_create() override;
  void on_destroy() override;

 private:
  friend class Network;
  bool registered_ = false;
  int id_ = 0;
  int owner_ = 0;    // 0: follows the master (scene views)
  int creator_ = 0;  // 0: a scene view
};

}  // namespace wy
