#pragma once
// The small components around the settings screens: opening and closing panels, the colour
// panels' switch, the button list refreshed once the screen has settled, and the HUD object
// hidden under the full-screen map with its delayed screenshot.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/render/minimap_overlay.h"

namespace game {

// The file the map's screenshot goes to, inside the world's folder.
inline constexpr const char* kMapScreenshot = "SomeLevel.png";

class EnableSettings : public wy::Component {
  WY_COMPONENT(EnableSettings)
 public:
  static void describe(wy::TypeBuilder<EnableSettings>& t);
  wy::ObjectRef SettingsPanel, buttMenu, IconMenu, ColorSettings;
  void EnabledSettings() { show(true); }
  void DisabledSettings() { show(false); }

 private:
  void show(bool settings);
};

class Ok : public wy::Component {
  WY_COMPONENT(Ok)
 public:
  static void describe(wy::TypeBuilder<Ok>& t);
  wy::ObjectRef settings, menu, stats;
  void Close();
};

class Ok1 : public wy::Component {
  WY_COMPONENT(Ok1)
 public:
  static void describe(wy::TypeBuilder<Ok1>& t);
  wy::ObjectRef settings1, menu1, stats1;
  wy::Ref<wy::Animator> anim;  // not read
  void Close();
};

class setcolorr : public wy::Component {
  WY_COMPONENT(setcolorr)
 public:
  static void describe(wy::TypeBuilder<setcolorr>& t);
  wy::ObjectRef Panel1, Panel2;
  void SetColors() { show(false); }
  void SetColors2() { show(true); }

 private:
  void show(bool first);
};

class fixedposition : public wy::Component {
  WY_COMPONENT(fixedposition)
 public:
  static void describe(wy::TypeBuilder<fixedposition>& t);
  wy::ObjectRef BUTTONLIST;
  void on_first_tick() override;

 private:
  wy::Routine refresh();
};

class mapHealth : public wy::Component {
  WY_COMPONENT(mapHealth)
 public:
  static void describe(wy::TypeBuilder<mapHealth>& t);
  wy::ObjectRef sss;
  wy::Ref<wy::MinimapOverlay> minimap;  // its own object's, taken at the first tick
  void on_first_tick() override;
  void disableHealth();
  void screenshoot();
  void zaz();
};

}  // namespace game
