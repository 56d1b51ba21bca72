/*
 * Runs a pursuing creature as a state machine stepped once per tick. Idle picks a destination,
 * walk lasts until the nav agent arrives, and search turns on the spot until its timer runs out
 * and idle follows. A sighting by checkSight starts a chase, which sets one destination and passes
 * to hunt; a catch leads to kill, where ticking stops until a delayed call wakes the creature
 * again.
 */
#include "player/monster.h"

#include "platform/camera/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/input/first_person_walker.h"
#include "platform/nav/nav_mesh.h"
#include "platform/physics/physics_world.h"
#include "player/local_player.h"
#include "player/page_hunt.h"
#include "shared/page_hunt.h"
#include "shared/tags.h"

namespace game {

void Monster::describe(wy::TypeBuilder<Monster>& t) {
  t.field("player", &Monster::player);
  t.field("eyes", &Monster::eyes);
  t.field("growl", &Monster::growl);
  t.field("deathCam", &Monster::deathCam);
  t.field("footsounds", &Monster::footsounds);
  t.field("nav", &Monster::nav);
  t.field("sound", &Monster::sound);
  t.field("anim", &Monster::anim);
  t.field("state", &Monster::state);
  t.field("alive", &Monster::alive);
  t.field("wait", &Monster::wait);
  t.field("highAlert", &Monster::highAlert);
  t.field("alertness", &Monster::alertness);
  t.method("death", &Monster::death);
  t.method("checkSight", &Monster::checkSight);
  t.method("footstep", &Monster::footstep);
  // The delayed calls give these names as strings, so a name changed here must change at its
  // invoke too.
  t.method("reset", &Monster::reset);
  t.method("idlesearch", &Monster::idlesearch);
  t.method("Inst", &Monster::Inst);
}

void Monster::take_player() { player = find_own_with_tag(world(), tag::Player); }

// One number serves as both the agent's movement speed and the animation's playback rate.
void Monster::set_speed(float s) {
  if (nav) nav->speed = s;
  if (anim) anim->speed = s;
}

void Monster::on_first_tick() {
  take_player();
  nav = object().get_component<wy::NavAgent>();
  sound = object().get_component<wy::SoundSource>();
  anim = object().get_component<wy::Animator>();
  set_speed(hunt::kStartSpeed);
}

void Monster::on_tick() {
  if (!alive) return;
  const float dt = world().dt();
  if (anim && nav) anim->set_float(hunt::kVelocityParam, nav->velocity().length());
  if (state == hunt::kIdle) idle_step();
  // idle_step may have set a destination earlier in this same tick; the pending test keeps an
  // unfinished path from counting as an arrival.
  const bool arrived = nav && nav->remaining_distance() <= nav->stoppingDistance && !nav->path_pending();
  if (state == hunt::kWalk && arrived) {
    state = hunt::kSearch;
    wait = hunt::kSearchWait;
  }
  if (state == hunt::kSearch) {
    if (wait > 0) {
      wait -= dt;
      object().set_rotation(object().rotation() * wy::angle_axis(hunt::kSearchTurn * dt, wy::Vec3::up()));
    } else {
      state = hunt::kIdle;
    }
  }
  // Chasing, hunting and killing need a player of this client to go after.
  if (!player) return;
  // The order of these tests matters: a chase step that ends in hunt or kill is followed up by the
  // tests below in the same tick.
  if (state == hunt::kChase) chase_step();
  if (state == hunt::kHunt && nav && nav->remaining_distance() <= nav->stoppingDistance && !nav->path_pending())
    invoke("idlesearch", hunt::kIdleSearchDelay);
  if (state == hunt::kKill) {
    // With alive false, on_tick returns at its first line, so this block does not repeat; Inst
    // sets alive again later.
    alive = false;
    if (nav) nav->set_is_stopped(true);
    if (auto* p = player->get_component<PagePlayer>()) p->alive = false;
    invoke("Inst", hunt::kInstDelay);
  }
}

void Monster::idle_step() {
  // alertness scales the random offset: at 0 the query starts from the creature's own position. On
  // high alert the same offset is applied round the player, and the step added below counts only
  // from the next pass.
  const wy::Vec3 offset = world().random().inside_unit_sphere() * alertness;
  auto& mesh = world().get<wy::NavMesh>();
  wy::NavPoint p = mesh.nearest_point(object().position() + offset, hunt::kQueryRadius);
  if (highAlert && player) {
    p = mesh.nearest_point(player->position() + offset, hunt::kQueryRadius);
    alertness += hunt::kAlertStep;
    if (alertness > hunt::kAlertStep) {
      highAlert = false;
      set_speed(hunt::kAlertSpeed);
    }
  }
  // The query's point is used whether or not it found one (then it is the query point).
  if (nav) nav->set_destination(p.point);
  state = hunt::kWalk;
}

void Monster::chase_step() {
  if (!nav) return;
  // This is the player's position at this moment. Hunt does not refresh it, so following a moving
  // player takes another sighting to set chase again.
  nav->set_destination(player->position());
  state = hunt::kHunt;
  // A catch needs both a short straight line and a short path: a player just behind a wall, but a
  // long walk away, is not caught.
  const float straight = wy::distance(object().position(), player->position());
  if (straight <= hunt::kCatchDistance && nav->remaining_distance() <= nav->stoppingDistance + hunt::kCatchSlack &&
      !nav->path_pending())
    catch_player();
}

void Monster::catch_player() {
  // The camera rides with the player: once he is hidden no lookup finds it.
  wy::Camera* cam = wy::main_camera(world());
  // The pose is copied before anything is hidden, so the death camera can take over the same view;
  // without a camera the creature's own pose is used.
  const wy::Vec3 cam_pos = cam ? cam->object().position() : object().position();
  const wy::Quat cam_rot = cam ? cam->object().rotation() : object().rotation();
  player->set_active(false);
  auto* victim = player->get_component<PagePlayer>();
  if (!victim || !victim->alive) return;
  state = hunt::kKill;
  victim->alive = false;
  if (auto* walker = player->get_component<wy::FirstPersonWalker>()) walker->set_enabled(false);
  if (deathCam) {
    deathCam->set_active(true);
    deathCam->set_position(cam_pos);
    deathCam->set_rotation(cam_rot);
  }
  player->set_active(false);
  if (cam) cam->object().set_active(false);
  if (growl) {
    growl->set_pitch(hunt::kKillPitch);
    growl->play();
  }
  invoke("reset", hunt::kResetDelay);
}

void Monster::death() {
  if (anim) {
    anim->set_trigger(hunt::kDeadTrigger);
    // set_speed may have left the playback rate at a movement speed; the death animation runs at
    // the normal rate.
    anim->speed = 1;
  }
  alive = false;
  if (nav) nav->set_is_stopped(true);
}

void Monster::checkSight() {
  if (!alive || !player || !eyes) return;
  // The collider that the line meets decides: a wall in between has another name, and the state
  // stays as it was.
  auto hit = world().get<wy::PhysicsWorld>().line_cast(eyes->position(), player->position());
  if (!hit || !hit->collider) return;
  const std::string& name = hit->object()->name();
  const bool body = name == hunt::kBodyNames[0] || name == hunt::kBodyNames[1];
  if (!body || state == hunt::kKill) return;
  state = hunt::kChase;
  set_speed(hunt::kAlertSpeed);
  if (growl) {
    growl->set_pitch(hunt::kSightPitch);
    growl->play();
  }
}

void Monster::footstep(int _num) {
  // With three sounds, 0 to 2 play, while -1 and 3 are ignored.
  if (_num < 0 || static_cast<size_t>(_num) >= footsounds.size() || !sound) return;
  sound->play_once(footsounds[static_cast<size_t>(_num)]);
}

void Monster::reset() {
  if (player) player->set_active(false);
  state = hunt::kSearch;
}

// wait is not refilled: the search lasts for whatever time is left on it.
void Monster::idlesearch() { state = hunt::kSearch; }

void Monster::Inst() {
  alive = true;
  if (nav) nav->set_is_stopped(false);
  if (player)
    if (auto* p = player->get_component<PagePlayer>()) p->alive = true;
  // Looked up only after the old player is marked alive, because the lookup may replace the
  // reference: it takes active objects only and gives null when there is none.
  take_player();
  state = hunt::kIdle;
}

}  // namespace game
