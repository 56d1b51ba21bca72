// The constructor's GUI pass: the tip, the car choice, the shop and the driving screen (the
// garage screen is garage_screen.cpp). What a control calls is the operation's own code.
#include <charconv>
#include <string>

#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"

namespace Morvik {

namespace {
constexpr float kRowStep = 23;
// The part's type string for a shop group: the car it is made for.
const std::string& made_for(const CarPart& p, PartType group) {
  // Suspension parts, and a group number without a case here, are judged by SuspensionType.
  switch (group) {
    case PartType::BodyPart: return p.BodyType;
    case PartType::EnginePart: return p.EngineType;
    default: return p.SuspensionType;
  }
}
// A row's tooltip names its shop index; anything else is no row of the shop.
int shop_index(const std::string& tip, size_t rows) {
  // The whole text must be a number below the row count. With 20 rows, 12 gives 12, while 12a
  // stops short of the end, an empty tooltip fails to parse and 20 is out of range, so each of
  // those gives -1.
  int n = -1;
  const char* end = tip.data() + tip.size();
  auto [p, ec] = std::from_chars(tip.data(), end, n);
  return ec == std::errc() && p == end && n >= 0 && static_cast<size_t>(n) < rows ? n : -1;
}
}  // namespace

// Drawing order matters, because a press handled by one screen changes the state tested for the
// next: GARAGE in shop_screen clears Shop, so the garage screen can draw in the same pass. Nothing
// is drawn until CheckMainVariables has found the preview camera.
void CarConstructorCore::on_gui() {
  if (!AreNecessaryVarsAssigned) return;
  wy::Gui& gui = world().get<wy::Gui>();
  if (ShowTipText && timeGone < timeToShow) tip_box(gui);
  CustomButton = &gui.style("button");
  CustomBoxStyle1 = &gui.style("box");
  CustomLabelStyle = &gui.style("label");
  CustomButton->alignment = wy::GuiAlign::MiddleCenter;
  CustomLabelStyle->text_color = {1, 1, 1, 1};
  CustomLabelStyle->bold = true;
  if (!Car.get() || ChooseCar) {
    car_choice_screen(gui);
    return;
  }
  if (Shop) shop_screen(gui);
  CustomBoxStyle1->alignment = wy::GuiAlign::UpperCenter;
  CustomBoxStyle1->font_size = 24;
  if (gameMode == GameMode::Garage && !Shop) garage_screen(gui);
  if (gameMode == GameMode::Driving) driving_screen(gui);
}

void CarConstructorCore::tip_box(wy::Gui& gui) {
  wy::GuiStyle& box = gui.style("box");
  box.alignment = wy::GuiAlign::MiddleCenter;
  box.font_size = FontSize;
  box.bold = true;
  gui.begin_area({static_cast<float>(gui.width() / 2 - boxwidth / 2), 150, static_cast<float>(boxwidth), 100});
  gui.layout_box(TextToShow);
  gui.end_area();
  box.alignment = wy::GuiAlign::UpperCenter;
}

void CarConstructorCore::car_choice_screen(wy::Gui& gui) {
  const float half = static_cast<float>(gui.width() / 2);
  gui.box({half - 100, 50, 200, 200}, "Choose car");
  wy::SceneObject* container = CarsContainer.get();
  if (!container) return;
  // DeactiveateCars switches the cars off, so the search has to take in inactive objects too.
  const auto cars = container->get_components_in_children<ParametersKeeper>(true);
  for (size_t i = 0; i < cars.size(); ++i)
    if (gui.button({half - 90, 90 + 30.0f * static_cast<float>(i), 180, 25}, cars[i]->CarName)) choose_car(*cars[i]);
}

// ParamsKeeper still points at the previous car here, so its ground flag is cleared before
// ConstructionModeInitialize binds the new one. The chosen car is switched on before that set-up,
// which checks its parts.
void CarConstructorCore::choose_car(ParametersKeeper& chosen) {
  if (ParametersKeeper* pk = ParamsKeeper.get(); pk && Car.get()) pk->WheelsTouchedGround = false;
  DeactiveateCars();
  Car = {};
  chosen.object().set_active(true);
  Car = wy::ObjectRef(&chosen.object());
  ChooseCar = false;
  ConstructionModeInitialize();
}

void CarConstructorCore::shop_screen(wy::Gui& gui) {
  const float W = static_cast<float>(gui.width()), H = static_cast<float>(gui.height());
  gui.box({0, 0, W, H}, "Money: " + std::to_string(Money), &BoxStyleForBackground);
  if (gui.button({W - 170, 20, 150, 30}, "GARAGE")) {
    Shop = false;
    if (CamControl* cc = CameraController.get()) cc->set_enabled(true);
    if (wy::Camera* pc = PreviewCamera.get()) pc->object().set_active(false);
    if (wy::SceneObject* p = PreviewPart.get()) world().destroy(*p);
    PreviewPart = {};
  }
  // The selected position is cast to PartType in shop_rows, so PartGroupNames must follow that
  // enum's order: body, engine, suspension.
  std::vector<wy::GuiContent> groups(PartGroupNames.begin(), PartGroupNames.end());
  PartGroupIndex = gui.selection_grid({W * 0.25f + 40, 20, 150, 100}, PartGroupIndex, groups, 1);
  if (wy::SceneObject* p = PreviewPart.get())
    if (CarPart* cp = p->get_component<CarPart>())
      gui.label({W * 0.3f, H * 0.7f, W * 0.6f, H * 0.3f}, cp->Description, &LabelStyleForDescription);
  shop_rows(gui);
}

void CarConstructorCore::shop_rows(wy::Gui& gui) {
  const float W = static_cast<float>(gui.width()), H = static_cast<float>(gui.height());
  const ParametersKeeper* pk = ParamsKeeper.get();
  const std::string car = pk ? pk->CarName : std::string();
  const auto group = static_cast<PartType>(PartGroupIndex);
  int k = 0;  // the content counts a part made for the car in any of its three type strings
  for (const auto& r : PartsInShop)
    if (const CarPart* p = r.get(); p && static_cast<int>(p->parttype) == PartGroupIndex &&
                                    (p->BodyType == car || p->SuspensionType == car || p->EngineType == car))
      ++k;
  // Ten counted parts give a content height of 23 * 10 + 23 = 253. The count may exceed the rows
  // listed, since a row needs a match in its own group's type string, but it cannot fall below
  // them.
  scrollPosition = gui.begin_scroll_view({20, 20, W * 0.25f, H - 40}, scrollPosition,
                                         {0, 0, 220, kRowStep * static_cast<float>(k) + kRowStep});
  float y = 0;
  for (size_t i = 0; i < PartsInShop.size(); ++i) {
    const CarPart* p = PartsInShop[i].get();
    if (!p || static_cast<int>(p->parttype) != PartGroupIndex || made_for(*p, group) != car) continue;
    wy::GuiContent row("  " + p->showedname);
    // The index in the shop list, not the row's position, goes into the tooltip, as skipped parts
    // make the two differ.
    row.tooltip = std::to_string(i);
    gui.box({0, y, W * 0.25f, 22}, row, &BoxStyleForParts);
    gui.label({W * 0.2f, y, 40, 20}, std::to_string(p->Price) + "$");
    y += kRowStep;
  }
  const int under = shop_index(gui.tooltip(), PartsInShop.size());
  // Off the rows PartIndex keeps its last value, so the preview stays when the pointer leaves the
  // list.
  if (under >= 0) PartIndex = under;
  const CarPart* at = PartIndex >= 0 && static_cast<size_t>(PartIndex) < PartsInShop.size()
                          ? PartsInShop[static_cast<size_t>(PartIndex)].get() : nullptr;
  // The copy is remade only when its shown name differs from the selected part's; with no copy
  // yet, the pointer has to be on a row.
  wy::SceneObject* preview = PreviewPart.get();
  const CarPart* shown = preview ? preview->get_component<CarPart>() : nullptr;
  if ((preview && at && (!shown || shown->showedname != at->showedname)) || (!preview && under >= 0))
    MakePreviewPart();
  // A press no control took buys what the turntable shows.
  wy::GuiEvent& e = gui.event();
  if (e.type == wy::GuiEvent::Type::pointer_down && e.button == 0 && !e.used)
    if (wy::SceneObject* pp = PreviewPart.get()) BuyPart(pp->get_component<CarPart>());
  gui.end_scroll_view();
}

void CarConstructorCore::driving_screen(wy::Gui& gui) {
  const float W = static_cast<float>(gui.width());
  // on_gui has already tested for the garage mode, so the garage screen appears from the next
  // pass.
  if (gui.button({W - 170, 10, 150, 30}, "Back to garage")) gameMode = GameMode::Garage;
  const ParametersKeeper* pk = ParamsKeeper.get();
  // The fraction is cut off: a MotorPower of 410 gives 102.5 and shows 102.
  const int hp = pk ? static_cast<int>(pk->Engine.MotorPower * 0.25f) : 0;
  gui.label({15, 20, 190, 40}, "Current engine power: " + std::to_string(hp) + " hp");
}

}  // namespace Morvik
