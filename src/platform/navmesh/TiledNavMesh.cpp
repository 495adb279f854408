/*
 * Builds a tiled Detour navigation mesh over the flat tops of boxes, cuts obstacles out of it and
 * keeps a grid of walkable cells in step with it. Build turns the surfaces into Recast layers held
 * by a tile cache, makes mesh tiles from them and draws those into the grid. AddObstacle and
 * RemoveObstacle only queue pieces; Update passes the queue to the cache, has the touched tiles
 * rebuilt and redraws them in the grid. Build must succeed before obstacles are accepted, and each
 * Build drops all earlier obstacles and their ids.
 */
#include "platform/navmesh/TiledNavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantor {

namespace {

// Also sizes the array RasterizeTile reads tiles into, and BuildTileLayers drops layers beyond it,
// so the three stay in agreement through this one number.
constexpr int kMaxLayersPerTile = 4;
// Tiles (layers included) one mesh holds: a polygon reference has 22 bits for tile and polygon
// (the other 10 of its 32 are the salt that tells a rebuilt tile's polygons from the old ones).
constexpr int kTileAndPolyBits = 22;
// The largest mesh spends 14 bits on tiles and keeps 8 for polygons, 256 per tile. With four
// layers reserved for each ground tile, that allows 16384 / 4 = 4096 ground tiles.
constexpr int kMaxMeshTiles = 1 << 14;
static_assert(sizeof(dtPolyRef) * 8 == 32 && kMaxMeshTiles <= (1 << kTileAndPolyBits));
constexpr float kHalfPi = 1.57079632679f;
// Requests per tile-cache round: each piece touches at most four tiles, and a round rebuilds at most
// 64 tiles, so 16 pieces never overflow it.
constexpr int kPiecesPerRound = 16;

// Tile layers are small and live in memory; compressing them would only cost time.
struct StoreAsIs : dtTileCacheCompressor {
  // Stored data is exactly as long as its input, so the cache needs no room for growth.
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressed, int* compressedSize) override {
    if (bufferSize > maxCompressed) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Scratch memory for one tile rebuild, reused from rebuild to rebuild so a rescan does not go to the
// heap; anything beyond the arena falls back to the heap until the next reset.
struct ArenaAlloc : dtTileCacheAlloc {
  explicit ArenaAlloc(size_t bytes) : arena(bytes) {}
  ~ArenaAlloc() override { reset(); }
  // Takes back everything handed out since the last reset at once, so no pointer from alloc may be
  // used after it. The arena keeps its size; only heap blocks are released.
  void reset() override {
    top = 0;
    for (void* p : overflow) std::free(p);
    overflow.clear();
  }
  void* alloc(const size_t size) override {
    // Rounds up to a multiple of 16 so the next block starts on a 16-byte step: a request for 20
    // bytes takes 32.
    size_t aligned = (size + 15) & ~size_t{15};
    if (top + aligned <= arena.size()) {
      void* p = arena.data() + top;
      top += aligned;
      return p;
    }
    // Recorded so that reset can release it, since free below does nothing.
    void* p = std::malloc(size);
    if (p) overflow.push_back(p);
    return p;
  }
  void free(void*) override {}
  std::vector<unsigned char> arena;
  size_t top = 0;
  std::vector<void*> overflow;
};

// Gives each polygon the same area and a nonzero flag. Detour's standard query filter passes a
// polygon only if its flags share a bit with the filter's, so flags of 0 would shut it out of path
// searches.
struct WalkableFlags : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) {
      polyAreas[i] = 0;
      polyFlags[i] = 1;
    }
  }
};

// Smallest power of two not below v: 0 and 1 give 1, 36 gives 64. The loop ends only for v up to
// 2^31; the caller here passes at most 16384.
unsigned NextPow2(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds up when v is not a power of two; for an exact power it is the exponent, so 64 gives 6.
int Log2(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

// Whether the box's top covers the rectangle [bmin, bmax] (x, z) with a cell to spare.
bool Covers(const NavBox& b, const float bmin[3], const float bmax[3], float cell) {
  // Four corners are enough: a box is convex, so a rectangle whose corners all lie inside it lies
  // inside altogether.
  const float xs[2] = {bmin[0], bmax[0]}, zs[2] = {bmin[2], bmax[2]};
  for (float x : xs)
    for (float z : zs)
      if (!b.ContainsXZ({x, 0, z}, -cell)) return false;
  return true;
}

// The box's four ground corners.
void Corners(const NavBox& b, float hx, float hz, float out[4][2]) {
  float c = std::cos(b.yawRadians), s = std::sin(b.yawRadians);
  // The corners run round the box in order, and BuildTileLayers relies on that when it splits the
  // top along the diagonal from corner 0 to corner 2.
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    float lx = sx[i] * hx, lz = sz[i] * hz;
    out[i][0] = b.center.x + c * lx + s * lz;
    out[i][1] = b.center.z - s * lx + c * lz;
  }
}

}  // namespace

// Holds the helpers the tile cache is given pointers to in Build, so it must outlive cache_. The 4
// MiB arena serves as the cache's rebuild scratch, and the Recast context has logging and timers
// switched off.
struct TiledNavMesh::Backend {
  StoreAsIs compressor;
  ArenaAlloc alloc{4u << 20};
  WalkableFlags process;
  rcContext context{false};
};

TiledNavMesh::TiledNavMesh(const NavMeshSettings& settings)
    : settings_(settings), backend_(std::make_unique<Backend>()) {}

// The cache and mesh are raw pointers that only Clear frees, and doing it here releases them while
// backend_ still exists.
TiledNavMesh::~TiledNavMesh() { Clear(); }

// Leaves error_ and flatTiles_ alone; Build resets those itself. After it both pointers are null,
// which is what makes AddObstacle return -1 and Update return false.
void TiledNavMesh::Clear() {
  if (cache_) dtFreeTileCache(cache_);
  if (mesh_) dtFreeNavMesh(mesh_);
  cache_ = nullptr;
  mesh_ = nullptr;
  obstacles_.clear();
  freeIds_.clear();
  pending_.clear();
  raster_.clear();
  rasterW_ = rasterH_ = 0;
  end_[0] = end_[1] = 0;
  tileDirty_.clear();
  dirtyTiles_.clear();
  livePieces_ = 0;
}

// Returns false so that a failing step can record its reason and leave in one statement. Callers
// run Clear first, which does not touch the message.
bool TiledNavMesh::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

bool TiledNavMesh::Build(const std::vector<NavBox>& surfaces) {
  Clear();
  error_.clear();
  // A saved layer counts its height steps from origin_, which can differ from build to build, so
  // layers are shared only within one build.
  flatTiles_.clear();
  if (surfaces.empty()) return Fail("there is no walkable ground");
  const float cs = settings_.cellSize;
  float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f, lowTop = 1e30f, highTop = -1e30f;
  for (const NavBox& b : surfaces) {
    float corner[4][2];
    Corners(b, b.halfExtents.x, b.halfExtents.z, corner);
    for (auto& p : corner) {
      minX = std::min(minX, p[0]);
      maxX = std::max(maxX, p[0]);
      minZ = std::min(minZ, p[1]);
      maxZ = std::max(maxZ, p[1]);
    }
    float top = b.center.y + b.halfExtents.y;
    lowTop = std::min(lowTop, top);
    highTop = std::max(highTop, top);
  }
  // Both sides must span a cell: at a cellSize of 0.25 a strip 0.2 m wide is refused.
  if (!(maxX - minX >= cs && maxZ - minZ >= cs)) return Fail("the walkable ground is smaller than one mesh cell");

  groundY_ = lowTop;
  origin_[0] = minX;
  // A metre is left below the lowest top, and headroom plus a metre above the highest, so all the
  // surfaces fall within the heightfield's vertical bounds.
  origin_[1] = lowTop - 1.0f;
  origin_[2] = minZ;
  top_ = highTop + settings_.agentHeight + 1.0f;
  tileWidth_ = static_cast<float>(settings_.tileCells) * cs;
  invCell_ = 1.0f / cs;
  // Whole tiles only, so the grid may reach past the ground: 40 m of ground with 16 m tiles gives
  // 2.5, rounded up to 3 tiles, and end_ lies at 48 m. The cells beyond the ground stay
  // unwalkable.
  tilesX_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / tileWidth_)));
  tilesZ_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / tileWidth_)));
  // Multiplied as long long so a huge ground cannot overflow int before the comparison. 64 x 64
  // tiles times 4 is 16384 and just fits; 65 x 64 gives 16640 and is refused.
  if (static_cast<long long>(tilesX_) * tilesZ_ * kMaxLayersPerTile > kMaxMeshTiles) {
    int sideX = tilesX_, sideZ = tilesZ_;
    Clear();
    return Fail("the ground needs " + std::to_string(sideX) + " x " + std::to_string(sideZ) + " tiles, more than the mesh holds (" +
                std::to_string(kMaxMeshTiles / kMaxLayersPerTile) + "): raise tileCells or cellSize");
  }
  rasterW_ = tilesX_ * settings_.tileCells;
  rasterH_ = tilesZ_ * settings_.tileCells;
  end_[0] = origin_[0] + static_cast<float>(rasterW_) * cs;
  end_[1] = origin_[2] + static_cast<float>(rasterH_) * cs;

  const int maxTiles = tilesX_ * tilesZ_ * kMaxLayersPerTile;
  dtTileCacheParams tcp{};
  dtVcopy(tcp.orig, origin_);
  tcp.cs = cs;
  tcp.ch = settings_.cellHeight;
  tcp.width = settings_.tileCells;
  tcp.height = settings_.tileCells;
  tcp.walkableHeight = settings_.agentHeight;
  tcp.walkableRadius = settings_.agentRadius;
  tcp.walkableClimb = settings_.maxClimb;
  // How far, in cells, a simplified outline may stray from the cell edges it follows.
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = maxTiles;
  tcp.maxObstacles = settings_.maxObstacles;
  cache_ = dtAllocTileCache();
  if (!cache_ || dtStatusFailed(cache_->init(&tcp, &backend_->alloc, &backend_->compressor, &backend_->process))) {
    Clear();
    return Fail("the tile cache could not be set up");
  }

  dtNavMeshParams nmp{};
  dtVcopy(nmp.orig, origin_);
  nmp.tileWidth = tileWidth_;
  nmp.tileHeight = tileWidth_;
  // Tile and polygon bits always add up to 22. A ground of 3 x 3 tiles reserves 36 mesh tiles,
  // rounded up to 64, which takes 6 bits and leaves 16 for polygons. Fewer than 10 salt bits would
  // make Detour's init fail.
  int tileBits = Log2(NextPow2(static_cast<unsigned>(maxTiles)));
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << (kTileAndPolyBits - tileBits);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(&nmp))) {
    Clear();
    return Fail("the navigation mesh could not be set up");
  }

  for (int ty = 0; ty < tilesZ_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx)
      if (!BuildTileLayers(tx, ty, surfaces)) {
        Clear();
        return Fail("Recast could not build the tile at " + std::to_string(tx) + ", " + std::to_string(ty));
      }
  // Runs once the cache holds the layers of the whole ground. A tile with no surface under it has
  // no layers and so gets no mesh.
  for (int ty = 0; ty < tilesZ_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) cache_->buildNavMeshTilesAt(tx, ty, mesh_);

  // The grid must have its full size before RasterizeTile writes into it.
  raster_.assign(static_cast<size_t>(rasterW_) * static_cast<size_t>(rasterH_), 0);
  tileDirty_.assign(static_cast<size_t>(tilesX_ * tilesZ_), 0);
  for (int ty = 0; ty < tilesZ_; ++ty)
    for (int tx = 0; tx < tilesX_; ++tx) RasterizeTile(tx, ty);
  return true;
}

bool TiledNavMesh::BuildTileLayers(int tx, int ty, const std::vector<NavBox>& surfaces) {
  const float cs = settings_.cellSize, ch = settings_.cellHeight;
  // Each rounding goes to the strict side. With the defaults, headroom is 10 steps, climb is 0.5 /
  // 0.2 = 2.5 cut to 2 steps, and the radius is 0.4 / 0.25 = 1.6 raised to 2 cells.
  const int walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / ch));
  const int walkableClimb = static_cast<int>(std::floor(settings_.maxClimb / ch));
  const int walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs));
  // The tile is built with a margin of its surroundings, 5 cells a side with the defaults, so 74
  // cells across for a 64-cell tile. Without it the ledge filter and erosion would treat the
  // tile's own edge as the end of the ground and leave a gap between tiles. The layers step trims
  // it off again.
  const int border = walkableRadius + 3;
  const int size = settings_.tileCells + 2 * border;
  const float pad = static_cast<float>(border) * cs;
  float bmin[3] = {origin_[0] + static_cast<float>(tx) * tileWidth_ - pad, origin_[1],
                   origin_[2] + static_cast<float>(ty) * tileWidth_ - pad};
  float bmax[3] = {origin_[0] + static_cast<float>(tx + 1) * tileWidth_ + pad, top_,
                   origin_[2] + static_cast<float>(ty + 1) * tileWidth_ + pad};

  std::vector<float> verts;
  std::vector<int> tris;
  const NavBox* only = nullptr;  // the one surface under the tile, if only one
  int under = 0;
  for (const NavBox& b : surfaces) {
    float corner[4][2];
    Corners(b, b.halfExtents.x, b.halfExtents.z, corner);
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    for (auto& p : corner) {
      lo[0] = std::min(lo[0], p[0]);
      hi[0] = std::max(hi[0], p[0]);
      lo[1] = std::min(lo[1], p[1]);
      hi[1] = std::max(hi[1], p[1]);
    }
    // Compares upright bounds, so a turned surface can be counted without touching the tile. That
    // costs only some triangles that are clipped away and perhaps the flat-tile shortcut, not
    // correctness.
    if (hi[0] < bmin[0] || lo[0] > bmax[0] || hi[1] < bmin[2] || lo[1] > bmax[2]) continue;
    only = &b;
    ++under;
    int base = static_cast<int>(verts.size() / 3);
    float y = b.center.y + b.halfExtents.y;
    for (auto& p : corner) verts.insert(verts.end(), {p[0], y, p[1]});
    // Only the top is rasterized, as two triangles; the box's sides and bottom never enter the
    // heightfield.
    tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  // Empty ground is not an error: the tile simply adds nothing to the cache.
  if (tris.empty()) return true;

  // A tile whose every cell, border included, lies on one flat surface comes out the same as every
  // other such tile at that height: those copy the first one's layer instead of building their own.
  const float flatTop = only ? only->center.y + only->halfExtents.y : 0;
  const bool flat = under == 1 && Covers(*only, bmin, bmax, cs);
  if (flat)
    for (const FlatTile& f : flatTiles_)
      if (f.top == flatTop) return AddFlatTile(f, tx, ty, bmin, bmax, pad);

  rcContext* ctx = &backend_->context;
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
  // From here ok carries any failure to the end instead of returning early, so the three Recast
  // objects are released in one place.
  bool ok = hf && chf && lset && rcCreateHeightfield(ctx, *hf, size, size, bmin, bmax, cs, ch);
  if (ok) {
    // The tops are level, so they are marked walkable outright, with no slope test.
    std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
    ok = rcRasterizeTriangles(ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, walkableClimb);
  }
  if (ok) {
    // The filters work on the solid spans, so they come before the compact heightfield is made
    // from them. Erosion in turn must precede the layers, which copy its area marks. This is the
    // only place the ground is narrowed by the agent's radius; later tile rebuilds do not erode,
    // which is why AddObstacle widens footprints itself.
    rcFilterLowHangingWalkableObstacles(ctx, walkableClimb, *hf);
    rcFilterLedgeSpans(ctx, walkableHeight, walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(ctx, walkableHeight, *hf);
    ok = rcBuildCompactHeightfield(ctx, walkableHeight, walkableClimb, *hf, *chf) &&
         rcErodeWalkableArea(ctx, walkableRadius, *chf) &&
         rcBuildHeightfieldLayers(ctx, *chf, border, walkableHeight, *lset);
  }
  if (ok) {
    for (int i = 0; i < std::min(lset->nlayers, kMaxLayersPerTile); ++i) {
      const rcHeightfieldLayer& layer = lset->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      // The header keeps these as bytes, and the layer is tileCells wide once the border is
      // trimmed; the 240 limit on tileCells keeps them in range.
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int dataSize = 0;
      if (dtStatusFailed(dtBuildTileCacheLayer(&backend_->compressor, &header, layer.heights, layer.areas,
                                               layer.cons, &data, &dataSize))) {
        ok = false;
        break;
      }
      // Copied before addTile, since the cache then owns data and frees it. Only a tile that came
      // out as a single layer is kept, so a copy is complete and its layer index of 0 stays right.
      if (flat && lset->nlayers == 1) flatTiles_.push_back({flatTop, std::vector<unsigned char>(data, data + dataSize)});
      // The cache takes ownership only on success; a refused block is still ours to free.
      if (dtStatusFailed(cache_->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(data);
    }
  }
  rcFreeHeightfieldLayerSet(lset);
  rcFreeCompactHeightfield(chf);
  rcFreeHeightField(hf);
  return ok;
}

bool TiledNavMesh::AddFlatTile(const FlatTile& flat, int tx, int ty, const float bmin[3], const float bmax[3],
                               float pad) {
  // Must come from dtAlloc, because the cache releases it with Detour's own free. Each tile needs
  // its own copy for the same reason.
  auto* data = static_cast<unsigned char*>(dtAlloc(flat.layer.size(), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, flat.layer.data(), flat.layer.size());
  // The layer starts with its header: only where the tile lies changes, with the bounds worked out
  // the way Recast works them out, so that neighbouring tiles' edges meet exactly.
  dtTileCacheLayerHeader header;
  std::memcpy(&header, data, sizeof header);
  header.tx = tx;
  header.ty = ty;
  header.bmin[0] = bmin[0] + pad;
  header.bmin[2] = bmin[2] + pad;
  header.bmax[0] = bmax[0] - pad;
  header.bmax[2] = bmax[2] - pad;
  std::memcpy(data, &header, sizeof header);
  if (dtStatusFailed(cache_->addTile(data, static_cast<int>(flat.layer.size()), DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
    dtFree(data);
    return false;
  }
  return true;
}

// Returns an id for RemoveObstacle, or -1 when there is no mesh or too few pieces are left.
// Neither mesh nor grid changes until Update.
int TiledNavMesh::AddObstacle(const NavBox& footprint) {
  if (!cache_) return -1;
  const float r = settings_.agentRadius;
  // Widened by the agent's radius so that a walker's centre, which is what the mesh guides, keeps
  // clear of the footprint.
  float hx = footprint.halfExtents.x + r, hz = footprint.halfExtents.z + r;
  float yaw = footprint.yawRadians;
  // Footprints turned by a quarter turn are boxes along the axes, which touch fewer tiles.
  float quarters = yaw / kHalfPi;
  float nearest = std::round(quarters);
  // The tolerance is a thousandth of a quarter turn, about 0.09 degrees. An odd number of quarters
  // swaps the sides, so a 4 x 10 m box turned once becomes 10 x 4; a half turn changes nothing.
  bool axisAligned = std::fabs(quarters - nearest) < 1e-3f;
  if (axisAligned && (static_cast<long>(nearest) & 1)) std::swap(hx, hz);
  // Pieces small enough to touch at most two tiles along each axis (tile cache limit: 8 tiles).
  float maxLen = axisAligned ? 0.9f * tileWidth_ : 0.9f * tileWidth_ / 1.42f;
  int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / maxLen)));
  int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / maxLen)));
  // Refuses the whole footprint before any state changes. Removed pieces count until the next
  // Update, because the cache still holds them, so a removal does not make room at once.
  if (livePieces_ + nx * nz > settings_.maxObstacles) return -1;
  livePieces_ += nx * nz;

  int id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = static_cast<int>(obstacles_.size());
    obstacles_.emplace_back();
  }
  // Taken after the vector has grown, since emplace_back may move the elements.
  Obstacle& ob = obstacles_[static_cast<size_t>(id)];
  ob.live = true;
  ob.pieces.clear();
  // Stretched by a climb step both ways, so a footprint whose base floats slightly above the
  // ground, or is sunk a little into it, still cuts the cells there.
  float ymin = footprint.center.y - footprint.halfExtents.y - settings_.maxClimb;
  float ymax = footprint.center.y + footprint.halfExtents.y + settings_.maxClimb;
  // A footprint along the axes needs no rotation: its sides have already been swapped where the
  // turn called for it.
  float c = axisAligned ? 1.0f : std::cos(yaw), s = axisAligned ? 0.0f : std::sin(yaw);
  float px = hx / static_cast<float>(nx), pz = hz / static_cast<float>(nz);
  for (int iz = 0; iz < nz; ++iz)
    for (int ix = 0; ix < nx; ++ix) {
      // Centres of equal pieces: a half side of 10 in two pieces has px = 5 and centres at -5 and
      // 5.
      float lx = -hx + px * static_cast<float>(2 * ix + 1), lz = -hz + pz * static_cast<float>(2 * iz + 1);
      float wx = footprint.center.x + c * lx + s * lz, wz = footprint.center.z - s * lx + c * lz;
      Piece p;
      p.oriented = !axisAligned;
      p.center[0] = wx;
      p.center[1] = (ymin + ymax) * 0.5f;
      p.center[2] = wz;
      p.half[0] = px;
      p.half[1] = (ymax - ymin) * 0.5f;
      p.half[2] = pz;
      p.yaw = yaw;
      // The square round a turned piece, using the same factor Detour uses for its oriented boxes,
      // so MarkTiles covers the tiles the cache rebuilds.
      float ext = axisAligned ? 0 : 1.41f * std::max(px, pz);
      p.bmin[0] = wx - (axisAligned ? px : ext);
      p.bmax[0] = wx + (axisAligned ? px : ext);
      p.bmin[2] = wz - (axisAligned ? pz : ext);
      p.bmax[2] = wz + (axisAligned ? pz : ext);
      p.bmin[1] = ymin;
      p.bmax[1] = ymax;
      ob.pieces.push_back(p);
      pending_.push_back({id, static_cast<int>(ob.pieces.size()) - 1, false});
    }
  return id;
}

void TiledNavMesh::RemoveObstacle(int id) {
  // Unknown and already removed ids are ignored. Because live drops at once, a second call before
  // Update queues nothing.
  if (id < 0 || static_cast<size_t>(id) >= obstacles_.size() || !obstacles_[static_cast<size_t>(id)].live) return;
  Obstacle& ob = obstacles_[static_cast<size_t>(id)];
  ob.live = false;
  // The pieces stay in place for now: Update needs their cache references and bounds to undo them.
  for (size_t i = 0; i < ob.pieces.size(); ++i) pending_.push_back({id, static_cast<int>(i), true});
}

void TiledNavMesh::MarkTiles(const float bmin[3], const float bmax[3]) {
  // Floor rather than a plain cast keeps a box left of the origin at -1 instead of 0, so one
  // wholly outside gives an empty loop. With 16 m tiles, a box from 15 to 17 m marks tiles 0 and
  // 1.
  int tx0 = std::max(0, static_cast<int>(std::floor((bmin[0] - origin_[0]) / tileWidth_)));
  int tx1 = std::min(tilesX_ - 1, static_cast<int>(std::floor((bmax[0] - origin_[0]) / tileWidth_)));
  int tz0 = std::max(0, static_cast<int>(std::floor((bmin[2] - origin_[2]) / tileWidth_)));
  int tz1 = std::min(tilesZ_ - 1, static_cast<int>(std::floor((bmax[2] - origin_[2]) / tileWidth_)));
  for (int tz = tz0; tz <= tz1; ++tz)
    for (int tx = tx0; tx <= tx1; ++tx) {
      int t = tz * tilesX_ + tx;
      // The flag keeps a tile touched by several pieces in the list just once.
      if (!tileDirty_[static_cast<size_t>(t)]) {
        tileDirty_[static_cast<size_t>(t)] = 1;
        dirtyTiles_.push_back(t);
      }
    }
}

// Returns true when tiles were redrawn, with the rectangle round them in x and z. When it returns
// false the rectangle must not be used: it is either untouched or inside out.
bool TiledNavMesh::Update(float changedMin[2], float changedMax[2]) {
  tilesRebuilt_ = 0;
  if (pending_.empty() || !cache_) return false;
  size_t next = 0;
  while (next < pending_.size()) {
    // Queue order is kept, so an add comes before its own removal. Skipped entries do not count
    // towards the round, since they send the cache no request.
    for (int batch = 0; batch < kPiecesPerRound && next < pending_.size(); ++next) {
      const Pending& p = pending_[next];
      Piece& piece = obstacles_[static_cast<size_t>(p.id)].pieces[static_cast<size_t>(p.piece)];
      if (p.remove) {
        // Zero means the cache holds nothing for this piece, so there is nothing to take back.
        if (!piece.ref) continue;
        cache_->removeObstacle(piece.ref);
        piece.ref = 0;
      } else {
        dtObstacleRef ref = 0;
        dtStatus st = piece.oriented ? cache_->addBoxObstacle(piece.center, piece.half, piece.yaw, &ref)
                                     : cache_->addBoxObstacle(piece.bmin, piece.bmax, &ref);
        if (dtStatusFailed(st)) continue;
        piece.ref = ref;
      }
      MarkTiles(piece.bmin, piece.bmax);
      ++batch;
    }
    bool upToDate = false;
    // The cache rebuilds at most one tile per call, so it is called until it reports nothing left.
    // That empties its request list for the next round and completes the mesh before the grid is
    // redrawn.
    while (!upToDate)
      if (dtStatusFailed(cache_->update(0, mesh_, &upToDate))) break;
  }
  for (const Pending& p : pending_) {
    Obstacle& ob = obstacles_[static_cast<size_t>(p.id)];
    // An obstacle has one queue entry per piece; the first clears the pieces, and the empty check
    // stops the others from freeing the id again. This waits until all rounds are over because the
    // entries refer to pieces by index, and no reused id can meet an old entry.
    if (p.remove && !ob.live && !ob.pieces.empty()) {
      livePieces_ -= static_cast<int>(ob.pieces.size());
      ob.pieces.clear();
      freeIds_.push_back(p.id);
    }
  }
  pending_.clear();

  changedMin[0] = changedMin[1] = 1e30f;
  changedMax[0] = changedMax[1] = -1e30f;
  for (int t : dirtyTiles_) {
    int tx = t % tilesX_, tz = t / tilesX_;
    RasterizeTile(tx, tz);
    tileDirty_[static_cast<size_t>(t)] = 0;
    // The result is one rectangle round all the redrawn tiles, so two distant ones also take in
    // the ground between them.
    changedMin[0] = std::min(changedMin[0], origin_[0] + static_cast<float>(tx) * tileWidth_);
    changedMin[1] = std::min(changedMin[1], origin_[2] + static_cast<float>(tz) * tileWidth_);
    changedMax[0] = std::max(changedMax[0], origin_[0] + static_cast<float>(tx + 1) * tileWidth_);
    changedMax[1] = std::max(changedMax[1], origin_[2] + static_cast<float>(tz + 1) * tileWidth_);
  }
  tilesRebuilt_ = static_cast<int>(dirtyTiles_.size());
  dirtyTiles_.clear();
  return tilesRebuilt_ > 0;
}

// Redraws one tile's square of the grid from the mesh. Rows and columns are clamped to the tile,
// so neighbours keep their cells and tiles can be redrawn in any order.
void TiledNavMesh::RasterizeTile(int tx, int tz) {
  const int n = settings_.tileCells;
  const float cs = settings_.cellSize;
  const int x0 = tx * n, z0 = tz * n;
  for (int z = z0; z < z0 + n; ++z)
    std::memset(&raster_[static_cast<size_t>(z) * static_cast<size_t>(rasterW_) + static_cast<size_t>(x0)], 0,
                static_cast<size_t>(n));
  const dtMeshTile* tiles[kMaxLayersPerTile];
  // Layers above each other share the same cells: a cell counts as walkable if any of them covers
  // it.
  int count = mesh_->getTilesAt(tx, tz, tiles, kMaxLayersPerTile);
  // A cell is walkable when it overlaps a polygon: a path's straight segments then never leave
  // walkable cells, even where they graze a polygon's edge.
  const float eps = 0.01f;
  for (int t = 0; t < count; ++t) {
    const dtMeshTile* tile = tiles[t];
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      float pminZ = 1e30f, pmaxZ = -1e30f;
      for (int v = 0; v < poly.vertCount; ++v) {
        float vz = tile->verts[poly.verts[v] * 3 + 2];
        pminZ = std::min(pminZ, vz);
        pmaxZ = std::max(pmaxZ, vz);
      }
      // The margin takes in a row the polygon merely touches: with origin 0 and 0.25 m cells, a
      // lowest z of 3.0 gives 2.99 x 4 = 11.96, so row 11 is included as well as row 12.
      int rz0 = std::max(z0, static_cast<int>(std::floor((pminZ - eps - origin_[2]) * invCell_)));
      int rz1 = std::min(z0 + n - 1, static_cast<int>(std::floor((pmaxZ + eps - origin_[2]) * invCell_)));
      for (int rz = rz0; rz <= rz1; ++rz) {
        // The polygon's x extent within this row's band of z.
        float bandLo = origin_[2] + static_cast<float>(rz) * cs - eps, bandHi = bandLo + cs + 2 * eps;
        float lo = 1e30f, hi = -1e30f;
        // Detour's ground polygons are convex, so the widest points within the band lie on clipped
        // edges, and one run of cells from lo to hi fills the row.
        for (int v = 0; v < poly.vertCount; ++v) {
          const float* a = &tile->verts[poly.verts[v] * 3];
          const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
          float az = a[2], bz = b[2];
          // The part of the edge inside the band, as fractions of its length. For row 1 with 0.25
          // m cells the band is 0.24 to 0.51; an edge from z 0 to 1 and x 0 to 2 is cut to
          // 0.24..0.51, giving x from 0.48 to 1.02.
          float ta = 0, tb = 1;
          // An edge nearly parallel to x would divide by almost zero, so it is taken whole or
          // skipped.
          if (std::fabs(bz - az) > 1e-9f) {
            float t0 = (bandLo - az) / (bz - az), t1 = (bandHi - az) / (bz - az);
            if (t0 > t1) std::swap(t0, t1);
            ta = std::max(0.0f, t0);
            tb = std::min(1.0f, t1);
            if (ta > tb) continue;
          } else if (az < bandLo || az > bandHi) {
            continue;
          }
          float xa = a[0] + (b[0] - a[0]) * ta, xb = a[0] + (b[0] - a[0]) * tb;
          lo = std::min({lo, xa, xb});
          hi = std::max({hi, xa, xb});
        }
        // Still inside out when no edge met the band.
        if (lo > hi) continue;
        int rx0 = std::max(x0, static_cast<int>(std::floor((lo - eps - origin_[0]) * invCell_)));
        int rx1 = std::min(x0 + n - 1, static_cast<int>(std::floor((hi + eps - origin_[0]) * invCell_)));
        // Clamping can leave nothing when the polygon's cells in this row fall outside the tile.
        if (rx0 <= rx1)
          std::memset(&raster_[static_cast<size_t>(rz) * static_cast<size_t>(rasterW_) + static_cast<size_t>(rx0)], 1,
                      static_cast<size_t>(rx1 - rx0 + 1));
      }
    }
  }
}

}  // namespace vantor
