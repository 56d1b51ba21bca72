#pragma once
// The constructor: the garage set-up, the shop, paint, the pointer's picking and the switch to
// driving; the rule book for mounting and unmounting parts on the current car, the readiness
// checks that re-derive the car's records from what hangs below it, and placement.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "garage/car_part.h"
#include "garage/parameters_keeper.h"
#include "garage/tables.h"
#include "platform/audio/sound_source.h"
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/gui/draw_list.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/gui_event.h"

namespace wy {
class Gui;
}

namespace Morvik {

class AnimatedCarParts;
class CamControl;

enum class GameMode { Garage, Driving };
inline constexpr std::array<const char*, 2> game_mode_names{"Garage", "Driving"};
inline std::span<const char* const> wy_enum_names(GameMode) { return game_mode_names; }

class CarConstructorCore : public wy::Component, public wy::GuiListener {
  WY_COMPONENT(CarConstructorCore)
 public:
  static void describe(wy::TypeBuilder<CarConstructorCore>& t);

  wy::ObjectRef Car;
  wy::ObjectRef GarageGO;
  wy::ObjectRef ShopGO;
  wy::ObjectRef CarsContainer;
  wy::ObjectRef GaragePoint, RaceTrackPoint;
  wy::ObjectRef PreviewPartDummy;
  wy::Ref<wy::Camera> PreviewCamera;
  wy::Ref<ParametersKeeper> ParamsKeeper;
  wy::Ref<AnimatedCarParts> AnimCarParts;
  wy::Ref<wy::RigidBody> car_rigidbody;
  wy::Ref<CamControl> CameraController;
  wy::Vec3 PreviewPartDummyDefPos{};
  wy::ObjectRef PreviewPart;
  int PartIndex = 0;
  int Money = 8500;
  int ColorSelected = 0;
  std::vector<wy::Color> BodyColors;
  std::string CarPaintMaterial, RimPaintMaterial;  // source material names
  wy::Ref<wy::SoundSource> Buy, Spray, DoorCloseSound, DoorOpenSound;
  std::string MountCursor, TuneCursor, PaintCursor;  // texture names
  // The screens: icons and swatches (texture names), the shop's own styles, and the skin's
  // shared "button", "box" and "label" styles, taken at every pass.
  std::string BodyIcon, SuspIcon, EngineIcon, MountIcon, TuneIcon, PaintIcon;
  std::vector<std::string> BodyColorsIcons;
  wy::GuiStyle BoxStyleForParts, LabelStyleForDescription, BoxStyleForBackground;
  wy::GuiStyle* CustomButton = nullptr;
  wy::GuiStyle* CustomBoxStyle1 = nullptr;
  wy::GuiStyle* CustomLabelStyle = nullptr;
  int PartGroupIndex = 0;
  wy::Vec2 scrollPosition{};
  bool AreNecessaryVarsAssigned = false;
  bool ConstructionModeInitialized = false;
  bool RaceModeInitialized = false;
  bool BodyShow = false, SuspensionShow = false, EngineShow = false;
  GameMode gameMode = GameMode::Garage;
  int ClickAction = 0;  // 0 mount, 1 tune, 2 paint
  bool Shop = false, ChooseCar = false;
  wy::Vec3 RotationVector{};
  float Timer = 0;
  bool RotatePart = false;
  wy::ObjectRef objectHit;
  wy::ObjectRef PartToRotate;
  std::optional<wy::RaycastHit> hit;  // the pointer ray's last result
  wy::ObjectRef Body, Engine, Suspension;
  wy::ObjectRef RootGO;
  wy::ObjectRef Parent;
  std::vector<std::string> PartGroupNames{"Body", "Engine", "Suspension"};
  std::vector<wy::Ref<CarPart>> carparts;
  std::vector<wy::Ref<CarPart>> InactiveCarParts;
  std::vector<wy::Ref<CarPart>> PartsInShop;
  int car_mass = 0;
  bool ShowTipText = false;
  std::string TextToShow;
  int FontSize = 0;
  int boxwidth = 0;
  float timeGone = 0;
  float timeToShow = 0;
  wy::Ref<wy::SoundSource> MountSound, unMountSound, ErrorSound;
  bool isEngineOk = false;
  bool isSuspensionOk = false;
  bool isBodyOk = false;
  std::string PartTypeToBeMounted;
  aWheel* tempWheel = nullptr;  // the registry's record of the part being placed

  // Slot tables: a set flag means a part of that kind (at that wheel) is mounted.
  std::array<bool, body_kinds> bodyparttypeindex{};
  std::array<bool, engine_kinds> engineparttypeindex{};
  std::array<std::array<bool, wheel_count>, suspension_kinds> suspensiontypeindex{};

  void ShowTip(const std::string& Text, int TimeToShow, int fontSize, int BoxWidth);
  void MountPart(CarPart* GO, bool WithSound, int ItemToRemove);
  void UnMountPart(CarPart* GO, bool WithSound, bool ChangePartTypeIndex);
  void CheckSameTypePart();
  void RecalculateMass();
  CarPart* GetCarPart(wy::SceneObject* GO) const;
  void AddMC(wy::SceneObject* item);
  void RemoveMC(wy::SceneObject* item);
  void checkEngine();
  void checkSuspension();
  void checkBody();
  void PutPartsAtTheirPlaces();

  // Set-up, shop and paint.
  void on_first_tick() override;
  void CheckMainVariables();
  void DeactiveateCars();
  void ConstructionModeInitialize();
  void MoveInactivePartsToGarage();
  void CreateList();
  void BuyPart(CarPart* Part);
  void MakePreviewPart();
  void PaintPart(wy::SceneObject* GO);

  // The screens, one GUI pass.
  void on_gui() override;

  // Picking, views and modes.
  void on_tick() override;
  void RayCasting();
  void Hightlight(wy::SceneObject* GO);
  void UnHightlight(wy::SceneObject* GO);
  void SetCursor(const std::string* cursor);
  void HideShowRoots();
  void OpenClosePart(wy::SceneObject* GO);
  void OpenCloseParts();
  void CloseOpenedParts();
  void ChangeCamera(int type);
  void ChangeRaceCamera();
  void RaceModeInitialize();

  // The part root of a group, or null when the car has none.
  wy::SceneObject* root_of(PartType group) const;
  // The registry's record of a part's wheel: the last one at the part's location.
  aWheel* wheel_of(const CarPart& part) const;
  // The flag of a part's kind (at its wheel); null for `Other`.
  bool* slot_flag(const CarPart& part);

 private:
  void show(Tip tip, std::string_view name = {}, size_t counted = 0);
  void play(Sound s);
  // Every part below `root`, active ones only unless asked.
  static std::vector<CarPart*> parts_below(wy::SceneObject* root, bool include_inactive = false);
  bool dependency_met(const CarPart& go, std::string& missing);
  bool mount_in_group(CarPart& go, const CarPart& e, bool& refused);
  void mount_engine_part(CarPart& go, const CarPart& e, bool& refused);
  bool unmount_refused(CarPart& go, bool with_sound);
  void place_suspension_part(CarPart& p);
  void place_body_or_engine_part(CarPart& p);
  void reload_car_parts();
  void bind_car(wy::SceneObject& car);
  void record_default_poses(wy::SceneObject* root);
  void put_car_at(wy::SceneObject* point, std::string_view missing_warning, bool origin_without);
  void set_brakes(float torque);
  void click(CarPart& p);
  void set_group_layer(PartType group, int layer);
  bool switch_refused();
  // The screens (screens.cpp, garage_screen.cpp).
  void tip_box(wy::Gui& gui);
  void car_choice_screen(wy::Gui& gui);
  void choose_car(ParametersKeeper& chosen);
  void shop_screen(wy::Gui& gui);
  void shop_rows(wy::Gui& gui);
  void garage_screen(wy::Gui& gui);
  void paint_controls(wy::Gui& gui);
  void garage_list(wy::Gui& gui);
  bool row_is_red(const CarPart& p);
  bool dependencies_met(const CarPart& p) const;
  void apply_vinyl(const Vinyls& v);
  void driving_screen(wy::Gui& gui);
  // Whether the pointer's press lies on an interface control, as the last repaint drew them.
  bool press_taken_by_gui() const;
};

}  // namespace Morvik
