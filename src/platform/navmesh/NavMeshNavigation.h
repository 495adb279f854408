#pragma once
// Walkers on the colony's navigation mesh (Recast/Detour).
//
// The mesh covers every NavSurface and leaves out every NavObstacle footprint grown by
// settings.agentRadius (NavGeometry.h). It is built when the service is made (or on the first
// frame that has ground), and Rescan() brings it up to date with the footprints that stand now
// (RescanBeforeWalking() at the start of the next Step, once for every call since),
// rebuilding only the tiles a changed footprint touches. A footprint that is destroyed stops
// blocking on the next frame. Changing the ground rebuilds the whole mesh at the next Rescan.
//
// Each frame (Step):
//   - path requests are served first come first served, with settings.pathBudgetPerFrame
//     polygons searched, or more when a burst of requests would otherwise wait longer than
//     settings.pathWaitSeconds; a walker keeps its old way until its new path arrives, and a way
//     longer than one search walks in legs;
//   - every walker follows the corners of its path at its speed, steers around walkers within
//     settings.neighbourRange, keeps a little room from others on their way beside it, and is
//     pushed out of any it overlaps, and never leaves the mesh to do so; its object's position
//     and heading follow;
//   - once all have stepped, overlaps left among them are shared out again on where they now
//     stand, and a walker that stood clear of the footprints keeps settings.agentRadius from
//     every footprint exactly (the mesh's cells alone would let it come nearer); one that stood
//     nearer (leaving a door, put there by the game) steps out by a little every frame it walks.
// A walker with an unreachable destination goes to the nearest reachable point. When the
// destination lies inside a footprint (a door or a site), it then walks on toward it until its
// centre is within half its radius of the footprint, so that a trigger volume covering the
// footprint's edge is touched. A destination within stoppingDistance of the walker is standing still.
// A walk ends within the walker's stoppingDistance of a reachable destination.
//
// Standing walkers hold their place: one walking into a standing one takes most of the overlap
// itself, and a standing walker pushed further than its radius from where it stopped walks back.
// A walker that finds the place it was sent to taken (one stands there for good, having gone to the
// same place or standing on the spot, or a crowd for that place stands between) stops beside them,
// one of the crowd; it has not arrived (HasArrived) but no longer walks. Walkers standing for other
// places never stop it, a crowd gives way to walkers passing to other places as walkers on their
// way do, and a crowd member whose place is no longer taken walks on to it after a while (about
// 1.5 s). A walker standing where a footprint is placed steps out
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
  void RescanBeforeWalking() override { rescanPending_ = true; }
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
    bool inCrowd = false;     // stands beside others at the place it goes to (it has not arrived)
    Mode mode = Mode::Idle;
    bool hasTarget = false;
    bool queued = false;    // waiting in the queue or being searched
    double queuedAt = 0;    // the service's clock when it last asked for a path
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
  void ServePaths(float dt);
  // Polygons this frame may search: the setting, or more when the queue would otherwise keep its
  // oldest request waiting longer than settings.pathWaitSeconds.
  int FrameBudget(float dt);
  void FinishedRequest();
  void Dequeue(NavAgent& agent);  // drops its request, waiting or being searched
  bool BeginSearch(Walker& w);
  void FinishSearch(Walker& w, uint32_t status);
  void StopWalker(Walker& w, bool reached);
  void JoinCrowd(Walker& w);
  // How a walker stands among the others this frame.
  static constexpr uint8_t kMoving = 0, kFirm = 1, kInCrowd = 2;
  static uint8_t PostureOf(const Walker& w);
  // Of an overlap between two walkers, the share the first takes.
  static float Share(uint8_t posture, uint8_t other, bool samePlace);
  static float OverlapShare(const Walker& w, uint8_t posture, const Walker& o, uint8_t other);
  // Footprints as walkers keep clear of them: settings.agentRadius from every footprint in the
  // mesh, exactly, whatever the mesh's cells round to.
  struct ClearBox {
    float cx, cz, c, s, hx, hz;  // centre, cos and sin of the yaw, half extents
  };
  // A move from (px, pz) on the mesh to (nx, nz) off it slides along the mesh's edge or stays put.
  void StayOnMesh(float px, float pz, float& nx, float& nz) const;
  void BuildClearance();
  int ClearCell(float x, float z) const;
  bool Clear(float x, float z) const;
  // Moves (x, z) out of every footprint's clearance; false when it cannot.
  bool KeepClear(float& x, float& z) const;
  // After every walker's step: overlaps shared out again, and the clearance kept.
  void Settle(float dt);
  void ShareOutOverlaps();
  // Keeps every walker that stood clear of the footprints clear, and lets the others step out.
  void HoldClearance(float dt);
  void BuildGrid();
  int GridX(float x) const;  // the neighbour grid's column and row of a point, clamped to the grid
  int GridZ(float z) const;
  template <class Visit>
  void VisitNearby(int cx, int cz, Visit&& visit) const;

  // One walker's step, idea by idea: where its walk takes it (HeadFor), how it stands on its way
  // (StretchOf), what the walkers near it ask of it (MeetNeighbours), its velocity (Steer), the
  // move itself (Move), and what the move means for its walk (AfterWalking, AfterApproach,
  // WhileStanding).
  void StepWalker(uint32_t i, float dt);
  // Where the walk leads this frame: toward the next corner, or into the footprint it approaches.
  struct Heading {
    float dx = 0, dz = 0, dist = 0;  // to the point it walks to
    float desX = 0, desZ = 0;        // the velocity the walk alone asks for, metres per second
    bool moving = false;
    bool arriving = false;  // the last corner is within this frame's step
  };
  struct Stretch {
    uint8_t posture = kMoving;
    bool last = false;          // on the last stretch of the whole walk
    bool waitsInCrowd = false;  // stands in a crowd, no new path asked for
    bool nearEnd = false;       // on the last stretch, within kCrowdWidths of its widths of the end
    float toEnd2 = 0;           // squared distance to the destination
  };
  // What the walkers within settings.neighbourRange ask of this one.
  struct Company {
    float avoidX = 0, avoidZ = 0;  // steering away from meetings and from walkers beside it
    float pushX = 0, pushZ = 0;    // out of the overlaps, metres
    bool taken = false;      // the place it goes to is taken
    bool sameAhead = false;  // one at arm's length on its way to the same place, nearer to it
  };
  // May ask for the next leg's path (the walk's last corner is in sight).
  Heading HeadFor(Walker& w, float speed, float dt);
  static Stretch StretchOf(const Walker& w, float radius);
  Company MeetNeighbours(uint32_t i, const Walker& w, const Heading& h, const Stretch& s, float speed,
                         float radius) const;
  // Whether neighbour j, at arm's length, takes the place this walker goes to, or goes there ahead of it.
  void JudgePlace(const Walker& w, const Stretch& s, uint32_t j, uint8_t other, bool samePlace, float reach,
                  Company& c) const;
  // Steps aside from neighbour j, at (ox, oz) from it, when they are about to meet.
  void AvoidMeeting(const Heading& h, uint32_t j, float ox, float oz, float reach, float speed, Company& c) const;
  static void Steer(Walker& w, const Heading& h, const Company& c, float speed, float dt);
  // Puts the walker and its object where its velocity and the pushes take it; the squared metres moved.
  float Move(Walker& w, const Heading& h, const Company& c, float step, float dt);
  // Arrived, joined the crowd at its place, or made no headway and looks again.
  void AfterWalking(Walker& w, const Stretch& s, const Company& c, float step, float dt);
  void AfterApproach(Walker& w, float moved, float radius);
  // Walks back when pushed away, or on from a crowd whose place came free.
  void WhileStanding(Walker& w, const Stretch& s, const Company& c, float radius, float dt);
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
  bool rescanPending_ = false;  // RescanBeforeWalking was called since the last Rescan

  std::vector<Walker> walkers_;
  std::vector<NavAgent*> queue_;  // FIFO; removed agents leave nullptr behind
  size_t queueHead_ = 0;
  NavAgent* searchAgent_ = nullptr;
  bool searchActive_ = false;
  size_t queuedCount_ = 0;     // walkers waiting for a path or being searched
  double clock_ = 0;           // seconds stepped
  float requestCost_ = 160;    // polygons a request costs, on the average of the latest ones
  int requestSpent_ = 0;       // polygons spent on the request being served
  Vec3 searchTarget_;
  float searchStart_[3], searchEnd_[3];
  uint32_t searchEndRef_ = 0;
  std::vector<uint32_t> polys_;
  std::vector<float> straight_;

  // Neighbour grid, rebuilt each frame from the walkers' positions at the frame's start. Only the
  // cells that hold walkers are touched, so a frame costs what its walkers cost, whatever the map.
  float gridMinX_ = 0, gridMinZ_ = 0, gridInvCell_ = 1;
  int gridW_ = 1, gridH_ = 1;
  std::vector<uint32_t> cellStart_;  // per cell: its first entry in cellItems_ (while it holds any)
  std::vector<uint32_t> cellCount_;  // per cell: walkers in it; 0 for every cell not in occupied_
  std::vector<uint32_t> occupied_;   // the cells holding walkers, in the order they were first filled
  std::vector<uint32_t> cellItems_;
  std::vector<int32_t> cellOf_;
  std::vector<float> snapX_, snapZ_, snapVX_, snapVZ_, snapR_;
  std::vector<float> snapTX_, snapTZ_;  // destinations
  std::vector<uint8_t> snapPosture_;
  std::vector<float> wroteX_, wroteZ_;  // where each walker's step put it
  std::vector<uint32_t> settleNow_, settleNext_;  // walkers a round of settling looks at
  std::vector<uint8_t> settleMark_, settleQueued_;  // the round that looked at / moved each walker last

  std::vector<ClearBox> clearBoxes_;
  std::vector<uint32_t> clearStart_, clearItems_;  // per cell of kClearCell metres, the boxes near it
  float clearInvCell_ = 1;
  int clearW_ = 0, clearH_ = 0;
  bool clearDirty_ = true;
};

}  // namespace vantor
