// The constructor's own money, the purchase of a shop part, the turning preview copy and paint.
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"

namespace Morvik {

// Money is checked before anything is cloned, so a refused purchase leaves no object behind; a
// price equal to the balance is accepted. A null part, as from a preview without a CarPart, is
// ignored.
void CarConstructorCore::BuyPart(CarPart* Part) {
  if (!Part) return;
  if (Money < Part->Price) {
    ShowTip("You don't have enough money!", 3, 24, 348);
    play(Sound::error);
    return;
  }
  wy::SceneObject& copy = world().clone(Part->object());
  // The shop screen passes the preview's own part, whose object MakePreviewPart put on layer 8, so
  // the clone needs its layer set back.
  copy.set_layer(0);
  // A template's nested parts would arrive as extra owned parts nobody listed.
  for (CarPart* nested : copy.get_components_in_children<CarPart>(true))
    if (&nested->object() != &copy) world().destroy(nested->object());
  CarPart* bought = copy.get_component<CarPart>();
  // Listed here at once, without waiting for CreateList, whose rebuild finds the part through its
  // garage parent.
  InactiveCarParts.emplace_back(bought);
  if (wy::SceneObject* garage = GarageGO.get()) copy.set_parent(garage, true);
  copy.set_active(false);
  Money -= Part->Price;
  if (wy::SoundSource* s = Buy.get()) s->play();
  else world().log().warn("Buy sound of car construction core is not assigned!");
  const std::string& name = bought->showedname;
  // An eight-character name gives a box 8 * 7 + 126 = 182 wide.
  ShowTip(name + " added to garage", 3, 14, static_cast<int>(name.size()) * 7 + 126);
}

// An invalid index or an emptied shop entry returns before the old preview is destroyed, so that
// one stays on show.
void CarConstructorCore::MakePreviewPart() {
  if (PartIndex < 0 || static_cast<size_t>(PartIndex) >= PartsInShop.size()) return;
  const CarPart* source = PartsInShop[static_cast<size_t>(PartIndex)].get();
  if (!source) return;
  if (wy::SceneObject* old = PreviewPart.get()) world().destroy(*old);
  wy::SceneObject& copy = world().clone(source->object());
  PreviewPart = wy::ObjectRef(&copy);
  copy.set_active(true);
  AddMC(&copy);
  wy::SceneObject* dummy = PreviewPartDummy.get();
  if (dummy) {
    // The previous preview left the dummy at that copy's centre; without this reset the position
    // would drift from part to part. The copy is attached only after the dummy has moved again, so
    // that move does not shift it.
    dummy->set_position(PreviewPartDummyDefPos);
    copy.set_pose(dummy->position(), source->defWorldRot);
    // The dummy turns the copy about the centre of what it shows, not about its origin.
    if (auto* mc = copy.get_component<wy::MeshCollider>()) dummy->set_position(mc->world_bounds().centre());
    copy.set_parent(dummy, true);
  }
  copy.set_layer(8);
  // Made from the shop's GUI pass, the copy's description shows in that pass.
  auto* events = world().find<wy::GuiEvents>();
  if (wy::Gui* gui = world().find<wy::Gui>(); gui && events && events->current()) {
    const float W = static_cast<float>(gui->width()), H = static_cast<float>(gui->height());
    gui->label({0.4f * W, 0.6f * H, 0.6f * W, 0.4f * H}, source->Description);
  }
}

void CarConstructorCore::PaintPart(wy::SceneObject* GO) {
  auto* r = GO ? GO->get_component<wy::Renderer>() : nullptr;
  const bool colour_known = ColorSelected >= 0 && static_cast<size_t>(ColorSelected) < BodyColors.size();
  if (r && colour_known) {
    const std::string names[] = {CarPaintMaterial + " (Instance)", CarPaintMaterial, RimPaintMaterial + " (Instance)",
                                 RimPaintMaterial};
    // An unset paint name would produce an empty string or one starting with a space, and the
    // tests below skip both rather than match a material by accident.
    for (const auto& m : r->materials())
      for (const std::string& n : names)
        if (m && !n.empty() && !n.starts_with(" ") && m->name() == n) {
          m->set_color(BodyColors[static_cast<size_t>(ColorSelected)]);
          break;
        }
  }
  if (wy::SoundSource* s = Spray.get()) s->play();
  else world().log().warn("Spray sound of car constructor core is not assigned!");
}

}  // namespace Morvik
