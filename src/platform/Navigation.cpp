/*
 * Passes agent and geometry changes to the scene's navigation service, and implements the service
 * that walks agents straight to their goals. An agent's index is its place in the service's list,
 * UINT32_MAX while unregistered, and the service hears of new destinations only while it is set.
 * Step reads each destination and writes position, heading and velocity.
 */
#include "platform/Navigation.h"

#include "platform/GameObject.h"
#include "platform/NavGeometry.h"
#include "platform/Scene.h"

namespace vantor {

void NavAgent::SetDestination(Vec3 destination) {
  destination_ = destination;
  hasDestination_ = true;
  if (serviceIndex_ != UINT32_MAX) scene().navigation().DestinationChanged(*this);
}

void NavAgent::Warp(Vec3 position) {
  gameObject().SetPosition(position);
  // The old goal is replaced too, or the agent would walk back towards it.
  destination_ = position;
  hasDestination_ = true;
  if (serviceIndex_ != UINT32_MAX) scene().navigation().Warped(*this);
}

bool NavAgent::HasArrived() const { return !hasDestination_ || RemainingDistance() <= stoppingDistance; }

float NavAgent::RemainingDistance() const {
  if (!hasDestination_) return 0;
  Vec3 d = destination_ - gameObject().Position();
  d.y = 0;
  return d.Length();
}

void NavAgent::EngineAttach() { scene().navigation().AddAgent(*this); }
void NavAgent::EngineDetach() {
  if (serviceIndex_ != UINT32_MAX) scene().navigation().RemoveAgent(*this);
}

void NavGeometry::EngineAttach() { scene().navigation().GeometryAttached(*this); }
void NavGeometry::EngineDetach() { scene().navigation().GeometryDetached(*this); }

void StraightLineNavigation::AddAgent(NavAgent& agent) {
  IndexOf(agent) = static_cast<uint32_t>(agents_.size());
  agents_.push_back(&agent);
}

void StraightLineNavigation::RemoveAgent(NavAgent& agent) {
  uint32_t i = IndexOf(agent);
  // The last agent fills the gap: removing index 1 of 4 moves agent 3 to 1. The removed agent's
  // index is reset last, as it may itself be the last one.
  agents_[i] = agents_.back();
  IndexOf(*agents_[i]) = i;
  agents_.pop_back();
  IndexOf(agent) = UINT32_MAX;
}

void StraightLineNavigation::Step(float dt) {
  for (NavAgent* a : agents_) {
    if (!a->IsActiveAndEnabled() || !HasDestination(*a)) {
      SetVelocity(*a, {});
      continue;
    }
    GameObject& o = a->gameObject();
    Vec3 pos = o.Position();
    Vec3 to = a->destination() - pos;
    to.y = 0;
    float dist = to.Length();
    float step = a->speed * dt;
    if (dist <= 1e-5f) {
      SetVelocity(*a, {});
      continue;
    }
    Vec3 dir = to / dist;
    // At speed 3 and dt 0.1 the step is 0.3, so an agent 0.2 away lands exactly on the goal
    // instead of passing it, keeping its own height.
    if (step >= dist) {
      o.SetPosition({a->destination().x, pos.y, a->destination().z});
      SetVelocity(*a, {});
    } else {
      o.SetPosition(pos + dir * step);
      SetVelocity(*a, dir * a->speed);
    }
    // Heading 0 faces +Z, so x comes first: a direction along +X gives 90 degrees.
    o.SetRotation(Quat::Yaw(std::atan2(dir.x, dir.z) * Quat::kRadToDeg));
  }
}

}  // namespace vantor
