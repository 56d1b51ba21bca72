// The garage screen: the engine check, mode and group controls, paint and vinyls, and the
// garage list that mounts owned parts.
#include <string>

#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace Morvik {

namespace {
constexpr wy::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};
// Layout of the garage list: rows start at 75 and step by 22 for buttons 20 high, and columns step
// by 220 for buttons 200 wide.
constexpr float kListTop = 75, kListRow = 22, kListColumn = 220;
}  // namespace

// Draws and reacts in the same pass: each button call draws its control and returns whether it was
// pressed. The choices are left in members such as Shop, ClickAction and BodyShow, which the frame
// tick reads.
void CarConstructorCore::garage_screen(wy::Gui& gui) {
  const float W = static_cast<float>(gui.width());
  const ParametersKeeper* pk = ParamsKeeper.get();
  if (gui.button({W - 170, 10, 150, 30}, "RACE!")) RaceModeInitialize();
  gui.box({W - 220, 150, 210, 120}, "Engine check");
  if (gui.button({W - 170, 50, 150, 30}, "SHOP")) {
    Shop = true;
    // The garage camera's control stops while the shop is open, and the preview camera is switched
    // on in its place. The tick also stops picking parts while Shop is set.
    if (CamControl* cc = CameraController.get()) cc->set_enabled(false);
    if (wy::Camera* pc = PreviewCamera.get()) pc->object().set_active(true);
  }
  if (gui.button({W - 170, 90, 150, 30}, "Choose another car")) ChooseCar = true;
  // The style is a shared object, so its colour is set before each verdict and put back to white
  // after the second one.
  CustomLabelStyle->text_color = isEngineOk ? kGreen : kRed;
  gui.label({W - 200, 180, 190, 20}, std::string("Engine: ") + (isEngineOk ? "Ready" : "not ready"));
  CustomLabelStyle->text_color = isSuspensionOk ? kGreen : kRed;
  gui.label({W - 200, 200, 190, 20}, std::string("Suspension: ") + (isSuspensionOk ? "OK" : "Wrong"));
  CustomLabelStyle->text_color = kWhite;
  // Shows a quarter of MotorPower with the fraction cut off: 410 gives 102. A dash stands in while
  // the engine is not ready or there is no keeper.
  const std::string power = isEngineOk && pk ? std::to_string(static_cast<int>(pk->Engine.MotorPower * 0.25f)) : "-";
  gui.label({W - 200, 220, 190, 20}, "Current engine power: " + power + " hp");
  gui.label({W - 200, 240, 190, 20}, "Car mass: " + std::to_string(car_mass) + " kg");
  const wy::GuiContent modes[] = {wy::GuiContent::picture(MountIcon), wy::GuiContent::picture(TuneIcon),
                                  wy::GuiContent::picture(PaintIcon)};
  // The index is the click mode used throughout the garage: 0 mounts and takes off, 1 opens and
  // closes, 2 paints. The order of the icons must therefore stay in step with the tests in click
  // and RayCasting.
  ClickAction = gui.selection_grid({static_cast<float>(gui.width() / 2) - 75, 15, 150, 50}, ClickAction, modes, 3);
  CustomButton->alignment = wy::GuiAlign::MiddleLeft;
  CustomButton->bold = true;
  CustomBoxStyle1->font_size = 12;
  // objectHit is what RayCasting last found under the pointer. The name box is sized at 8 units
  // per byte of the name, so ten letters give 80.
  if (wy::SceneObject* on = objectHit.get())
    if (CarPart* p = GetCarPart(on)) {
      const wy::Vec2 at = gui.pointer();  // the input's y is counted from the bottom; this is H minus it
      gui.box({at.x + 30, at.y, 8.0f * static_cast<float>(p->showedname.size()), 20}, p->showedname);
    }
  if (ClickAction == 2) paint_controls(gui);
  // These three flags have two uses: HideShowRoots shows or hides the fitted parts by them, and
  // garage_list filters its rows by them.
  BodyShow = gui.toggle({30, 15, 50, 50}, BodyShow, wy::GuiContent::picture(BodyIcon), CustomButton);
  SuspensionShow = gui.toggle({90, 15, 50, 50}, SuspensionShow, wy::GuiContent::picture(SuspIcon), CustomButton);
  EngineShow = gui.toggle({150, 15, 50, 50}, EngineShow, wy::GuiContent::picture(EngineIcon), CustomButton);
  garage_list(gui);
}

void CarConstructorCore::paint_controls(wy::Gui& gui) {
  const int half = gui.width() / 2;
  const auto n = static_cast<float>(BodyColors.size());
  std::vector<wy::GuiContent> swatches;
  for (const std::string& icon : BodyColorsIcons) swatches.push_back(wy::GuiContent::picture(icon));
  // Centred on the screen: six colours make a grid 180 wide starting 90 left of the middle. The
  // width comes from BodyColors but the cells from BodyColorsIcons, so cells are 30 wide only when
  // both lists have the same length.
  ColorSelected = gui.selection_grid({static_cast<float>(half) - 15 * n, 80, 30 * n, 30}, ColorSelected, swatches,
                                     static_cast<int>(swatches.size()));
  const ParametersKeeper* pk = ParamsKeeper.get();
  if (!pk) return;
  const auto m = static_cast<float>(pk->vinyls.size());
  const std::vector<Vinyls> vinyls = pk->vinyls;
  // Buttons are 55 wide at a step of 60, centred as a row: four vinyls start 120 left of the
  // middle.
  for (size_t i = 0; i < vinyls.size(); ++i)
    if (gui.button({60.0f * static_cast<float>(i) + static_cast<float>(half) - 30 * m, 120, 55, 30}, vinyls[i].Name))
      apply_vinyl(vinyls[i]);
}

// Finds paint materials by name, with the " (Instance)" suffix, so a material under the plain name
// is left alone. Empty references and parts without a renderer are passed over.
void CarConstructorCore::apply_vinyl(const Vinyls& v) {
  const std::string instance = CarPaintMaterial + " (Instance)";
  for (const auto& r : carparts)
    if (CarPart* p = r.get())
      if (auto* renderer = p->object().get_component<wy::Renderer>())
        for (const auto& m : renderer->materials())
          if (m && m->name() == instance) m->set_main_texture(v.texture);
}

void CarConstructorCore::garage_list(wy::Gui& gui) {
  const float H = static_cast<float>(gui.height());
  const ParametersKeeper* pk = ParamsKeeper.get();
  const std::string car = pk ? pk->CarName : std::string();
  // A row's mount takes its part out of the list: walk what the list held when drawing began.
  const std::vector<wy::Ref<CarPart>> rows = InactiveCarParts;
  float x = 20;
  int c = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    CarPart* p = rows[i].get();
    // Skipped rows still advance i, which keeps it equal to the part's index in the list as it
    // stood when drawing began.
    if (!p) continue;
    // Body and suspension parts are listed only for the current car; engine parts are listed for
    // any car.
    const bool listed = (p->parttype == PartType::BodyPart && BodyShow && p->BodyType == car) ||
                        (p->parttype == PartType::SuspensionPart && SuspensionShow && p->SuspensionType == car) ||
                        (p->parttype == PartType::EnginePart && EngineShow);
    if (!listed) continue;
    // Starts a new column when the next row would begin below H - 10. At a height of 600, row 23
    // begins at 581 and still fits, while row 24 would begin at 603, so a column holds 24 rows.
    if (kListRow * static_cast<float>(c) + kListTop > H - 10) {
      x += kListColumn;
      c = 0;
    }
    gui.background_color = row_is_red(*p) ? kRed : kGreen;
    const std::string& kind = p->parttype == PartType::BodyPart       ? p->BodyType
                              : p->parttype == PartType::SuspensionPart ? p->SuspensionType
                                                                        : p->EngineType;
    // The index passed on is i, the place in the list, not c, which counts rows within the current
    // column.
    if (gui.button({x, kListTop + kListRow * static_cast<float>(c), 200, 20}, kind + " " + p->showedname))
      MountPart(p, true, static_cast<int>(i));
    ++c;
  }
}

// Red means the slot is taken, a part of the same shown name is active on the car, or a dependency
// is lacking. This only picks the colour: a press on a red row still calls MountPart.
bool CarConstructorCore::row_is_red(const CarPart& p) {
  // A null flag counts as a slot that is not taken.
  if (const bool* taken = slot_flag(p); taken && *taken) return true;
  if (wy::SceneObject* car = Car.get())
    for (const CarPart* on : car->get_components_in_children<CarPart>())
      if (on->object().active_in_hierarchy() && on->showedname == p.showedname) return true;
  return p.Dependent && !dependencies_met(p);
}

// Compares parts by showedname, not by object, so another copy of the needed part satisfies the
// dependency. A part group whose root is not set adds nothing to the fitted list.
bool CarConstructorCore::dependencies_met(const CarPart& p) const {
  std::vector<const CarPart*> fitted;
  for (wy::SceneObject* root : {Body.get(), Suspension.get(), Engine.get()})
    if (root)
      for (const CarPart* q : parts_below(root)) fitted.push_back(q);
  auto found = [&](const wy::ObjectRef& dep) {
    const wy::SceneObject* o = dep.get();
    const CarPart* d = o ? o->get_component<CarPart>() : nullptr;
    // An entry that is empty or has no CarPart counts as not fitted: it fails the "all" case and
    // is passed over in the "any" case.
    if (!d) return false;
    for (const CarPart* q : fitted)
      if (q->showedname == d->showedname) return true;
    return false;
  };
  // With an empty DependsOn list, the "all" case gives true and the "any" case gives false.
  if (p.DependsOnAll) {
    for (const auto& dep : p.DependsOn)
      if (!found(dep)) return false;
    return true;
  }
  for (const auto& dep : p.DependsOn)
    if (found(dep)) return true;
  return false;
}

// RayCasting asks this before acting on a press. Without a Gui in the world the answer is false,
// and the press goes to the part.
bool CarConstructorCore::press_taken_by_gui() const {
  const wy::Gui* gui = world().find<wy::Gui>();
  return gui && gui->takes_press_at(gui->pointer());
}

}  // namespace Morvik
