#pragma once
// The nickname: the field that stores it and hands it to the networking service (a drawn
// "Player NNNN" on the first run), the labels that show it, the name tag of a player object,
// and the object named after its owner's actor number.
#include <string>

#include "platform/core/component.h"
#include "platform/net/listener.h"
#include "platform/net/network_view.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"

namespace game {

class PlayerNameManager : public wy::Component {
  WY_COMPONENT(PlayerNameManager)
 public:
  static void describe(wy::TypeBuilder<PlayerNameManager>& t);
  static constexpr uint64_t kNameStream = 0x6e69636b6e616d65;  // mixed into the world's seed
  wy::Ref<wy::RichInputField> usernameInput;
  // "Player " and `draw` in at least four digits.
  static std::string generated_name(int draw);
  void OnUsernameInputValueChanged();
  void on_first_tick() override;
};

// Shows the local nickname; a networking listener that handles no notice.
class NickNameMenu : public wy::Component, public wy::NetworkListener {
  WY_COMPONENT(NickNameMenu)
 public:
  static void describe(wy::TypeBuilder<NickNameMenu>& t);
  wy::Ref<wy::RichLabel> text;
  void on_tick() override;
};

class NickNameView : public wy::Component {
  WY_COMPONENT(NickNameView)
 public:
  static void describe(wy::TypeBuilder<NickNameView>& t);
  wy::Ref<wy::RichLabel> text;
  void on_tick() override;
};

// The name tag: the nickname of the owner of `playerPV`, set once.
class UserName : public wy::Component {
  WY_COMPONENT(UserName)
 public:
  static void describe(wy::TypeBuilder<UserName>& t);
  wy::Ref<wy::NetworkView> playerPV;
  wy::Ref<wy::RichLabel> text;
  void on_first_tick() override;
};

class ChangeName : public wy::Component {
  WY_COMPONENT(ChangeName)
 public:
  static void describe(wy::TypeBuilder<ChangeName>&) {}
  void on_first_tick() override;
};

// A plain record; nothing uses it.
struct User {
  std::string UserName;
};

}  // namespace game
