#pragma once
// The colony's navigation mesh: Recast builds a tile cache from the ground once; footprints are
// tile-cache box obstacles, so adding or removing one rebuilds only the tiles it touches.
//
// Besides the Detour mesh it keeps a walk raster: one byte per mesh cell saying whether a walker's
// centre may stand there (any cell that overlaps a mesh polygon). Walkers pushed off their path by
// each other test it in O(1) instead of querying polygons.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/NavGeometry.h"
#include "platform/navmesh/NavMeshSettings.h"

class dtNavMesh;
class dtTileCache;
class dtNavMeshQuery;

namespace vantor {

class TiledNavMesh {
 public:
  explicit TiledNavMesh(const NavMeshSettings& settings);
  ~TiledNavMesh();
  TiledNavMesh(const TiledNavMesh&) = delete;
  TiledNavMesh& operator=(const TiledNavMesh&) = delete;

  // Throws away everything (obstacles included) and builds the mesh over these ground boxes (their
  // top faces are walked on). False when there is no ground or Recast fails; the mesh is then empty
  // and error() says why.
  bool Build(const std::vector<NavBox>& surfaces);
  bool built() const { return mesh_ != nullptr; }
  const std::string& error() const { return error_; }

  // A footprint to block at the next Update; the id names it for RemoveObstacle. -1 when full.
  int AddObstacle(const NavBox& footprint);
  // Frees the footprint at the next Update. Only ids whose adding was applied by an Update.
  void RemoveObstacle(int id);
  // Applies added and removed footprints, rebuilding the tiles they touch. Returns whether the mesh
  // changed; `changedMin`/`changedMax` (x, z) then bound the rebuilt ground.
  bool Update(float changedMin[2], float changedMax[2]);

  const dtNavMesh* mesh() const { return mesh_; }
  // Whether a walker's centre may stand at (x, z).
  bool Walkable(float x, float z) const {
    if (!(x >= origin_[0] && z >= origin_[2] && x < end_[0] && z < end_[1])) return false;
    int cx = static_cast<int>((x - origin_[0]) * invCell_), cz = static_cast<int>((z - origin_[2]) * invCell_);
    if (cx >= rasterW_ || cz >= rasterH_) return false;
    return raster_[static_cast<size_t>(cz) * static_cast<size_t>(rasterW_) + static_cast<size_t>(cx)] != 0;
  }
  // Ground bounds (x, z) of the mesh.
  float minX() const { return origin_[0]; }
  float minZ() const { return origin_[2]; }
  float maxX() const { return end_[0]; }
  float maxZ() const { return end_[1]; }
  float groundY() const { return groundY_; }
  int tilesRebuiltLastUpdate() const { return tilesRebuilt_; }

 private:
  // One tile-cache box; a footprint larger than a tile is cut into several.
  struct Piece {
    uint32_t ref = 0;  // tile-cache obstacle; 0 until submitted
    bool oriented = false;
    float center[3], half[3], yaw;
    float bmin[3], bmax[3];  // what the tile cache takes as its bounds
  };
  struct Obstacle {
    std::vector<Piece> pieces;
    bool live = false;
  };
  struct Pending {
    int id;
    int piece;
    bool remove;
  };
  // The layer of a tile that lies wholly on flat ground of height `top`.
  struct FlatTile {
    float top;
    std::vector<unsigned char> layer;
  };
  bool BuildTileLayers(int tx, int ty, const std::vector<NavBox>& surfaces);
  bool AddFlatTile(const FlatTile& flat, int tx, int ty, const float bmin[3], const float bmax[3], float pad);
  bool Fail(std::string why);
  void Clear();
  void MarkTiles(const float bmin[3], const float bmax[3]);
  void RasterizeTile(int tx, int ty);

  NavMeshSettings settings_;
  struct Backend;
  std::unique_ptr<Backend> backend_;
  dtNavMesh* mesh_ = nullptr;
  dtTileCache* cache_ = nullptr;
  float origin_[3] = {0, 0, 0};
  float end_[2] = {0, 0};
  float top_ = 0;
  float groundY_ = 0;
  float tileWidth_ = 0;
  float invCell_ = 1;
  int tilesX_ = 0, tilesZ_ = 0;
  int rasterW_ = 0, rasterH_ = 0;
  int tilesRebuilt_ = 0;
  int livePieces_ = 0;
  std::string error_;
  std::vector<FlatTile> flatTiles_;  // kept for one Build
  std::vector<uint8_t> raster_;
  std::vector<Obstacle> obstacles_;
  std::vector<int> freeIds_;
  std::vector<Pending> pending_;
  std::vector<uint8_t> tileDirty_;
  std::vector<int> dirtyTiles_;
};

}  // namespace vantor
