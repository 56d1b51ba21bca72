/*
 * Counts the pages found in one world and turns trigger contacts into hunt events. A contact
 * reaches PagePlayer, which either asks a monster to look or destroys the page and calls findPage
 * on the label that holds the world's slot. findPage raises the count, rewrites the text and, at
 * the total, lights the scene and kills the listed monsters. The slot is filled in on_create, so
 * the label must exist before a touched page can count.
 */
#include "player/page_hunt.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "player/monster.h"
#include "shared/page_hunt.h"
#include "shared/tags.h"

namespace game {

namespace {
struct CanvasSlot {
  wy::Ref<gameplayCanvas> instance;
};
}  // namespace

void gameplayCanvas::describe(wy::TypeBuilder<gameplayCanvas>& t) {
  t.field("directionalLight", &gameplayCanvas::directionalLight);
  t.field("monsters", &gameplayCanvas::monsters);
  t.field("txtPages", &gameplayCanvas::txtPages);
  t.field("pagesString", &gameplayCanvas::pagesString);
  t.field("pagesTotal", &gameplayCanvas::pagesTotal);
  t.field("pagesFound", &gameplayCanvas::pagesFound);
  t.method("findPage", &gameplayCanvas::findPage);
  t.method("updateCanvas", &gameplayCanvas::updateCanvas);
}

// Null when the slot is missing or its label, or the label's object, is destroyed, so callers must
// check the result.
gameplayCanvas* gameplayCanvas::instance(wy::World& w) {
  auto* slot = w.find<CanvasSlot>();
  gameplayCanvas* c = slot ? slot->instance.get() : nullptr;
  return c && !c->destroyed() && !c->object().destroyed() ? c : nullptr;
}

void gameplayCanvas::on_create() { world().get<CanvasSlot>().instance = this; }

void gameplayCanvas::on_first_tick() { updateCanvas(); }

void gameplayCanvas::updateCanvas() {
  pagesString = hunt::pages_text(pagesFound, pagesTotal);
  if (txtPages) txtPages->text = pagesString;
}

void gameplayCanvas::findPage() {
  ++pagesFound;
  updateCanvas();
  // With the default total of 4, the first three pages stop here and the fourth goes on to the
  // light and the monsters.
  if (pagesFound < pagesTotal) return;
  if (directionalLight) directionalLight->set_active(true);
  for (auto& m : monsters)
    if (m) m->death();
}

void PagePlayer::describe(wy::TypeBuilder<PagePlayer>& t) { t.field("alive", &PagePlayer::alive); }

void PagePlayer::on_trigger_stay(wy::Collider& other) {
  wy::SceneObject& o = other.object();
  if (o.name() == hunt::kEyes) {
    // The eyes are a child object; the Monster component sits on their parent.
    wy::SceneObject* parent = o.parent();
    if (auto* m = parent ? parent->get_component<Monster>() : nullptr) m->checkSight();
    return;
  }
  if (o.tag() != tag::lostPage) return;
  // A page already taken this step may touch again before its destroy lands.
  if (o.destroyed()) return;
  world().destroy(o);
  if (auto* canvas = gameplayCanvas::instance(world())) canvas->findPage();
}

}  // namespace game
