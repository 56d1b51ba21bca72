/*
 * Switches groups of scene objects on and off around the settings screens, mostly from handlers
 * registered by name in the describe functions. Where two states exclude each other, one flag
 * drives the whole group, so a single call leaves no panel in a mixed state. The button list and
 * the minimap lookup start from the first tick instead, and the map screenshot is requested now
 * and taken later.
 */
#include "frontend/settings_panels.h"

#include "platform/core/world.h"
#include "platform/render/screenshot.h"

namespace game {

namespace {
// A reference that resolves to null is skipped, so the remaining objects of a group still switch.
void set_active(const wy::ObjectRef& ref, bool on) {
  if (wy::SceneObject* o = ref.get()) o->set_active(on);
}
}  // namespace

void EnableSettings::describe(wy::TypeBuilder<EnableSettings>& t) {
  t.field("SettingsPanel", &EnableSettings::SettingsPanel);
  t.field("buttMenu", &EnableSettings::buttMenu);
  t.field("IconMenu", &EnableSettings::IconMenu);
  t.field("ColorSettings", &EnableSettings::ColorSettings);
  t.method("EnabledSettings", &EnableSettings::EnabledSettings);
  t.method("DisabledSettings", &EnableSettings::DisabledSettings);
}

// With true the settings panel shows and the other three objects hide; with false it is the
// reverse.
void EnableSettings::show(bool settings) {
  set_active(SettingsPanel, settings);
  set_active(buttMenu, !settings);
  set_active(IconMenu, !settings);
  set_active(ColorSettings, !settings);
}

void Ok::describe(wy::TypeBuilder<Ok>& t) {
  t.field("settings", &Ok::settings);
  t.field("menu", &Ok::menu);
  t.field("stats", &Ok::stats);
  t.method("Close", &Ok::Close);
}

// Opens the settings object and hides the other two, the opposite of what Ok1::Close does with its
// three.
void Ok::Close() {
  set_active(settings, true);
  set_active(menu, false);
  set_active(stats, false);
}

void Ok1::describe(wy::TypeBuilder<Ok1>& t) {
  t.field("settings1", &Ok1::settings1);
  t.field("menu1", &Ok1::menu1);
  t.field("stats1", &Ok1::stats1);
  t.field("anim", &Ok1::anim);
  t.method("Close", &Ok1::Close);
}

void Ok1::Close() {
  set_active(settings1, false);
  set_active(menu1, true);
  set_active(stats1, true);
}

void setcolorr::describe(wy::TypeBuilder<setcolorr>& t) {
  t.field("Panel1", &setcolorr::Panel1);
  t.field("Panel2", &setcolorr::Panel2);
  t.method("SetColors", &setcolorr::SetColors);
  t.method("SetColors2", &setcolorr::SetColors2);
}

void setcolorr::show(bool first) {
  set_active(Panel1, first);
  set_active(Panel2, !first);
}

void fixedposition::describe(wy::TypeBuilder<fixedposition>& t) {
  t.field("BUTTONLIST", &fixedposition::BUTTONLIST);
}

void fixedposition::on_first_tick() { start_routine(refresh()); }

wy::Routine fixedposition::refresh() {
  co_await wy::wait_seconds(0.06);
  // Off and on run back to back with no wait between, so the list ends active even if it was
  // inactive before.
  set_active(BUTTONLIST, false);
  set_active(BUTTONLIST, true);
}

void mapHealth::describe(wy::TypeBuilder<mapHealth>& t) {
  t.field("sss", &mapHealth::sss);
  t.field("minimap", &mapHealth::minimap);
  t.method("disableHealth", &mapHealth::disableHealth);
  t.method("screenshoot", &mapHealth::screenshoot);
  t.method("zaz", &mapHealth::zaz);
}

// Replaces whatever the registered minimap field held before.
void mapHealth::on_first_tick() { minimap = object().get_component<wy::MinimapOverlay>(); }

// Works both ways: the object is hidden while the map is full screen and shown again otherwise,
// also when there is no minimap.
void mapHealth::disableHealth() { set_active(sss, !(minimap && minimap->is_full_screen())); }

// The string has to match the name zaz is registered under in describe.
void mapHealth::screenshoot() { invoke("zaz", 5.0); }

void mapHealth::zaz() { world().get<wy::Screenshots>().capture(kMapScreenshot); }

}  // namespace game
