#pragma once
// Walkers on the colony's navigation mesh (Recast/Detour).
//
// The mesh covers every NavSurface and leaves out every NavObstacle footprint grown by
// settings.agentRadius (NavGeometry.h). It is built when the service is made (or on the first
// frame that has ground), and Rescan() brings it up to date with the footprints that stand now,
// rebuilding only the tiles a changed footprint touches. A footprint that is destroyed stops
// blocking on the next frame. Changing the ground rebuilds the whole mesh at the next Rescan.
//
// Each frame (Step):
//   - path requests are served first come first served, with at most
//     settings.pathBudgetPerFrame polygons searched; a walker keeps its old way until its new path
//     arrives, and a way longer than one search walks in legs;
//   - every walker follows the corners of its path at its speed, steers around walkers within
//     settings.neighbourRange and is pushed out of any it overlaps, and never leaves the mesh to do
//     so; its object's position and heading follow.
// A walker with an unreachable destination goes to the nearest reachable point. When the
// destination lies inside a footprint (a door or a site), it then walks on toward it until its
// centre is within half its radius of the footprint, so that a trigger volume covering the
// footprint's edge is touched. A destination within stoppingDistance of the walker is standing still.
// A walk ends within the walker's stoppingDistance of a reachable destination.
//
// Standing walkers hold their place: one walking into a standing one takes most of the overlap
// itself, and a standing walker pushed further than its radius from where it stopped walks back.
// A walker that finds others already standing at the place it was sent to (or, near the end of its
// walk, standing between it and that place) stops beside them, one of the crowd; it has not
// arrived (HasArrived) but no longer walks. A walker standing where a footprint is placed steps out
// to the nearest open ground at the Rescan. Sending a standing walker to the same place again costs
// nothing. A speed or radius that is not a finite number of at least 0 counts as 0; a destination
// that is not a finite point is standing still.
//
// Deterministic: the same scene, the same calls and the same frame times give the same walks.
// A steady frame allocates nothing. Walkers keep their own radius among each other; the mesh keeps
// settings.agentRadius clear of footprints for all.
//
//   scene.SetNavigation(MakeNavMeshNavigation(scene, settings));

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Navigation.h"
#include "platform/navmesh/NavMeshSettings.h"
#include "platform/navmesh/TiledNavMesh.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace vantor {

class Scene;
class NavObstacle;
class NavSurface;

// The colony's navigation service on the mesh, for Scene::SetNavigation. Throws
// std::invalid_argument naming the first setting out of its limits, and std::runtime_error when the
// scene's ground cannot be meshed (NavMeshNavigation::meshError says why).
std::unique_ptr<NavigationService> MakeNavMeshNavigation(Scene& scene, const NavMeshSettings& settings = {});

class NavMeshNavigation : public NavigationService {
 public:
  // Takes the ground, footprints and walkers already in the scene. The scene outlives the service.
  // Throws as MakeNavMeshNavigation does.
  explicit NavMeshNavigation(Scene& scene, NavMeshSettings settings = {});
  ~NavMeshNavigation() override;
  NavMeshNavigation(const NavMeshNavigation&) = delete;
  NavMeshNavigation& operator=(const NavMeshNavigation&) = delete;

  void AddAgent(NavAgent& agent) override;
  void RemoveAgent(NavAgent& agent) override;
  void DestinationChanged(NavAgent& agent) override;
  void Warped(NavAgent& agent) override;
  void Step(float dt) override;
  void Rescan() override;
  void GeometryAttached(NavGeometry& geometry) override;
  void GeometryDetached(NavGeometry& geometry) override;

  const NavMeshSettings& settings() const { return settings_; }
  const TiledNavMesh& mesh() const { return mesh_; }
  // Why the last mesh build failed (walkers then stand still); empty when it did not.
  const std::string& meshError() const { return mesh_.error(); }
  // Whether a walker's centre may stand here (height ignored).
  bool IsWalkable(Vec3 p) const { return mesh_.Walkable(p.x, p.z); }
  // Path requests waiting or being searched.
  size_t PendingPaths() const;
  // Whether the agent has a way to walk or is waiting for one.
  bool IsWalking(const NavAgent& agent) const;

 private:
  static constexpr int kMaxCorners = 16;
  enum class Mode : uint8_t { Idle, Waiting, Walking, Approach };
  struct Walker {
    NavAgent* agent = nullptr;
    GameObject* object = nullptr;
    Vec3 pos;             // where the object was last put
    float vx = 0, vz = 0;  // metres per second
    Vec3 target;
    Vec3 rest;            // where it last came to a stop
    bool holdsPlace = false;  // walks back to `rest`'s destination when pushed away from `rest`
    Mode mode = Mode::Idle;
    bool hasTarget = false;
    bool queued = false;    // waiting in the queue or being searched
    bool final = true;      // the last corner ends the walk (else another leg follows)
    bool clamped = false;   // the walk ends short of the target
    bool approach = false;  // walk on into `touch` after the last corner
    uint8_t corners = 0, next = 0;
    float stuck = 0;        // seconds without progress
    float lastCornerDist = 0;
    float legRemaining = 0;  // distance left to the target after the last leg
    float approachLeft = 0;  // metres the walker may still step off the mesh toward `touch`
    NavBox touch;
    Vec3 corner[kMaxCorners];
  };
  struct ObstacleRecord {
    NavObstacle* component;
    NavBox box;
    int meshId;
  };

  void FullBuild();
  void SyncObstacles();
  void ApplyMeshChanges();
  void Enqueue(Walker& w);
  NavAgent* PopQueue();
  void Dequeue(NavAgent& agent);  // drops its request, waiting or being searched
  void ServePaths();
  bool BeginSearch(Walker& w);
  void FinishSearch(Walker& w, uint32_t status);
  void StopWalker(Walker& w, bool reached);
  void BuildGrid();
  void StepWalker(uint32_t i, float dt);
  void ReachedLastCorner(Walker& w);
  bool PathCrosses(const Walker& w, const float mn[2], const float mx[2]) const;
  bool StandsInFootprint(Vec3 p) const;

  Scene& scene_;
  NavMeshSettings settings_;
  TiledNavMesh mesh_;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;

  std::vector<NavSurface*> surfaces_;
  std::vector<NavBox> builtSurfaces_;
  bool surfacesDirty_ = false;
  std::vector<ObstacleRecord> obstacles_;
  bool meshDirty_ = false;

  std::vector<Walker> walkers_;
  std::vector<NavAgent*> queue_;  // FIFO; removed agents leave nullptr behind
  size_t queueHead_ = 0;
  NavAgent* searchAgent_ = nullptr;
  bool searchActive_ = false;
  Vec3 searchTarget_;
  float searchStart_[3], searchEnd_[3];
  uint32_t searchEndRef_ = 0;
  std::vector<uint32_t> polys_;
  std::vector<float> straight_;

  // Neighbour grid, rebuilt each frame from the walkers' positions at the frame's start.
  float gridMinX_ = 0, gridMinZ_ = 0, gridInvCell_ = 1;
  int gridW_ = 1, gridH_ = 1;
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellItems_;
  std::vector<int32_t> cellOf_;
  std::vector<float> snapX_, snapZ_, snapVX_, snapVZ_, snapR_;
  std::vector<float> snapTX_, snapTZ_;  // destinations
  std::vector<uint8_t> snapStanding_;
};

}  // namespace vantor
