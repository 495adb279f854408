#include "platform/navmesh/NavMeshNavigation.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/GameObject.h"
#include "platform/NavGeometry.h"
#include "platform/Scene.h"

namespace vantor {

namespace {

constexpr int kMaxPolys = 512;
// Budget charged for a request's nearest-polygon look-ups and its straight path, in polygons.
constexpr int kRequestCost = 40;
constexpr float kCornerSlack = 0.25f;   // metres: an intermediate corner counts as passed this close
constexpr float kAvoidHorizon = 1.0f;   // seconds ahead a walker looks for collisions
constexpr float kAvoidMargin = 0.1f;    // metres kept between walkers when passing
constexpr float kResponse = 10.0f;      // 1/s: how fast velocity follows the steering
constexpr float kStuckSeconds = 1.5f;   // without progress before asking for a new path
constexpr int kMaxNeighbours = 12;
// Within this many of its own widths of its destination, a walker that finds others standing in
// its way, or makes no headway through a crowd, has come as close as it will and stands there.
constexpr float kCrowdWidths = 3.0f;
// Of an overlap between a walker standing for good and another, the share the standing one gives
// way: a walker that has arrived holds its place, and those still coming find room around it.
constexpr float kStandingShare = 0.1f;
constexpr float kSamePlace = 0.5f;  // metres between two destinations that are one place
constexpr float kOnMesh = 0.05f;        // metres a path's end may miss the target and still reach it
// Walkers on their way steer away from others walking within this many metres beyond touching,
// the harder the nearer (at touching, this many times their speed), so that a busy street rarely
// has two walkers overlap.
constexpr float kSeparation = 0.8f;
constexpr float kSeparationWeight = 2.0f;
constexpr int kSettleRounds = 3;       // rounds of sharing out overlaps after the walkers' steps
constexpr float kClearCell = 4.0f;     // metres: cells of the footprint index
constexpr float kClearSlack = 1e-3f;   // metres a walker may stand inside the clearance, for rounding
constexpr float kClearStep = 0.1f;     // metres a walker too near a footprint steps out by, per frame
const float kNearExtents[3] = {1.5f, 2.0f, 1.5f};
const float kFarExtents[3] = {16.0f, 4.0f, 16.0f};
const float kHugeExtents[3] = {64.0f, 8.0f, 64.0f};

float FlatDistance(Vec3 a, Vec3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// A walker's speed and radius come from template data: anything but a finite number of at least 0
// counts as 0, so that one bad template cannot throw walkers off the map.
float NonNegative(float v) { return v >= 0 && v < std::numeric_limits<float>::infinity() ? v : 0.0f; }

bool SameBox(const NavBox& a, const NavBox& b) {
  return a.center == b.center && a.halfExtents == b.halfExtents && a.yawRadians == b.yawRadians;
}

bool Inside(Vec3 p, const float mn[2], const float mx[2]) {
  return p.x >= mn[0] && p.x <= mx[0] && p.z >= mn[1] && p.z <= mx[1];
}

// Whether the segment a-b on the ground meets the rectangle [mn, mx].
bool SegmentHitsRect(float ax, float az, float bx, float bz, const float mn[2], const float mx[2]) {
  return SlabsMeet<2>({ax, az}, {bx - ax, bz - az}, {mn[0], mn[1]}, {mx[0], mx[1]}, 0, 1);
}

NavMeshSettings Checked(const NavMeshSettings& settings) {
  if (std::string problem = settings.Problem(); !problem.empty()) throw std::invalid_argument(problem);
  return settings;
}

}  // namespace

std::unique_ptr<NavigationService> MakeNavMeshNavigation(Scene& scene, const NavMeshSettings& settings) {
  return std::make_unique<NavMeshNavigation>(scene, settings);
}

NavMeshNavigation::NavMeshNavigation(Scene& scene, NavMeshSettings settings)
    : scene_(scene),
      settings_(Checked(settings)),
      mesh_(settings),
      filter_(std::make_unique<dtQueryFilter>()),
      polys_(kMaxPolys),
      straight_((kMaxCorners + 1) * 3),
      cellStart_(1),
      cellCount_(1) {
  query_ = dtAllocNavMeshQuery();
  for (const auto& o : scene_.objects())
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<NavGeometry*>(c.get())) GeometryAttached(*g);
  if (!surfaces_.empty()) FullBuild();
  if (!surfaces_.empty() && !mesh_.built()) {
    dtFreeNavMeshQuery(query_);
    throw std::runtime_error("navigation mesh: " + mesh_.error());
  }
}

NavMeshNavigation::~NavMeshNavigation() {
  for (Walker& w : walkers_) IndexOf(*w.agent) = UINT32_MAX;
  dtFreeNavMeshQuery(query_);
}

// --- geometry

void NavMeshNavigation::GeometryAttached(NavGeometry& geometry) {
  if (auto* s = dynamic_cast<NavSurface*>(&geometry)) {
    surfaces_.push_back(s);
    surfacesDirty_ = true;
  } else if (auto* o = dynamic_cast<NavObstacle*>(&geometry)) {
    obstacles_.push_back({o, {}, -1});
  }
}

void NavMeshNavigation::GeometryDetached(NavGeometry& geometry) {
  if (auto it = std::find(surfaces_.begin(), surfaces_.end(), &geometry); it != surfaces_.end()) {
    surfaces_.erase(it);
    surfacesDirty_ = true;
    return;
  }
  auto it = std::find_if(obstacles_.begin(), obstacles_.end(),
                         [&](const ObstacleRecord& r) { return r.component == &geometry; });
  if (it == obstacles_.end()) return;
  if (it->meshId >= 0) {
    mesh_.RemoveObstacle(it->meshId);
    meshDirty_ = true;
    clearDirty_ = true;
  }
  obstacles_.erase(it);
}

void NavMeshNavigation::FullBuild() {
  builtSurfaces_.clear();
  for (NavSurface* s : surfaces_)
    if (s->IsActiveAndEnabled()) builtSurfaces_.push_back(s->WorldBox());
  surfacesDirty_ = false;
  for (ObstacleRecord& r : obstacles_) r.meshId = -1;
  mesh_.Build(builtSurfaces_);
  if (mesh_.built()) query_->init(mesh_.mesh(), settings_.maxSearchNodes);
  searchActive_ = false;
  SyncObstacles();
  float mn[2], mx[2];
  mesh_.Update(mn, mx);
  meshDirty_ = false;

  float cell = settings_.neighbourRange;
  gridInvCell_ = 1.0f / cell;
  if (mesh_.built()) {
    gridMinX_ = mesh_.minX();
    gridMinZ_ = mesh_.minZ();
    gridW_ = std::max(1, static_cast<int>(std::ceil((mesh_.maxX() - gridMinX_) * gridInvCell_)));
    gridH_ = std::max(1, static_cast<int>(std::ceil((mesh_.maxZ() - gridMinZ_) * gridInvCell_)));
  }
  const size_t cells = static_cast<size_t>(gridW_) * static_cast<size_t>(gridH_);
  cellStart_.assign(cells, 0);
  cellCount_.assign(cells, 0);
  occupied_.clear();
  clearDirty_ = true;

  // Every way was found on the old mesh.
  for (Walker& w : walkers_)
    if (w.hasTarget && (w.mode != Mode::Idle || w.clamped)) Enqueue(w);
}

void NavMeshNavigation::SyncObstacles() {
  if (!mesh_.built()) return;
  for (ObstacleRecord& r : obstacles_) {
    bool present = r.component->IsActiveAndEnabled();
    NavBox box = present ? r.component->WorldBox() : NavBox{};
    if (r.meshId >= 0 && (!present || !SameBox(box, r.box))) {
      mesh_.RemoveObstacle(r.meshId);
      r.meshId = -1;
      meshDirty_ = true;
      clearDirty_ = true;
    }
    if (present && r.meshId < 0) {
      r.box = box;
      r.meshId = mesh_.AddObstacle(box);
      meshDirty_ = true;
      clearDirty_ = true;
    }
  }
}

void NavMeshNavigation::Rescan() {
  rescanPending_ = false;
  bool groundChanged = surfacesDirty_ || !mesh_.built();
  if (!groundChanged) {
    size_t k = 0;
    for (NavSurface* s : surfaces_) {
      if (!s->IsActiveAndEnabled()) continue;
      if (k >= builtSurfaces_.size() || !SameBox(s->WorldBox(), builtSurfaces_[k])) groundChanged = true;
      ++k;
    }
    groundChanged = groundChanged || k != builtSurfaces_.size();
  }
  if (groundChanged) {
    FullBuild();
    return;
  }
  SyncObstacles();
  ApplyMeshChanges();
}

void NavMeshNavigation::ApplyMeshChanges() {
  meshDirty_ = false;
  float mn[2], mx[2];
  if (!mesh_.Update(mn, mx)) return;
  // The search under way holds polygons that may be gone: start it again.
  searchActive_ = false;
  const float r = settings_.agentRadius;
  mn[0] -= r;
  mn[1] -= r;
  mx[0] += r;
  mx[1] += r;
  for (Walker& w : walkers_) {
    if (w.queued) continue;
    if (w.mode == Mode::Idle && Inside(w.pos, mn, mx) && StandsInFootprint(w.pos)) {
      // Something was built where it stands: it steps out to the nearest open ground.
      if (!w.hasTarget) {
        w.target = w.pos;
        w.hasTarget = true;
      }
      w.legRemaining = std::numeric_limits<float>::max();
      Enqueue(w);
      continue;
    }
    if (!w.hasTarget) continue;
    bool replan = w.mode == Mode::Walking ? PathCrosses(w, mn, mx) : w.clamped || w.mode == Mode::Waiting;
    if (replan) Enqueue(w);
  }
}

bool NavMeshNavigation::StandsInFootprint(Vec3 p) const {
  for (const ObstacleRecord& r : obstacles_)
    if (r.meshId >= 0 && r.box.ContainsXZ(p)) return true;
  return false;
}

bool NavMeshNavigation::PathCrosses(const Walker& w, const float mn[2], const float mx[2]) const {
  float ax = w.pos.x, az = w.pos.z;
  for (int k = w.next; k < w.corners; ++k) {
    if (SegmentHitsRect(ax, az, w.corner[k].x, w.corner[k].z, mn, mx)) return true;
    ax = w.corner[k].x;
    az = w.corner[k].z;
  }
  return false;
}

// --- agents

void NavMeshNavigation::AddAgent(NavAgent& agent) {
  IndexOf(agent) = static_cast<uint32_t>(walkers_.size());
  Walker& w = walkers_.emplace_back();
  w.agent = &agent;
  w.object = &agent.gameObject();
  w.pos = w.object->Position();
  if (HasDestination(agent)) DestinationChanged(agent);
}

void NavMeshNavigation::RemoveAgent(NavAgent& agent) {
  uint32_t i = IndexOf(agent);
  if (i >= walkers_.size()) return;
  if (walkers_[i].queued) Dequeue(agent);
  if (i + 1 != walkers_.size()) {
    walkers_[i] = walkers_.back();
    IndexOf(*walkers_[i].agent) = i;
  }
  walkers_.pop_back();
  IndexOf(agent) = UINT32_MAX;
  SetVelocity(agent, {});
}

void NavMeshNavigation::DestinationChanged(NavAgent& agent) {
  Walker& w = walkers_[IndexOf(agent)];
  Vec3 d = agent.destination();
  // Nowhere to go is standing still.
  if (!(std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z))) d = w.pos;
  // Asking for the same place again every frame must cost nothing: a walker that stands has come as
  // near as it can, and one pushed away from where it stands walks back by itself (StepWalker).
  if (w.hasTarget && FlatDistance(d, w.target) < 0.01f) return;
  w.target = d;
  w.hasTarget = true;
  w.legRemaining = std::numeric_limits<float>::max();
  if (FlatDistance(d, w.pos) <= agent.stoppingDistance) {
    StopWalker(w, true);
    return;
  }
  Enqueue(w);
}

void NavMeshNavigation::Warped(NavAgent& agent) {
  Walker& w = walkers_[IndexOf(agent)];
  if (w.queued) Dequeue(agent);  // a way searched from the old spot would lead back there
  w.pos = w.object->Position();
  w.target = w.pos;
  w.hasTarget = true;
  w.legRemaining = std::numeric_limits<float>::max();
  StopWalker(w, true);
}

bool NavMeshNavigation::IsWalking(const NavAgent& agent) const {
  uint32_t i = agent.IsActiveAndEnabled() ? IndexOf(const_cast<NavAgent&>(agent)) : UINT32_MAX;
  if (i >= walkers_.size()) return false;
  return walkers_[i].queued || walkers_[i].mode != Mode::Idle;
}

void NavMeshNavigation::StopWalker(Walker& w, bool reached) {
  w.mode = Mode::Idle;
  w.rest = w.pos;
  w.holdsPlace = w.hasTarget;
  w.inCrowd = false;
  w.corners = w.next = 0;
  w.vx = w.vz = 0;
  w.clamped = !reached;
  SetVelocity(*w.agent, {});
}

void NavMeshNavigation::JoinCrowd(Walker& w) {
  StopWalker(w, true);
  w.holdsPlace = false;
  w.inCrowd = true;
  w.stuck = 0;
}

float NavMeshNavigation::Share(uint8_t posture, uint8_t other, bool samePlace) {
  const bool holds = posture == kFirm || (posture == kInCrowd && (other != kMoving || samePlace));
  const bool otherHolds = other == kFirm || (other == kInCrowd && (posture != kMoving || samePlace));
  return holds == otherHolds ? 0.5f : holds ? kStandingShare : 1 - kStandingShare;
}

float NavMeshNavigation::OverlapShare(const Walker& w, uint8_t posture, const Walker& o, uint8_t other) {
  const bool samePlace = w.hasTarget && o.hasTarget && FlatDistance(w.target, o.target) < kSamePlace;
  return Share(posture, other, samePlace);
}

uint8_t NavMeshNavigation::PostureOf(const Walker& w) {
  if (w.mode != Mode::Idle) return kMoving;
  return w.inCrowd ? kInCrowd : kFirm;
}

// --- path requests

void NavMeshNavigation::Enqueue(Walker& w) {
  if (w.queued) return;
  w.queued = true;
  w.queuedAt = clock_;
  ++queuedCount_;
  if (w.mode == Mode::Idle) w.mode = Mode::Waiting;
  // Served requests are dropped once they are half the queue, so that a queue that never runs dry
  // does not grow without end.
  if (queueHead_ > 0 && queueHead_ * 2 >= queue_.size()) {
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(queueHead_));
    queueHead_ = 0;
  }
  queue_.push_back(w.agent);
}

NavAgent* NavMeshNavigation::PopQueue() {
  while (queueHead_ < queue_.size()) {
    NavAgent* a = queue_[queueHead_++];
    if (a) return a;
  }
  queue_.clear();
  queueHead_ = 0;
  return nullptr;
}

void NavMeshNavigation::Dequeue(NavAgent& agent) {
  --queuedCount_;
  for (size_t q = queueHead_; q < queue_.size(); ++q)
    if (queue_[q] == &agent) queue_[q] = nullptr;
  if (searchAgent_ == &agent) {
    searchAgent_ = nullptr;
    searchActive_ = false;
  }
  walkers_[IndexOf(agent)].queued = false;
}

size_t NavMeshNavigation::PendingPaths() const { return queuedCount_; }

int NavMeshNavigation::FrameBudget(float dt) {
  const int base = settings_.pathBudgetPerFrame;
  if (queuedCount_ == 0 || !(dt > 0 && std::isfinite(dt))) return base;
  // The oldest request is the one being searched, else the queue's first.
  NavAgent* oldest = searchAgent_;
  while (!oldest && queueHead_ < queue_.size()) {
    oldest = queue_[queueHead_];
    if (!oldest) ++queueHead_;
  }
  if (!oldest) return base;
  const double waited = clock_ - walkers_[IndexOf(*oldest)].queuedAt;
  // Frames left until the oldest has waited its longest; the queue's work spread over them.
  const double framesLeft = std::max(1.0, (static_cast<double>(settings_.pathWaitSeconds) - waited) / dt);
  const double work = static_cast<double>(queuedCount_) * static_cast<double>(requestCost_) / framesLeft;
  return static_cast<int>(std::clamp(work, static_cast<double>(base), 1e9));
}

void NavMeshNavigation::FinishedRequest() {
  --queuedCount_;
  requestCost_ += (static_cast<float>(requestSpent_) - requestCost_) * 0.125f;
  requestSpent_ = 0;
}

void NavMeshNavigation::ServePaths(float dt) {
  if (!mesh_.built()) return;
  int left = FrameBudget(dt);
  while (left > 0) {
    if (!searchActive_) {
      if (!searchAgent_) searchAgent_ = PopQueue();
      if (!searchAgent_) return;
      left -= kRequestCost;
      requestSpent_ += kRequestCost;
      Walker& w = walkers_[IndexOf(*searchAgent_)];
      if (!BeginSearch(w)) {
        w.queued = false;
        FinishedRequest();
        searchAgent_ = nullptr;
        continue;
      }
      searchActive_ = true;
    }
    int done = 0;
    dtStatus st = query_->updateSlicedFindPath(left, &done);
    left -= std::max(done, 1);
    requestSpent_ += std::max(done, 1);
    if (dtStatusInProgress(st)) return;
    Walker& w = walkers_[IndexOf(*searchAgent_)];
    searchActive_ = false;
    searchAgent_ = nullptr;
    w.queued = false;
    FinishedRequest();
    if (FlatDistance(w.target, searchTarget_) > 0.01f) {
      Enqueue(w);  // the destination changed while its path was searched
      continue;
    }
    FinishSearch(w, st);
  }
}

bool NavMeshNavigation::BeginSearch(Walker& w) {
  if (FlatDistance(w.target, w.pos) <= w.agent->stoppingDistance && !StandsInFootprint(w.pos)) {
    StopWalker(w, true);
    return false;
  }
  const float start[3] = {w.pos.x, w.pos.y, w.pos.z};
  const float end[3] = {w.target.x, w.target.y, w.target.z};
  dtPolyRef startRef = 0, endRef = 0;
  for (const float* ext : {kNearExtents, kFarExtents, kHugeExtents}) {
    if (!startRef) query_->findNearestPoly(start, ext, filter_.get(), &startRef, searchStart_);
    if (!endRef) query_->findNearestPoly(end, ext, filter_.get(), &endRef, searchEnd_);
  }
  if (!startRef || !endRef ||
      dtStatusFailed(query_->initSlicedFindPath(startRef, endRef, searchStart_, searchEnd_, filter_.get(), 0))) {
    StopWalker(w, false);
    return false;
  }
  searchEndRef_ = endRef;
  searchTarget_ = w.target;
  return true;
}

void NavMeshNavigation::FinishSearch(Walker& w, uint32_t status) {
  int npolys = 0;
  dtStatus fst = dtStatusFailed(status) ? status : query_->finalizeSlicedFindPath(polys_.data(), &npolys, kMaxPolys);
  if (dtStatusFailed(fst) || npolys == 0) {
    StopWalker(w, false);
    return;
  }
  float endPoint[3] = {searchEnd_[0], searchEnd_[1], searchEnd_[2]};
  if (polys_[static_cast<size_t>(npolys - 1)] != searchEndRef_)
    query_->closestPointOnPoly(polys_[static_cast<size_t>(npolys - 1)], searchEnd_, endPoint, nullptr);
  int count = 0;
  dtStatus sst = query_->findStraightPath(searchStart_, endPoint, polys_.data(), npolys, straight_.data(), nullptr,
                                          nullptr, &count, kMaxCorners + 1, 0);
  if (dtStatusFailed(sst) || count == 0) {
    StopWalker(w, false);
    return;
  }
  bool truncated = (fst & (DT_OUT_OF_NODES | DT_BUFFER_TOO_SMALL)) || (sst & DT_BUFFER_TOO_SMALL);
  Vec3 last{straight_[static_cast<size_t>(count - 1) * 3], straight_[static_cast<size_t>(count - 1) * 3 + 1],
            straight_[static_cast<size_t>(count - 1) * 3 + 2]};
  float remaining = FlatDistance(last, w.target);
  // A leg that brings the walker no closer ends the walk, so an endless search cannot start.
  w.final = !truncated || remaining > w.legRemaining - 0.5f;
  w.legRemaining = remaining;

  // The first corner is where the search started: keep it only if the walker stands off the mesh.
  int first = FlatDistance(w.pos, Vec3{searchStart_[0], searchStart_[1], searchStart_[2]}) > kOnMesh ? 0 : 1;
  w.corners = 0;
  for (int k = first; k < count && w.corners < kMaxCorners; ++k)
    w.corner[w.corners++] = {straight_[static_cast<size_t>(k) * 3], straight_[static_cast<size_t>(k) * 3 + 1],
                             straight_[static_cast<size_t>(k) * 3 + 2]};
  // Where the mesh's cells round a corner nearer to a footprint than the clearance, the corner
  // moves out to it, so that a walker kept clear can reach it.
  for (int k = 0; k < w.corners; ++k) {
    float x = w.corner[k].x, z = w.corner[k].z;
    if (KeepClear(x, z)) {
      w.corner[k].x = x;
      w.corner[k].z = z;
    }
  }
  w.next = 0;
  w.stuck = 0;
  w.lastCornerDist = std::numeric_limits<float>::max();
  w.clamped = w.final && remaining > kOnMesh;
  w.approach = false;
  if (w.clamped) {
    for (const ObstacleRecord& r : obstacles_)
      if (r.meshId >= 0 && r.box.ContainsXZ(w.target, 0.01f)) {
        w.approach = true;
        w.touch = r.box;
        break;
      }
  }
  w.mode = Mode::Walking;
  if (w.corners == 0) ReachedLastCorner(w);
}

void NavMeshNavigation::ReachedLastCorner(Walker& w) {
  w.corners = w.next = 0;
  if (!w.final) {
    w.mode = Mode::Waiting;
    Enqueue(w);
  } else if (w.approach && w.touch.DistanceXZ(w.pos) > w.agent->radius * 0.5f) {
    w.mode = Mode::Approach;
    // The mesh's edge lies the clearance plus a few cells of rounding away from the footprint.
    w.approachLeft = settings_.agentRadius + w.agent->radius + 4 * settings_.cellSize;
  } else {
    StopWalker(w, !w.clamped);
  }
}

// --- moving

void NavMeshNavigation::BuildGrid() {
  const size_t n = walkers_.size();
  cellOf_.resize(n);
  snapX_.resize(n);
  snapZ_.resize(n);
  snapVX_.resize(n);
  snapVZ_.resize(n);
  snapR_.resize(n);
  snapPosture_.resize(n);
  snapTX_.resize(n);
  snapTZ_.resize(n);
  cellItems_.resize(n);
  for (uint32_t c : occupied_) cellCount_[c] = 0;
  occupied_.clear();
  occupied_.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    Walker& w = walkers_[i];
    if (!w.agent->IsActiveAndEnabled()) {
      cellOf_[i] = -1;
      continue;
    }
    // The game may have put the walker somewhere else: walk on from there. One that stood as near
    // its destination as it comes and was put further from it than the approach to a footprint
    // reaches walks back there; one held at a spot beside the site it stands at stays put.
    Vec3 now = w.object->Position();
    if (std::fabs(now.x - w.pos.x) + std::fabs(now.y - w.pos.y) + std::fabs(now.z - w.pos.z) > 1e-3f) {
      const float approach = settings_.agentRadius + NonNegative(w.agent->radius) + 4 * settings_.cellSize;
      const bool putAway = w.hasTarget && FlatDistance(now, w.target) > FlatDistance(w.pos, w.target) + approach;
      w.pos = now;
      if (w.mode == Mode::Idle) {
        w.rest = now;
        if (putAway) {
          w.legRemaining = std::numeric_limits<float>::max();
          Enqueue(w);
        }
      } else if (w.hasTarget) {
        Enqueue(w);
      }
    }
    snapX_[i] = w.pos.x;
    snapZ_[i] = w.pos.z;
    snapVX_[i] = w.vx;
    snapVZ_[i] = w.vz;
    snapR_[i] = NonNegative(w.agent->radius);
    snapPosture_[i] = PostureOf(w);
    snapTX_[i] = w.hasTarget ? w.target.x : std::numeric_limits<float>::max();
    snapTZ_[i] = w.hasTarget ? w.target.z : std::numeric_limits<float>::max();
    int cell = GridZ(w.pos.z) * gridW_ + GridX(w.pos.x);
    cellOf_[i] = cell;
    if (cellCount_[static_cast<size_t>(cell)]++ == 0) occupied_.push_back(static_cast<uint32_t>(cell));
  }
  uint32_t at = 0;
  for (uint32_t c : occupied_) {
    cellStart_[c] = at;
    at += cellCount_[c];
  }
  // Fill in walker order, so that every cell lists its walkers in a fixed order.
  for (size_t i = 0; i < n; ++i)
    if (cellOf_[i] >= 0) cellItems_[cellStart_[static_cast<size_t>(cellOf_[i])]++] = static_cast<uint32_t>(i);
  // Filling moved each start to its cell's end; move back.
  for (uint32_t c : occupied_) cellStart_[c] -= cellCount_[c];
}

void NavMeshNavigation::Step(float dt) {
  if (rescanPending_) Rescan();
  if (surfacesDirty_ && !mesh_.built() && !surfaces_.empty()) FullBuild();
  if (meshDirty_) ApplyMeshChanges();
  if (clearDirty_) BuildClearance();
  ServePaths(dt);
  if (!(dt > 0 && std::isfinite(dt)) || walkers_.empty()) return;
  clock_ += dt;
  BuildGrid();
  for (uint32_t i = 0; i < walkers_.size(); ++i)
    if (cellOf_[i] >= 0) StepWalker(i, dt);
  Settle(dt);
}

// --- keeping apart and clear

void NavMeshNavigation::BuildClearance() {
  clearDirty_ = false;
  clearBoxes_.clear();
  const float r = settings_.agentRadius;
  clearInvCell_ = 1.0f / kClearCell;
  clearW_ = mesh_.built() ? std::max(1, static_cast<int>(std::ceil((mesh_.maxX() - gridMinX_) * clearInvCell_))) : 0;
  clearH_ = mesh_.built() ? std::max(1, static_cast<int>(std::ceil((mesh_.maxZ() - gridMinZ_) * clearInvCell_))) : 0;
  const size_t cells = static_cast<size_t>(clearW_) * static_cast<size_t>(clearH_);
  clearStart_.assign(cells + 1, 0);
  clearItems_.clear();
  if (cells == 0) return;
  for (const ObstacleRecord& o : obstacles_)
    if (o.meshId >= 0)
      clearBoxes_.push_back({o.box.center.x, o.box.center.z, std::cos(o.box.yawRadians), std::sin(o.box.yawRadians),
                             o.box.halfExtents.x, o.box.halfExtents.z});
  // Each box listed in every cell its grown bounds touch: counted, then filled.
  auto cellsOf = [&](const ClearBox& b, auto&& each) {
    const float ex = std::fabs(b.c) * b.hx + std::fabs(b.s) * b.hz + r, ez = std::fabs(b.s) * b.hx + std::fabs(b.c) * b.hz + r;
    const int x0 = std::clamp(static_cast<int>(std::floor((b.cx - ex - gridMinX_) * clearInvCell_)), 0, clearW_ - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor((b.cx + ex - gridMinX_) * clearInvCell_)), 0, clearW_ - 1);
    const int z0 = std::clamp(static_cast<int>(std::floor((b.cz - ez - gridMinZ_) * clearInvCell_)), 0, clearH_ - 1);
    const int z1 = std::clamp(static_cast<int>(std::floor((b.cz + ez - gridMinZ_) * clearInvCell_)), 0, clearH_ - 1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) each(static_cast<size_t>(z) * static_cast<size_t>(clearW_) + static_cast<size_t>(x));
  };
  for (const ClearBox& b : clearBoxes_) cellsOf(b, [&](size_t c) { ++clearStart_[c + 1]; });
  for (size_t c = 1; c <= cells; ++c) clearStart_[c] += clearStart_[c - 1];
  clearItems_.resize(clearStart_[cells]);
  std::vector<uint32_t> fill(clearStart_.begin(), clearStart_.end() - 1);
  for (uint32_t k = 0; k < clearBoxes_.size(); ++k) cellsOf(clearBoxes_[k], [&](size_t c) { clearItems_[fill[c]++] = k; });
}

void NavMeshNavigation::StayOnMesh(float px, float pz, float& nx, float& nz) const {
  if (!mesh_.Walkable(px, pz) || mesh_.Walkable(nx, nz)) return;
  if (mesh_.Walkable(nx, pz)) {
    nz = pz;
  } else if (mesh_.Walkable(px, nz)) {
    nx = px;
  } else {
    nx = px;
    nz = pz;
  }
}

int NavMeshNavigation::ClearCell(float x, float z) const {
  const int cx = static_cast<int>(std::floor((x - gridMinX_) * clearInvCell_));
  const int cz = static_cast<int>(std::floor((z - gridMinZ_) * clearInvCell_));
  if (cx < 0 || cz < 0 || cx >= clearW_ || cz >= clearH_) return -1;
  return cz * clearW_ + cx;
}

bool NavMeshNavigation::Clear(float x, float z) const {
  const int cell = ClearCell(x, z);
  if (cell < 0) return true;
  const float r = settings_.agentRadius - kClearSlack;
  for (uint32_t k = clearStart_[static_cast<size_t>(cell)]; k < clearStart_[static_cast<size_t>(cell) + 1]; ++k) {
    const ClearBox& b = clearBoxes_[clearItems_[k]];
    const float dx = x - b.cx, dz = z - b.cz;
    const float qx = std::fabs(b.c * dx - b.s * dz) - b.hx, qz = std::fabs(b.s * dx + b.c * dz) - b.hz;
    if (qx >= r || qz >= r) continue;
    if (qx > 0 && qz > 0 && qx * qx + qz * qz >= r * r) continue;
    return false;
  }
  return true;
}

bool NavMeshNavigation::KeepClear(float& x, float& z) const {
  const float r = settings_.agentRadius, inner = r - kClearSlack;
  // A push out of one footprint's margin may lead into a neighbour's: a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    const int cell = ClearCell(x, z);
    if (cell < 0) return true;
    bool moved = false;
    for (uint32_t k = clearStart_[static_cast<size_t>(cell)]; k < clearStart_[static_cast<size_t>(cell) + 1]; ++k) {
      const ClearBox& b = clearBoxes_[clearItems_[k]];
      const float dx = x - b.cx, dz = z - b.cz;
      float lx = b.c * dx - b.s * dz, lz = b.s * dx + b.c * dz;
      const float qx = std::fabs(lx) - b.hx, qz = std::fabs(lz) - b.hz;
      if (qx >= inner || qz >= inner) continue;
      if (qx > 0 && qz > 0) {
        // Off a corner: out along the line from the corner.
        const float d = std::sqrt(qx * qx + qz * qz);
        if (d >= inner) continue;
        lx = std::copysign(b.hx + qx * r / d, lx);
        lz = std::copysign(b.hz + qz * r / d, lz);
      } else if (qx > qz) {
        lx = std::copysign(b.hx + r, lx);
      } else {
        lz = std::copysign(b.hz + r, lz);
      }
      x = b.cx + b.c * lx + b.s * lz;
      z = b.cz - b.s * lx + b.c * lz;
      moved = true;
    }
    if (!moved) return true;
  }
  return Clear(x, z);
}

void NavMeshNavigation::Settle(float dt) {
  const size_t n = walkers_.size();
  wroteX_.resize(n);
  wroteZ_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    wroteX_[i] = walkers_[i].pos.x;
    wroteZ_[i] = walkers_[i].pos.z;
  }
  ShareOutOverlaps();
  HoldClearance(dt);
}

void NavMeshNavigation::ShareOutOverlaps() {
  const size_t n = walkers_.size();
  // Overlaps left after every walker's step are shared out again on where the walkers now stand,
  // as the step shares them: pair by pair in walker order, each pair moved apart at once, so that
  // a dense crowd comes apart in a few rounds.
  // The first round looks at every walker, later ones only at those a round moved.
  settleNow_.clear();
  for (uint32_t i = 0; i < n; ++i)
    if (cellOf_[i] >= 0) settleNow_.push_back(i);
  settleMark_.assign(n, 0);
  settleQueued_.assign(n, 0);
  for (uint8_t round = 1; round <= kSettleRounds && !settleNow_.empty(); ++round) {
    for (uint32_t i : settleNow_) settleMark_[i] = round;
    settleNext_.clear();
    for (uint32_t i : settleNow_) {
      Walker& w = walkers_[i];
      const float radius = snapR_[i];
      const uint8_t posture = PostureOf(w);
      VisitNearby(cellOf_[i] % gridW_, cellOf_[i] / gridW_, [&](uint32_t j) {
        // Each pair once a round: by the first of the two that this round looks at.
        if (j == i || (j < i && settleMark_[j] == round)) return false;
        Walker& o = walkers_[j];
        const float ox = o.pos.x - w.pos.x, oz = o.pos.z - w.pos.z, reach = radius + snapR_[j];
        const float d2 = ox * ox + oz * oz;
        if (d2 >= reach * reach) return false;
        const float d = std::sqrt(d2);
        const float nx = d > 1e-4f ? ox / d : 1.0f, nz = d > 1e-4f ? oz / d : 0.0f;
        const float share = OverlapShare(w, posture, o, PostureOf(o)), depth = reach - d;
        w.pos.x -= nx * depth * share;
        w.pos.z -= nz * depth * share;
        o.pos.x += nx * depth * (1 - share);
        o.pos.z += nz * depth * (1 - share);
        for (uint32_t m : {i, j})
          if (settleQueued_[m] != round) {
            settleQueued_[m] = round;
            settleNext_.push_back(m);
          }
        return true;
      });
    }
    std::sort(settleNext_.begin(), settleNext_.end());
    settleNow_.swap(settleNext_);
  }
}

void NavMeshNavigation::HoldClearance(float dt) {
  const size_t n = walkers_.size();
  // A walker that stood clear of the footprints at the frame's start stays clear; one that was not
  // (stepping up to a door, or out of a building placed over it) walks out freely.
  for (size_t i = 0; i < n; ++i) {
    if (cellOf_[i] < 0) continue;
    Walker& w = walkers_[i];
    float x = w.pos.x, z = w.pos.z;
    if (w.mode != Mode::Approach && (x != wroteX_[i] || z != wroteZ_[i])) StayOnMesh(wroteX_[i], wroteZ_[i], x, z);
    if (w.mode != Mode::Approach && !clearBoxes_.empty()) {
      if (Clear(snapX_[i], snapZ_[i])) {
        if (!KeepClear(x, z)) {
          x = snapX_[i];
          z = snapZ_[i];
        }
      } else if (w.mode == Mode::Walking) {
        // On its way from a spot too near a footprint: out by a little every frame.
        float cx = x, cz = z;
        if (KeepClear(cx, cz) && (cx - x) * (cx - x) + (cz - z) * (cz - z) <= kClearStep * kClearStep) {
          x = cx;
          z = cz;
        }
      }
    }
    if (x == wroteX_[i] && z == wroteZ_[i]) continue;
    w.pos.x = x;
    w.pos.z = z;
    w.object->SetPosition(w.pos);
    if (w.mode != Mode::Idle) SetVelocity(*w.agent, {(x - snapX_[i]) / dt, 0, (z - snapZ_[i]) / dt});
  }
}

int NavMeshNavigation::GridX(float x) const {
  return std::clamp(static_cast<int>(std::floor((x - gridMinX_) * gridInvCell_)), 0, gridW_ - 1);
}

int NavMeshNavigation::GridZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - gridMinZ_) * gridInvCell_)), 0, gridH_ - 1);
}

// The walkers listed in the cell (cx, cz) and the eight around it, in a fixed order, until
// kMaxNeighbours of them have counted (`visit` returns whether the one it was given counts).
template <class Visit>
void NavMeshNavigation::VisitNearby(int cx, int cz, Visit&& visit) const {
  int seen = 0;
  for (int z = std::max(0, cz - 1); z <= std::min(gridH_ - 1, cz + 1) && seen < kMaxNeighbours; ++z)
    for (int x = std::max(0, cx - 1); x <= std::min(gridW_ - 1, cx + 1) && seen < kMaxNeighbours; ++x) {
      const size_t cell = static_cast<size_t>(z) * static_cast<size_t>(gridW_) + static_cast<size_t>(x);
      const uint32_t end = cellStart_[cell] + cellCount_[cell];
      for (uint32_t k = cellStart_[cell]; k < end && seen < kMaxNeighbours; ++k)
        if (visit(cellItems_[k])) ++seen;
    }
}

// --- one walker's step

NavMeshNavigation::Heading NavMeshNavigation::HeadFor(Walker& w, float speed, float dt) {
  const float px = w.pos.x, pz = w.pos.z;
  Heading h;
  if (w.mode == Mode::Walking) {
    // Corners passed close enough count as reached; the last one is walked onto.
    for (;;) {
      const Vec3& c = w.corner[w.next];
      h.dx = c.x - px;
      h.dz = c.z - pz;
      h.dist = std::sqrt(h.dx * h.dx + h.dz * h.dz);
      if (w.next + 1 < w.corners && h.dist <= kCornerSlack) {
        ++w.next;
        w.lastCornerDist = std::numeric_limits<float>::max();
        continue;
      }
      break;
    }
    if (w.next + 1 == w.corners && !w.final && !w.queued) Enqueue(w);  // ask for the next leg early
    h.arriving = w.next + 1 == w.corners && h.dist <= speed * dt;
    h.moving = true;
  } else if (w.mode == Mode::Approach) {
    h.dx = w.target.x - px;
    h.dz = w.target.z - pz;
    h.dist = std::sqrt(h.dx * h.dx + h.dz * h.dz);
    h.moving = h.dist > 1e-4f;
  }
  if (h.moving && h.dist > 1e-6f) {
    float s = std::min(speed, h.dist / dt) / h.dist;
    h.desX = h.dx * s;
    h.desZ = h.dz * s;
  }
  return h;
}

NavMeshNavigation::Stretch NavMeshNavigation::StretchOf(const Walker& w, float radius) {
  Stretch s;
  s.posture = PostureOf(w);
  s.last = w.mode == Mode::Walking && w.final && w.next + 1 == w.corners;
  s.waitsInCrowd = s.posture == kInCrowd && !w.queued;
  const float ex = w.target.x - w.pos.x, ez = w.target.z - w.pos.z;
  s.toEnd2 = ex * ex + ez * ez;
  s.nearEnd = s.last && s.toEnd2 <= (kCrowdWidths * 2 * radius) * (kCrowdWidths * 2 * radius);
  return s;
}

NavMeshNavigation::Company NavMeshNavigation::MeetNeighbours(uint32_t i, const Walker& w, const Heading& h,
                                                             const Stretch& s, float speed, float radius) const {
  const float px = w.pos.x, pz = w.pos.z;
  const float range = settings_.neighbourRange;
  Company c;
  VisitNearby(GridX(px), GridZ(pz), [&](uint32_t j) {
    if (j == i) return false;
    const float ox = snapX_[j] - px, oz = snapZ_[j] - pz;
    const float d2 = ox * ox + oz * oz;
    if (d2 >= range * range) return false;
    const float d = std::sqrt(d2);
    const float reach = radius + snapR_[j];
    const uint8_t other = snapPosture_[j];
    const float gx = w.target.x - snapTX_[j], gz = w.target.z - snapTZ_[j];
    const bool samePlace = w.hasTarget && gx * gx + gz * gz < kSamePlace * kSamePlace;
    if (d < reach + kAvoidMargin && (s.last || s.waitsInCrowd)) JudgePlace(w, s, j, other, samePlace, reach, c);
    if (d < reach) {
      // Of an overlap, a walker that holds its ground gives way least: one standing for good
      // always, one in a crowd to its crowd and to those coming to join it. To walkers passing
      // on to other places a crowd gives way as walkers on their way do to each other.
      const float nx = d > 1e-4f ? ox / d : (i < j ? 1.0f : -1.0f), nz = d > 1e-4f ? oz / d : 0.0f;
      const float share = Share(s.posture, other, samePlace);
      c.pushX -= nx * (reach - d) * share;
      c.pushZ -= nz * (reach - d) * share;
    }
    if (!h.moving) return true;
    // Walkers on their way keep a little room from those beside them.
    if (d < reach + kSeparation && d > 1e-4f && other == kMoving) {
      const float t = (reach + kSeparation - d) / kSeparation;
      c.avoidX -= ox / d * t * speed * kSeparationWeight;
      c.avoidZ -= oz / d * t * speed * kSeparationWeight;
    }
    AvoidMeeting(h, j, ox, oz, reach, speed, c);
    return true;
  });
  return c;
}

void NavMeshNavigation::JudgePlace(const Walker& w, const Stretch& s, uint32_t j, uint8_t other, bool samePlace,
                                   float reach, Company& c) const {
  // The place this walker goes to is taken: one at arm's length stands there for good (it went to
  // the same place, or stands on the spot), or stands in the crowd for that place. Walkers standing
  // for other places do not take it, however near they stand.
  const float ex = w.target.x - snapX_[j], ez = w.target.z - snapZ_[j];
  const bool nearer = ex * ex + ez * ez < s.toEnd2;
  // A crowd member keeps its place while one of the crowd stands nearer to it, so that the
  // crowd walks on once the place is free.
  c.taken = c.taken || (other == kFirm && (samePlace || ex * ex + ez * ez < reach * reach)) ||
            (other == kInCrowd && samePlace && (s.last || nearer));
  c.sameAhead = c.sameAhead || (other == kMoving && samePlace && nearer);
}

void NavMeshNavigation::AvoidMeeting(const Heading& h, uint32_t j, float ox, float oz, float reach, float speed,
                                     Company& c) const {
  // The other's motion as this walker sees it, and when they would be closest.
  const float ux = snapVX_[j] - h.desX, uz = snapVZ_[j] - h.desZ;
  const float uu = ux * ux + uz * uz;
  if (uu < 1e-6f) return;
  const float t = -(ox * ux + oz * uz) / uu;
  if (t <= 0 || t > kAvoidHorizon) return;
  const float qx = ox + ux * t, qz = oz + uz * t;
  const float q = std::sqrt(qx * qx + qz * qz);
  const float clear = reach + kAvoidMargin;
  if (q >= clear) return;
  float ax, az;
  if (q > 1e-3f) {
    ax = -qx / q;
    az = -qz / q;
  } else {
    // On one line (head on, or one catching up with the other): step to the right of the
    // way the other comes at this walker. Seen from the other walker that way is reversed,
    // so the two always step to opposite sides.
    const float f = std::sqrt(uu);
    ax = uz / f;
    az = -ux / f;
  }
  const float weight = (1.0f - t / kAvoidHorizon) * (clear - q) / clear * speed * 1.5f;
  c.avoidX += ax * weight;
  c.avoidZ += az * weight;
}

void NavMeshNavigation::Steer(Walker& w, const Heading& h, const Company& c, float speed, float dt) {
  if (!h.moving) {
    w.vx = w.vz = 0;
    return;
  }
  float steerX = h.desX + c.avoidX, steerZ = h.desZ + c.avoidZ;
  const float steer = std::sqrt(steerX * steerX + steerZ * steerZ);
  if (steer > speed) {
    steerX *= speed / steer;
    steerZ *= speed / steer;
  }
  const float blend = std::min(1.0f, dt * kResponse);
  w.vx += (steerX - w.vx) * blend;
  w.vz += (steerZ - w.vz) * blend;
}

float NavMeshNavigation::Move(Walker& w, const Heading& h, const Company& c, float step, float dt) {
  const float px = w.pos.x, pz = w.pos.z;
  float nx = px + w.vx * dt + c.pushX, nz = pz + w.vz * dt + c.pushZ;
  if (h.arriving && c.avoidX == 0 && c.avoidZ == 0) {
    nx = w.corner[w.next].x + c.pushX;
    nz = w.corner[w.next].z + c.pushZ;
  }
  // Being pushed never takes a walker off the mesh; one already off it (stepping up to a door)
  // may move freely.
  if (w.mode != Mode::Approach) StayOnMesh(px, pz, nx, nz);

  float ny = w.pos.y;
  if (w.mode == Mode::Walking) {
    const Vec3& corner = w.corner[w.next];
    ny += h.dist > 1e-4f ? (corner.y - ny) * std::min(1.0f, step / h.dist) : corner.y - ny;
  }
  const float mx = nx - px, mz = nz - pz;
  w.pos = {nx, ny, nz};
  w.object->SetPosition(w.pos);
  const float moved2 = mx * mx + mz * mz;
  if (moved2 > 1e-8f) w.object->SetRotation(Quat::Yaw(std::atan2(mx, mz) * Quat::kRadToDeg));
  SetVelocity(*w.agent, {mx / dt, 0, mz / dt});
  return moved2;
}

void NavMeshNavigation::AfterWalking(Walker& w, const Stretch& s, const Company& c, float step, float dt) {
  const Vec3& corner = w.corner[w.next];
  const float left = FlatDistance(corner, w.pos);
  // The walk ends on its last corner, or within the walker's stopping distance of a destination
  // it can reach: that is where the walker reports it has arrived.
  const bool atEnd = w.next + 1 == w.corners &&
                     (left <= std::max(step * 0.5f, 0.02f) ||
                      (w.final && !w.clamped && FlatDistance(w.pos, w.target) <= w.agent->stoppingDistance));
  if (atEnd) {
    ReachedLastCorner(w);
    if (w.mode == Mode::Idle) SetVelocity(*w.agent, {});
    return;
  }
  // On the last stretch, the place taken, or near the end a walker going there too that it makes
  // no headway past, mean it has come as close as it will: it joins the crowd for that place.
  if (s.last && c.taken) {
    JoinCrowd(w);
    return;
  }
  // A walker that makes no headway (a crowd in the way, a corner it cannot round) looks again.
  if (left > w.lastCornerDist - step * 0.25f) {
    w.stuck += dt;
    if (w.stuck > kStuckSeconds && !w.queued) {
      w.stuck = 0;
      if (s.nearEnd && c.sameAhead) {
        JoinCrowd(w);
      } else {
        Enqueue(w);
      }
    }
  } else {
    w.stuck = std::max(0.0f, w.stuck - dt);
  }
  w.lastCornerDist = std::min(left, w.lastCornerDist);
}

void NavMeshNavigation::AfterApproach(Walker& w, float moved, float radius) {
  w.approachLeft -= moved;
  const bool touching = w.touch.DistanceXZ(w.pos) <= radius * 0.5f;
  if (touching || w.approachLeft <= 0 || FlatDistance(w.pos, w.target) <= w.agent->stoppingDistance)
    StopWalker(w, true);
}

void NavMeshNavigation::WhileStanding(Walker& w, const Stretch& s, const Company& c, float radius, float dt) {
  if (w.mode == Mode::Idle && w.holdsPlace && !w.queued && FlatDistance(w.pos, w.rest) > radius) {
    // Pushed aside by passing walkers: back to where it was going.
    w.legRemaining = std::numeric_limits<float>::max();
    Enqueue(w);
  } else if (s.waitsInCrowd) {
    // A crowd member whose place is no longer taken (the one there left, or passers pushed it
    // away from the crowd) walks on to it after a while.
    w.stuck = c.taken ? 0 : w.stuck + dt;
    if (w.stuck > kStuckSeconds) {
      w.stuck = 0;
      w.legRemaining = std::numeric_limits<float>::max();
      Enqueue(w);
    }
  }
}

void NavMeshNavigation::StepWalker(uint32_t i, float dt) {
  Walker& w = walkers_[i];
  const float speed = NonNegative(w.agent->speed), radius = NonNegative(w.agent->radius);
  const float step = speed * dt;
  const Heading heading = HeadFor(w, speed, dt);
  const Stretch stretch = StretchOf(w, radius);
  const Company company = MeetNeighbours(i, w, heading, stretch, speed, radius);
  Steer(w, heading, company, speed, dt);
  const float moved2 = Move(w, heading, company, step, dt);
  if (w.mode == Mode::Walking) {
    AfterWalking(w, stretch, company, step, dt);
  } else if (w.mode == Mode::Approach) {
    AfterApproach(w, std::sqrt(moved2), radius);
  } else {
    WhileStanding(w, stretch, company, radius, dt);
  }
}

}  // namespace vantor
