// `wrenchyard relay`: the relay server that runs the rooms of online play.
#include <csignal>
#include <cstdio>

#include "app/command.h"
#include "platform/chat/chat_server.h"
#include "platform/net/relay_server.h"

namespace wy::app {
namespace {

volatile std::sig_atomic_t stop_requested = 0;
extern "C" void request_stop(int) { stop_requested = 1; }

class RelayCommand : public Command {
 public:
  std::string name() const override { return "relay"; }
  std::string help() const override { return "Run the relay server that hosts online rooms and the chat"; }
  void declare(Options& o) override {
    o.integer("--port", port_, "UDP port to listen on; 0 picks a free one", true, 0, 65535);
    o.integer("--max-rooms", max_rooms_, "rooms open at once; 0 for no cap", false, 0, 1'000'000);
    o.integer("--max-clients", max_clients_, "clients connected at once", false, 1, 4095);
    o.text("--bind", bind_, "address to listen on (default 127.0.0.1)");
  }
  int run() override {
    net::RelayServerSettings s;
    s.bind = bind_;
    s.port = static_cast<uint16_t>(port_);
    s.max_clients = static_cast<size_t>(max_clients_);
    s.relay.max_rooms = static_cast<size_t>(max_rooms_);
    net::RelayServer server(s);
    // The chat service rides on the same port: a peer's connect data picks it.
    chat::Server chat(server.output());
    server.attach(net::PeerServiceId::chat, chat);
    std::string error;
    if (!server.start(error)) {
      std::fprintf(stderr, "wrenchyard relay: %s\n", error.c_str());
      return 1;
    }
    struct sigaction sa {};
    sa.sa_handler = request_stop;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    std::printf("listening on %s\n", server.address().c_str());
    std::fflush(stdout);
    // The relay's log reaches the console as it is written; the in-memory record is not kept.
    while (!stop_requested) {
      server.service(20);
      server.relay().log().clear();
      chat.log().clear();
    }
    server.shutdown();
    std::printf("stopped\n");
    return 0;
  }

 private:
  int64_t port_ = 0;
  int64_t max_rooms_ = 0;
  int64_t max_clients_ = 1024;
  std::string bind_ = "127.0.0.1";
};

}  // namespace

std::unique_ptr<Command> make_relay_command() { return std::make_unique<RelayCommand>(); }

}  // namespace wy::app
