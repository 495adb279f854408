#pragma once
// Walkers and the service that moves them. The game only sets destinations and asks for a rescan
// when something that blocks walking was built; the service moves each agent's object.
//
// Standing still is a destination equal to the agent's own position. An unreachable destination
// takes the agent to the nearest reachable point.

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace vantor {

class NavigationService;
class NavGeometry;

class NavAgent : public ComponentOf<NavAgent> {
 public:
  float speed = 3.5f;           // metres per second
  float radius = 0.4f;          // metres
  float stoppingDistance = 0.1f;

  void SetDestination(Vec3 destination);
  // Puts the walker at `position` at once, standing there: the walk it was on is dropped, so it
  // neither walks back to where it was nor goes on along a way planned from there.
  void Warp(Vec3 position);
  Vec3 destination() const { return destination_; }
  Vec3 velocity() const { return velocity_; }
  bool HasArrived() const;
  // Straight-line distance left to the destination (the path may be longer).
  float RemainingDistance() const;

 protected:
  void EngineAttach() override;
  void EngineDetach() override;

 private:
  friend class NavigationService;
  friend class StraightLineNavigation;
  Vec3 destination_;
  Vec3 velocity_;
  bool hasDestination_ = false;
  uint32_t serviceIndex_ = UINT32_MAX;
};

class NavigationService {
 public:
  virtual ~NavigationService() = default;
  virtual void AddAgent(NavAgent& agent) = 0;
  virtual void RemoveAgent(NavAgent& agent) = 0;
  virtual void DestinationChanged(NavAgent& agent) = 0;
  // The agent's object was put somewhere else at once and stands there (NavAgent::Warp).
  virtual void Warped(NavAgent&) {}
  // Moves every agent by dt seconds and writes their objects' positions.
  virtual void Step(float dt) = 0;
  // Something that blocks walking was added, moved or removed.
  virtual void Rescan() = 0;
  // The same, brought up to date before the walkers next move (at the latest at the next Step):
  // however many footprints appear in one frame (a colony restored from its save), one rescan.
  virtual void RescanBeforeWalking() { Rescan(); }
  // Ground or a footprint (NavGeometry.h) joined or is leaving a live object. A service that builds
  // a mesh keeps the component to read at its next build or Rescan; the component stays valid until
  // GeometryDetached. Services without a mesh ignore both.
  virtual void GeometryAttached(NavGeometry&) {}
  virtual void GeometryDetached(NavGeometry&) {}

 protected:
  static void SetVelocity(NavAgent& a, Vec3 v) { a.velocity_ = v; }
  static uint32_t& IndexOf(NavAgent& a) { return a.serviceIndex_; }
  static bool HasDestination(const NavAgent& a) { return a.hasDestination_; }
};

// Headless walking without a mesh: agents go straight to their destinations over open ground.
class StraightLineNavigation : public NavigationService {
 public:
  void AddAgent(NavAgent& agent) override;
  void RemoveAgent(NavAgent& agent) override;
  void DestinationChanged(NavAgent&) override {}
  void Step(float dt) override;
  void Rescan() override { ++rescans; }
  int rescans = 0;

 private:
  std::vector<NavAgent*> agents_;
};

}  // namespace vantor
