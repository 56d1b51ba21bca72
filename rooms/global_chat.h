#pragma once
// The global chat: one channel, "globalChat", for every player of the game through the chat
// service, one line sent every `timeCoolDown` seconds at most.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat/chat_client.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace game {

class worldChat228 : public wy::Component, public wy::ChatListener {
  WY_COMPONENT(worldChat228)
 public:
  static void describe(wy::TypeBuilder<worldChat228>& t);
  static constexpr const char* kChannel = "globalChat";
  static constexpr size_t kMaxLines = 100;  // the label keeps its latest lines

  std::unique_ptr<wy::ChatClient> chatClient;
  std::string userID;
  wy::Ref<wy::Label> chatText;
  wy::Ref<wy::InputField> textMessage;
  float timeCoolDown = 5;
  bool ChatTime = false;
  // A whole message equal to this word goes out as "****"; empty masks nothing.
  std::string maskedWord;

  void SendButton();
  wy::Routine CoolDown();
  void on_first_tick() override;
  void on_tick() override;

  void on_chat_connected() override;
  void on_chat_disconnected() override;
  void on_chat_messages(const std::string& channel, const std::vector<std::string>& senders,
                        const std::vector<std::string>& messages) override;
  void on_chat_state_change(wy::ChatState state) override;
  void on_chat_debug(wy::ChatDebugLevel level, const std::string& message) override;

 private:
  std::deque<std::string> lines_;
};

}  // namespace game
