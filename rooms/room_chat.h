#pragma once
// The room chat: a line goes to every client of the room as a remote call; each client holds
// the last ten, rebuilds the shown text at most twice a second and empties it ten seconds
// after the last line; a greeting in the player's language opens it. And the panel that shows
// it in place of the controls it covers.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/network_view.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace game {

class ChatManager : public wy::Component {
  WY_COMPONENT(ChatManager)
 public:
  static void describe(wy::TypeBuilder<ChatManager>& t);
  static constexpr size_t kMaxHeld = 64;      // lines held at once; beyond it the oldest go at once
  static constexpr size_t kMaxLineChars = 234;  // a nickname, ": " and 200 typed characters
  static constexpr float kQuietSeconds = 10;

  wy::Ref<wy::NetworkView> _view;
  wy::Ref<wy::RichInputField> ChatInput;
  wy::Ref<wy::RichLabel> ChatContent;
  std::vector<std::string> _messages;
  float _buildDelay = 0;
  int _maximumMessages = 10;
  float timer = 0;
  std::string language;

  // The greeting for a language code; none for "Ukr" or an unknown code.
  static std::optional<std::string> greeting(const std::string& language);
  void SubmitChat();
  void SendChat(const std::string& text);
  void RPC_AddNewMessage(const std::string& line);
  void BuildChatContents();
  void on_create() override;
  void on_first_tick() override;
  void on_tick() override;
};

class ChatPanel : public wy::Component {
  WY_COMPONENT(ChatPanel)
 public:
  static void describe(wy::TypeBuilder<ChatPanel>& t);
  wy::ObjectRef ChatsPanel, buttonPause, chat1, chat2, voiceButton, map;
  void chatOn() { show(true); }
  void chatOff() { show(false); }

 private:
  void show(bool chat);
};

}  // namespace game
