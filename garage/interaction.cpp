// The frame tick of the garage: the pointer picks fitted parts, the part roots show or hide,
// doors swing, and the car goes between the garage set-up and driving.
#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/cursor.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/wheel_collider.h"

namespace Morvik {

namespace {
// The layer that the picking ray ignores. Hidden parts and, outside paint mode, the car's shell
// are put on it.
constexpr int kPickSkippedLayer = 2;
constexpr float kGarageBrake = 10000;
}  // namespace

void CarConstructorCore::on_tick() {
  Timer += world().dt();
  // The tip counts game time once a frame, however many interface passes the frame has.
  if (ShowTipText) {
    timeGone += world().dt();
    if (timeGone >= timeToShow) ShowTipText = false;
  }
  ParametersKeeper* pk = ParamsKeeper.get();
  // Stands after the tip's countdown, so a tip still expires while there is no car or keeper.
  if (!AreNecessaryVarsAssigned || !Car.get() || !pk) return;
  // The shell can be picked only in paint mode; otherwise the ray passes through it to the parts
  // inside. It is set before RayCasting so that a change of mode counts in the same tick.
  if (wy::SceneObject* shell = pk->Body.CarBody.get()) shell->set_layer(ClickAction == 2 ? 0 : kPickSkippedLayer);
  const wy::Input& in = world().get<wy::Input>();
  if (in.axis("Mouse ScrollWheel") < 0) ChangeCamera(static_cast<int>(CamType::BodyCam));
  if (wy::SceneObject* dummy = PreviewPartDummy.get()) {
    if (wy::Camera* pc = PreviewCamera.get()) {
      const wy::Vec3 d = dummy->position() - pc->object().position();
      // A zero vector gives no direction to look in, so the camera keeps its rotation when it sits
      // exactly on the dummy.
      if (d.x != 0 || d.y != 0 || d.z != 0) pc->object().set_rotation(wy::look_rotation(d));
    }
    dummy->rotate({0, 1, 0});
  }
  if (gameMode == GameMode::Garage) {
    // While the shop or the car chooser is open nothing is picked, and objectHit keeps its last
    // value.
    if (!Shop && !ChooseCar) RayCasting();
    HideShowRoots();
    OpenCloseParts();
    if (!ConstructionModeInitialized) ConstructionModeInitialize();
    // Set again on each garage tick, so a brake torque written elsewhere does not last here. The
    // driving branch does not make this call.
    set_brakes(kGarageBrake);
  } else {
    if (!RaceModeInitialized) RaceModeInitialize();
    if (in.key_down("c")) ChangeRaceCamera();
  }
}

void CarConstructorCore::set_brakes(float torque) {
  if (ParametersKeeper* pk = ParamsKeeper.get())
    for (aWheel& w : pk->Wheels)
      if (wy::WheelCollider* wc = w.WheelCollider.get()) wc->brake_torque = torque;
}

// Keeps at most one part lit. objectHit remembers the object from the last tick, so its highlight
// can be removed when the pointer moves on.
void CarConstructorCore::RayCasting() {
  if (!CameraController.get()) return;
  auto* cam = object().get_component<wy::Camera>();
  if (!cam) return;
  const wy::Input& in = world().get<wy::Input>();
  const wy::Vec2 at = in.pointer_position();
  const wy::Ray ray = cam->screen_point_to_ray({at.x, at.y, 0});
  if (!objectHit.get()) SetCursor(nullptr);
  // The mask has every bit set except that of layer 2, and trigger colliders count as hits.
  hit = world().get<wy::PhysicsWorld>().raycast(ray, wy::kUnlimited, ~(1u << kPickSkippedLayer), wy::TriggerHits::collide);
  wy::SceneObject* last = objectHit.get();
  if (!hit) {
    // The highlight must go before objectHit is emptied, as nothing else remembers which object
    // was lit.
    if (last && GetCarPart(last)) UnHightlight(last);
    objectHit = {};
    return;
  }
  wy::SceneObject* now = hit->object();
  if (last && last != now && GetCarPart(last)) UnHightlight(last);
  objectHit = wy::ObjectRef(now);
  CarPart* p = GetCarPart(now);
  // Such a part gets neither highlight nor clicks, even if it is openable. objectHit is already
  // set, so the screen still shows its name.
  if (!p || (!p->unMountable && !p->paintable)) {
    SetCursor(nullptr);
    return;
  }
  Hightlight(now);
  // A press on a control of the screen is the control's, not the part's behind it.
  if (in.pointer_button_down(0) && !press_taken_by_gui()) click(*p);
  if (ClickAction == 0) SetCursor(p->unMountable ? &MountCursor : nullptr);
  else if (ClickAction == 1 && p->openable) SetCursor(&TuneCursor);
  else if (ClickAction == 2 && p->paintable) SetCursor(&PaintCursor);
}

// One press, in the order the modes are tried: take off, open or close, paint, then the
// camera jumps that bring a wheel or the engine into reach.
void CarConstructorCore::click(CarPart& p) {
  const CamControl* cc = CameraController.get();
  // view is read once, before anything acts. A press that moves the camera therefore cannot also
  // take off the part, which needs a second press from the new view. Without a camera control the
  // view counts as BodyCam.
  const CamType view = cc ? cc->camtype : CamType::BodyCam;
  wy::SceneObject& o = p.object();
  if (p.unMountable && ClickAction == 0) {
    // Body parts come off from any view, suspension parts from any view but the body and engine
    // ones, and engine parts only from the engine view.
    const bool allowed = p.parttype == PartType::BodyPart ||
                         (p.parttype == PartType::SuspensionPart && view != CamType::BodyCam && view != CamType::EngineCam) ||
                         (p.parttype == PartType::EnginePart && view == CamType::EngineCam);
    if (allowed) UnMountPart(&p, true, true);
  }
  if (p.openable && ClickAction == 1) OpenClosePart(&o);
  if (p.paintable && ClickAction == 2) PaintPart(&o);
  if (p.parttype == PartType::SuspensionPart && view == CamType::BodyCam && ClickAction != 2)
    ChangeCamera(static_cast<int>(p.location) + 1);
  if (p.parttype == PartType::EnginePart && view != CamType::EngineCam) ChangeCamera(static_cast<int>(CamType::EngineCam));
}

void CarConstructorCore::Hightlight(wy::SceneObject* GO) {
  if (auto* r = GO ? GO->get_component<wy::Renderer>() : nullptr)
    for (const auto& m : r->materials())
      if (m) m->set_emission({0.5f, 0.5f, 0.5f, 1});
}

// Writes black instead of a saved value, so it undoes Hightlight exactly only for materials that
// had no emission of their own.
void CarConstructorCore::UnHightlight(wy::SceneObject* GO) {
  if (auto* r = GO ? GO->get_component<wy::Renderer>() : nullptr)
    for (const auto& m : r->materials())
      if (m) m->set_emission({0, 0, 0, 1});
}

// A null or empty name brings back the system cursor.
void CarConstructorCore::SetCursor(const std::string* cursor) {
  auto& state = world().get<wy::CursorState>();
  if (cursor && !cursor->empty()) state.set(*cursor, {0, 0}, true);
  else state.set_system();
}

// The two arrays run in parallel and must keep the same order. If one of the three roots is
// missing, nothing changes for the others either.
void CarConstructorCore::HideShowRoots() {
  wy::SceneObject* roots[] = {Body.get(), Suspension.get(), Engine.get()};
  const bool shown[] = {BodyShow, SuspensionShow, EngineShow};
  if (!roots[0] || !roots[1] || !roots[2]) return;
  for (size_t g = 0; g < 3; ++g)
    for (wy::Renderer* r : roots[g]->get_components_in_children<wy::Renderer>()) {
      // Acts only when a renderer's state differs from its flag, so layers are not rewritten each
      // tick and the shell keeps the layer on_tick gave it. The layer changes along with the
      // renderer because the ray goes by layer, and an unseen part could otherwise still be
      // picked.
      if (!shown[g] && r->enabled()) {
        r->set_enabled(false);
        r->object().set_layer(kPickSkippedLayer);
      } else if (shown[g] && !r->enabled()) {
        r->set_enabled(true);
        r->object().set_layer(0);
      }
    }
}

}  // namespace Morvik
