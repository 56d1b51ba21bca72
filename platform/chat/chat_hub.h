#pragma once
// A chat server in the same process, for tests and the scenario runner: its links carry the
// very bytes a network link would. A message reaches the server as it is sent; the server's
// answers wait for the receiving client's next service.
#include <functional>
#include <memory>

#include "platform/chat/chat_client.h"
#include "platform/chat/chat_server.h"

namespace wy {

class ChatHub {
 public:
  explicit ChatHub(chat::ServerSettings settings = {});
  ~ChatHub();
  ChatHub(const ChatHub&) = delete;
  ChatHub& operator=(const ChatHub&) = delete;

  // Links whose sends first move the server's clock up to `clock()` (a world's game time).
  ChatTransportFactory factory(std::function<double()> clock = {});
  void set_time(double seconds);
  chat::Server& server();
  // Closes every link from the server's side, as a lost server would.
  void cut_all();

  struct State;  // the server and the links' inboxes, shared with the links

 private:
  std::shared_ptr<State> state_;
};

}  // namespace wy
