#pragma once
// Ambient props that turn: the sign that keeps its back to the camera, the turntable, the
// drag-to-rotate viewer, and the plain marker of movable objects.
#include "platform/camera/camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class billboard : public wy::Component {
  WY_COMPONENT(billboard)
 public:
  static void describe(wy::TypeBuilder<billboard>& t);
  wy::Ref<wy::Camera> cam;
  void on_tick() override;
};

// Turns by rot x Speed x frame time, in degrees about its own axes.
class rotateCar : public wy::Component {
  WY_COMPONENT(rotateCar)
 public:
  static void describe(wy::TypeBuilder<rotateCar>& t);
  float Speed = 0;
  wy::Vec3 rot{};
  void on_tick() override;
};

// Holds only its number; nothing reads it yet.
class MoveableObject : public wy::Component {
  WY_COMPONENT(MoveableObject)
 public:
  static void describe(wy::TypeBuilder<MoveableObject>& t);
  int objectNumber = 1;
};

// Turns its object while pointer button 0 drags, once a press began over targetLayer (or
// anywhere, with touchAnywhere).
class rotationObject : public wy::Component {
  WY_COMPONENT(rotationObject)
 public:
  static void describe(wy::TypeBuilder<rotationObject>& t);
  int targetLayer = 0;
  float rotationRate = 3;
  bool xRotation = false;
  bool yRotation = false;
  bool invertX = false;
  bool invertY = false;
  bool touchAnywhere = false;
  float m_previousX = 0;
  float m_previousY = 0;
  wy::Ref<wy::Camera> m_camera;
  bool m_rotating = false;
  void on_create() override;
  void on_tick() override;

 private:
  bool pointer_over_target() const;
  void drag(wy::Vec2 pointer);
};

}  // namespace game
