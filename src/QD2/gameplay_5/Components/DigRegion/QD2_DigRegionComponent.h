#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/AABB.h"
#include "core/math/Angle.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/Primitives/ZOR_Mesh.h"
#include "engine/display/VertexFormat.h"
#include "engine/display/material/GFXMaterialSerializable.h"

// A diggable region: a grid of square cells laid over the actor's rectangle
// (cell (0, 0) at the actor's position, x along the actor's x axis). Every
// cell is earth or empty; the outermost ring of cells is always empty, which
// closes every contour. Dig shapes empty or fill cells with brushes, and dig
// friezes of the region's scene carve the starting tunnels when it loads.

namespace ZOR
{
struct DiggingInteract;
namespace DigBrushDetail
{
struct Sweep;
}
class Event;
class FXControllerComponent;
class Frise;
class PolyLine;
struct QD2_DigBorder;
class GameMaterial_Template;
class QD2_DigShapeComponent;
class QD2_DigRegionComponent_Template;
class ZOR_ParticleGenerator;

// Texturing of a fill: a texture offset, the world length of one repeat and
// whether the texture moves with the actor.
struct QD2_DigParamUV
{
    Vec2d offset = Vec2d(0.0f, 0.0f);
    Vec2d scale = Vec2d(1.0f, 1.0f);
    bool relativeToActor = true;

    f32 uOrigin = 0.0f;
    f32 vOrigin = 0.0f;
    f32 invScaleX = 1.0f;
    f32 invScaleY = 1.0f;

    void init(const Vec2d& actorPos);
    void Serialize(CSerializerObject* serializer, u32 flags);
};

// One cell: six one-bit flags and the direction of the brush that changed it
// last.
struct QD2_DigBoxDatas
{
    enum Flags : u8
    {
        Locked = 1u << 0,
        Solid = 1u << 1,
        Changed = 1u << 2,
        Protected = 1u << 3,
        ProtectRequested = 1u << 4,
        Reserved = 1u << 5,
    };
    u8 flags = 0;
    f32 digAngle = 0.0f;

    bool isSolid() const { return (flags & Solid) != 0; }
    bool isLocked() const { return (flags & Locked) != 0; }
    // Brushes leave the cell alone.
    bool isFrozen() const { return (flags & (Locked | Protected)) != 0; }
};

// One contour vertex and the edge that leaves it. Contours keep the solid
// cells on their right (clockwise around earth in local coordinates).
struct QD2_DigEdge
{
    static constexpr u32 k_none = 0xFFFFFFFFu;
    // Corner type of a vertex inserted by the bevels.
    static constexpr u32 k_noCorner = 8;

    Vec2d pos = Vec2d(0.0f, 0.0f);
    Vec2d dir = Vec2d(0.0f, 0.0f);
    u32 next = k_none;
    // Before the islets are built: for the first vertex of an earth (type 3)
    // or hole (type 4) contour, a vertex of the contour to its left; after:
    // the index of the vertex's islet.
    u32 leftLink = k_none;
    u32 visited = 0;
    u32 type = k_noCorner;
    Vec2d outerCorner = Vec2d(0.0f, 0.0f);
    Vec2d innerCorner = Vec2d(0.0f, 0.0f);
    f32 length = 0.0f;
    f32 invLength = 0.0f;
    Vec2d miter = Vec2d(0.0f, 0.0f);
    f32 edgeShade = 0.0f;
    f32 vertexShade = 0.0f;
};

// One closed contour: earth, or a hole enclosed by earth.
struct QD2_DigIslet
{
    static constexpr u8 Flag_Hole = 1u << 0;
    // Left out of the mesh (its fill, or only its border band): its
    // vertices would lie past what 16-bit indices reach.
    static constexpr u8 Flag_NoFill = 1u << 1;
    static constexpr u8 Flag_NoBand = 1u << 2;
    u8 flags = 0;
    u32 valid = 0;
    u32 count = 0;
    u32 start = 0;
    u32 lastRunStart = 0;
    u32 level = 0;
    // The islet's first vertex (set once every islet of a build is done).
    QD2_DigEdge* first = nullptr;

    bool isHole() const { return (flags & Flag_Hole) != 0; }
};

// One quad of the border band being built: its four corners, the alphas at
// its start and end, u at both ends and v on its inner and outer lines.
struct QD2_DigBorderBuild
{
    Vec2d innerStart = Vec2d(0.0f, 0.0f);
    Vec2d outerStart = Vec2d(0.0f, 0.0f);
    Vec2d innerEnd = Vec2d(0.0f, 0.0f);
    Vec2d outerEnd = Vec2d(0.0f, 0.0f);
    f32 alphaStart = 1.0f;
    f32 alphaEnd = 1.0f;
    f32 uStart = 0.0f;
    f32 vInner = 0.0f;
    f32 uEnd = 0.0f;
    f32 vOuter = 0.0f;
};

class alignas(16) QD2_DigRegionComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigRegionComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    using BoxDatas = QD2_DigBoxDatas;
    using ParamUV = QD2_DigParamUV;
    using EdgeDig = QD2_DigEdge;
    using Islet = QD2_DigIslet;

    // Clamp modes of getRowColFromGridCoord and getGridQuadEmptinessRatio.
    enum ClampMode : u32
    {
        // Corners must lie in the grid.
        Clamp_None = 0,
        // Corners are clamped to the grid.
        Clamp_Corners = 1,
        // The rectangle is cut to the grid; cells outside count as empty.
        Clamp_Rect = 2,
    };
    static constexpr u32 k_clampToGrid = Clamp_Rect;

    // Bits of dirtyFlags.
    enum DirtyFlags : u8
    {
        Dirty_Registered = 1u << 0,
        Dirty_GridChanged = 1u << 1,
        Dirty_ProtectionDue = 1u << 2,
        Dirty_ProtectionRequested = 1u << 3,
    };

    // Largest grid a region (or a frieze's carving grid) may have; bigger
    // ones are refused.
    static constexpr u64 k_maxCellCount = u64(1) << 22;

    // Regeneration record of one cell.
    struct RegenState
    {
        i32 state = 0;
        f32 timer = 0.0f;
    };

    QD2_DigRegionComponent();
    ~QD2_DigRegionComponent() override;
    QD2_DigRegionComponent(const QD2_DigRegionComponent&) = delete;
    QD2_DigRegionComponent& operator=(const QD2_DigRegionComponent&) = delete;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onCheckpointLoaded() override {}
    void validate(bool& ok) override { ok = true; }
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onPosChanged(const Vec3d& oldPos, const Vec3d& newPos) override;
    void onStartDestroy(bool hotReload) override;
    void onFinalizeLoad() override;
    void Update(f32 dt) override;
    void onEvent(Event* event) override;

    const QD2_DigRegionComponent_Template* getTemplate() const;
    // Registers the region once (the registered bit of dirtyFlags): its
    // actor with the touch-interaction manager, the region with the dig
    // region manager; and takes both out again.
    void registerObject();
    void unregisterObject();
    // Follows the actor: transforms, texture origins and bounds.
    void updateTransform();

    // The player's dig state may choose this region.
    bool isEnabled() const { return m_playerDigEnabled; }
    void setEnabled(bool enabled) { m_playerDigEnabled = enabled; }

    // ---- grid
    // Sanitises the cooked fields and sizes the grid from them (a grid above
    // k_maxCellCount cells is refused: no cells, a log line).
    void initParams();
    // Rebuilds localToWorld and gridToWorld from the actor (identity
    // rotation, scale 1, at the origin without an actor).
    void updateXf();
    // Resizes the grid to cols x rows and fills it with earth inside an
    // empty frame.
    void resetGrid();
    void updateAABB();

    u32 getCols() const { return m_cols; }
    u32 getRows() const { return m_rows; }
    u32 getCellCount() const { return m_cellCount; }
    f32 getCellSize() const { return m_cellSize; }
    const BoxDatas* getCell(u32 col, u32 row) const;
    BoxDatas* getCell(u32 col, u32 row);
    // Earth (false outside the grid).
    bool isCellSolid(u32 col, u32 row) const;
    // Sets or clears the earth bit of a cell inside the grid.
    void setCellSolid(u32 col, u32 row, bool solid);
    const Transform2d& getLocalToWorld() const { return m_localToWorld; }
    const Transform2d& getGridToWorld() const { return m_gridToWorld; }
    const AABB& getBounds() const { return m_bounds; }
    u8 getDirtyFlags() const { return m_dirtyFlags; }
    void clearDirtyFlags(u8 bits) { m_dirtyFlags = static_cast<u8>(m_dirtyFlags & ~bits); }

    // ---- queries
    // False when the grid coordinates lie outside [0, cols) x [0, rows).
    bool getGridCoordFromGlobalPos(const Vec2d& world, Vec2d& gridOut) const;
    bool getRowColFromGridCoord(const Vec2d& grid, i32& col, i32& row, u32 mode) const;
    // The share of empty cells in the rectangle of cells spanned by two grid
    // coordinates; -1 with Clamp_None when a corner lies outside the grid, or
    // when the grid has no cells.
    f32 getGridQuadEmptinessRatio(const Vec2d& gridA, const Vec2d& gridB, u32 mode) const;
    void getGridAABB(AABB& out, bool worldSpace) const;
    u32 transformLengthFromWorldToGridUnity(f32 length) const;

    // Inverse of a transform's linear part and translation as the grid sees
    // it: (0, 0) when an axis is degenerate.
    static Vec2d inverseTransformPos(const Transform2d& xf, const Vec2d& world);

    // ---- regeneration
    bool isRegenerationOn() const { return m_regenSpeed > 0.0f; }
    void initBoxRegeneration();
    void initBoxRegenerationState();
    void resetBoxRegeneration(u32 cell, bool newSolid, f32 delay);
    const RegenState* getRegenState(u32 cell) const
    {
        return cell < m_regenStates.size() ? &m_regenStates[cell] : nullptr;
    }
    void resetBoxRegenerationFromMerge(u32 cell);
    void updateBoxRegeneration(f32 dt);
    void processRegenerationSafeGPE(const Vec2d& position, f32 radius, f32 depthBelow);
    void processFillingSafeGPE(const Vec2d& position, f32 radius);
    void updateStateBoxList();

    // ---- merge and contours
    void initMergeCount();
    void mergeGridArea(bool value, i32 col0, i32 col1, i32 row0, i32 row1);
    void processMergeGrid();
    void buildEdgeList();
    void checkPlayParticles(BoxDatas& cell, i32 col, i32 row);
    bool checkPlayParticlesAxeY(i32 col, i32 row) const;
    void updateParticlesStillPlayedAxeY(i32 col, i32 row);

    // ---- feedback (sounds and dig particles, through the actor's effect
    // controller)
    static constexpr u32 k_noFx = 0xFFFFFFFFu;
    // Particle pools: cells that became earth, cells that became empty.
    enum ParticlePoolIndex : u32
    {
        Pool_Solid = 0,
        Pool_Empty = 1,
    };
    // Emissions a pool may re-arm in one frame: 101.
    static constexpr u32 k_maxPoolUse = 100;
    // Emission period that stops a generator.
    static constexpr f32 k_mutedEmitPeriod = 100000.0f;
    // The dig (or fill) sound at pos, kept alive for digSoundDuration.
    void playComputationSound(const Vec3d& pos, bool fill);
    // The alert sound at the dig nearest to the main camera this frame
    // (normal regions only).
    void checkSoundEnemy(const Vec3d& pos);
    void updateSounds(f32 dt);
    // Stops every sound now (the timers run out at once).
    void stopSounds();
    // Re-arms one emitter of the pool for this frame at pos.
    void playParticles(const Vec3d& pos, bool solid, f32 angle);
    // Mutes the emitters armed last frame; the pools keep them for reuse.
    void stopParticleSystemEmit();
    // Forgets every emitter of both pools.
    void clearParticlePools();
    FXControllerComponent* getFxController() const { return m_fxController; }
    u32 getDigSoundHandle() const { return m_digSoundHandle; }
    u32 getFillSoundHandle() const { return m_fillSoundHandle; }
    u32 getAlertSoundHandle() const { return m_alertSoundHandle; }
    f32 getSoundTimer() const { return m_soundTimer; }
    f32 getAlertTimer() const { return m_alertTimer; }
    const Vec3d& getAlertPos() const { return m_alertPos; }
    const vector<u32, MemoryId::mId_Vector>& getParticleHandles(u32 pool) const
    {
        return m_particlePools[pool & 1u].handles;
    }
    u32 getParticlePoolUsed(u32 pool) const { return m_particlePools[pool & 1u].used; }
    f32 getEmitPeriod() const { return m_emitPeriod; }

    // ---- extremity mode
    // Records the left and right ends of the kept islets as the ends the
    // region was built with.
    void setExtremityPosInit();
    const vector<f32, MemoryId::mId_Vector>& getInitialLeftEnds() const { return m_initialLeftEnds; }
    const vector<f32, MemoryId::mId_Vector>& getInitialRightEnds() const { return m_initialRightEnds; }
    bool isExtremityMode() const;

    // ---- islets
    void buildIsletList(const QD2_DigBorder& border);
    void initIslet(Islet& islet, u32 index);
    void processVectorization(Islet& islet, u32 index);
    bool processVecto_Step1(u32 vertex, u32 islandFirst);
    void setPerp(Vec2d& normal, u32 vertex) const;
    void processSmooth(Islet& islet);
    void removeParallelEdges(Islet& islet);
    void setEdgeListCornerDatas(const QD2_DigBorder& border, Islet& islet);
    void clampCorners(EdgeDig& vertex, const QD2_DigBorder& border) const;

    // ---- meshes: the fills, the border band and the two meshes drawn in
    // turn
    using BorderBuild = QD2_DigBorderBuild;
    using IndexList = vector<u16, MemoryId::mId_Vector>;
    using VertexList = vector<VertexPCT, MemoryId::mId_Vector>;
    // Indices are 16 bits: the built vertices never pass this count (what
    // would pass it is left out, with a warning).
    static constexpr u32 k_maxMeshVertices = 65536;
    // Frames a replaced index or vertex buffer is kept for the renderer.
    static constexpr u32 k_bufferReleaseDelay = 2;
    // Vertex buffer of a fresh mesh.
    static constexpr u32 k_initialMeshVertices = 50;

    void buildMeshFillingBuffer();
    void buildMeshBorderBuffer(const QD2_DigBorder& border);
    void buildBorder(u32 v, u32 n, const QD2_DigBorder& border);
    void setBorderDatasOnStart(f32 uS, f32& b0, f32& r0, const QD2_DigBorder& border);
    void setBorderDatasOnStop(f32 uE, f32& b1, f32& r1, const QD2_DigBorder& border);
    void buildStartBorder(const Vec2d& dir, const EdgeDig& vertex);
    void buildEndBorder(const Vec2d& dir, const EdgeDig& next);
    void buildSingleBorder(const Vec2d& dir, const EdgeDig& vertex, const EdgeDig& next);
    void buildBorderSimpleQuad(const BorderBuild& quad);
    void buildBorderSubdividedVertexBuffer(const BorderBuild& quad);
    void buildBorderSubdividedIndexBufferOnLeftPartDown();
    void buildBorderSubdividedIndexBufferOnLeftPartUp();
    void buildBorderSubdividedIndexBufferOnRightPartDown();
    void buildBorderSubdividedIndexBufferOnRightPartUp();
    void buildMeshExtremityBuffer(const QD2_DigBorder& border);
    void buildExtremity(const AABB& box, const QD2_DigBorder& border);
    void setBorderDatasOnStartExtremity(f32 uS, f32& b0, f32& r0, const QD2_DigBorder& border);
    void setBorderDatasOnStopExtremity(f32 uE, f32& b1, f32& r1, const QD2_DigBorder& border);

    // The fills and the border band (or the extremity bands) built from the
    // islets and uploaded into the next mesh.
    void rebuildMesh(const QD2_DigBorder& border);
    void initMeshList();
    // Uploads the built vertices and index lists into the mesh that is not
    // current, which becomes current.
    void recycleMesh();
    void clearMesh(ZOR_Mesh& mesh);
    void clearComputedMesh();
    void applyGFXPrimitiveParam();
    void transformMesh();
    void initUvParams();
    void batchPrimitives(const vector<View*>& views) override;

    const VertexList& getMeshVertices() const { return m_vertices; }
    // The fill triangles of one level (empty past levelCount).
    const IndexList& getSolidIndexList(u32 level) const;
    const IndexList& getHoleIndexList(u32 level) const;
    const IndexList& getBorderIndices() const { return m_borderIndices; }
    const ZOR_Mesh& getMesh(u32 index) const { return m_meshes[index < 2 ? index : 1]; }
    u32 getMeshCount() const { return m_meshCount; }
    u32 getCurrentMesh() const { return m_currentMesh; }
    // Islets left out of the last build, whole or their band only, because
    // 16-bit indices would not reach their vertices.
    u32 getMeshDroppedIslets() const { return m_meshDroppedIslets; }

    // The full rebuild of contours, islets and collision from the grid.
    void recomputeData(const QD2_DigBorder& border);
    // The template's border, or a default one without template.
    const QD2_DigBorder& getBorder() const;

    const vector<EdgeDig, MemoryId::mId_Vector>& getEdges() const { return m_edges; }
    const vector<Islet, MemoryId::mId_Vector>& getIslets() const { return m_islets; }
    u32 getEdgeCount() const { return m_edgeCount; }
    u32 getLevelCount() const { return m_levelCount; }
    u32 getBorderEdgeCount() const { return m_borderEdgeCount; }

    // ---- collision
    void buildCollisionList();
    PolyLine* getCollisionAt(u32 index);
    void setCollisionPhysBody(PolyLine* polyline);
    void registerPhysic();
    void unregisterPhysic();
    void deleteCollisionList();
    void recomputeActorsSticked();
    u32 getCollisionsUsed() const { return m_collisionsUsed; }
    u32 getCollisionsInPhysics() const { return m_collisionsInPhysics; }
    const vector<PolyLine*, MemoryId::mId_Vector>& getCollisions() const { return m_collisions; }
    const vector<ObjectRef, MemoryId::mId_Vector>& getStuckActors() const { return m_stuckActors; }

    // ---- brushes
    // Applies a dig shape handed over by the manager.
    void updateFromDigShape(QD2_DigShapeComponent* shape);
    bool checkOverlap(const QD2_DigShapeComponent* shape) const;
    bool processInteractCircle(const Vec2d& prevPos, const Vec2d& currentPos, bool fill, f32 radius, bool,
                               DiggingInteract& trail, Actor* eventActor);
    bool processInteractPolygon(QD2_DigShapeComponent* shape);
    void applyBrushCircle(const Vec2d& gridCentre, i32 radiusCells, bool fill, bool& changed, f32 angle);
    void applyBrushPolygon(const Vec2d& worldPos, QD2_DigShapeComponent* shape, bool& changed, f32 angle);
    void initAndGetManageInteract(DiggingInteract& trail, bool& owned);
    // Steps the brush cell by cell along the sweep, charging the trail's
    // regrowth delay for every new cell, and hands the trail back to the
    // region that owns it; true when any cell changed.
    template <typename Brush>
    bool sweepBrush(const DigBrushDetail::Sweep& sweep, DiggingInteract& trail, Brush&& brush);
    void sendEventDigging(bool fill, const Vec2d& from, const Vec2d& to, f32 radius, Actor* actor);
    void setPulseDig(bool pulse) { m_pulseDig = pulse; }

    // ---- carving from dig friezes
    void initGridFromDigFriezes();
    // False when the frieze was ignored (too few points, points that are not
    // finite, a failed triangulation, a carving grid too big).
    bool processDigFrieze(const Frise* frieze, bool lock);
    void processTriangleRasterization(QD2_DigRegionComponent* shapeGrid, const vector<Vec2d>& points,
                                      const vector<u16>& indices, u32 first);
    static void copyTempShapeGridOnFinalShapeGrid(const vector<BoxDatas, MemoryId::mId_Vector>& source,
                                                  vector<BoxDatas, MemoryId::mId_Vector>& target);
    void applyFinalShapeGrid(const QD2_DigRegionComponent* shapeGrid,
                             const vector<BoxDatas, MemoryId::mId_Vector>& finalCells, const Vec2d& originCells,
                             bool lock);

    // Marks and writes one cell of the outline of a carving triangle, with a
    // range check.
    void setOutlineCell(i64 col, i64 row);

    // ---- cooked fields (order of the cooked layout)
    u32 m_cols = 0;
    u32 m_rows = 0;
    i32 m_reachCells = 8;
    Vec2d m_lightDir = Vec2d(0.0f, 0.0f);
    i32 m_mergeRunLength = 0;
    f32 m_bevelLength = 1.5f;
    f32 m_smoothTolerance = 0.08f;
    f32 m_minIsletSize = 0.5f;
    bool m_buildCollision = true;
    Angle m_lightAngle = Angle(0.7853982f);
    f32 m_width = 20.0f;
    f32 m_height = 20.0f;
    f32 m_cellSize = 0.25f;
    f32 m_insetRatio = 0.1f;
    f32 m_particleSpacing = 1.0f;
    i32 m_particlesPerFrame = 1;
    f32 m_regenSpeed = 0.0f;
    f32 m_regenBaseDelay = 2.0f;
    f32 m_regenFalloffDelay = 3.0f;
    f32 m_regenRampLength = 1.5f;
    f32 m_reservedRegen = 10.0f;
    ParamUV m_solidUV;
    ParamUV m_holeUV;
    f32 m_reachLength = 2.0f;
    bool m_inverted = false;
    GFXPrimitiveParam m_primitiveParam;
    bool m_listenTouchInteract = true;
    bool m_playerDigEnabled = true;

private:
    Vec2d actorScale() const;
    // The cells of the grid, row-major.
    u32 cellIndex(u32 col, u32 row) const { return col + row * m_cols; }
    void changeCell(u32 index, bool solid, f32 angle, bool& changed);

    // ---- grid
    vector<BoxDatas, MemoryId::mId_Vector> m_grid;
    u32 m_cellCount = 0;
    Transform2d m_localToWorld;
    Transform2d m_gridToWorld;
    AABB m_bounds;
    u8 m_dirtyFlags = 0;
    vector<i32, MemoryId::mId_Vector> m_lastParticleRow;
    u32 m_particleSpacingCells = 1;
    f32 m_emitPeriod = 1.0f / 60.0f;

    // ---- digging
    i32 m_lastBrushCell = -2147483647 - 1;
    f32 m_trailDelay = 0.0f;
    bool m_pulseDig = false;

    // ---- regeneration
    vector<RegenState, MemoryId::mId_Vector> m_regenStates;
    f32 m_regenDelayPerCell = 0.0f;
    f32 m_regenRampCells = 0.0f;
    f32 m_regenRampStep = 0.0f;
    u8 m_naturalSolid = 1;

    // ---- contours
    struct EdgeRelay
    {
        // Vertex whose edge goes down the column line, waiting for its end.
        u32 down = QD2_DigEdge::k_none;
        // Vertex reached by an edge going up the column line.
        u32 up = QD2_DigEdge::k_none;
    };
    u32 insertVertex(u32 after, const Vec2d& pos);
    vector<EdgeRelay, MemoryId::mId_Vector> m_edgeRelay;
    vector<EdgeDig, MemoryId::mId_Vector> m_edges;
    u32 m_edgeCount = 0;
    vector<Islet, MemoryId::mId_Vector> m_islets;
    u32 m_levelCount = 1;
    u32 m_borderEdgeCount = 0;
    i32 m_lastParticleColumn = 0;
    vector<f32, MemoryId::mId_Vector> m_initialLeftEnds;
    vector<f32, MemoryId::mId_Vector> m_initialRightEnds;

    // ---- meshes
    // Appends one band vertex; its colour is white with the alpha given.
    void addBorderVertex(const Vec2d& pos, f32 u, f32 v, f32 alpha);
    // Leaves out the built vertices and indices from the given sizes on
    // when the last of them is out of reach of 16-bit indices.
    bool keepWithinIndexRange(u32 vertexMark, u32 indexMark);
    void fillMeshElement(ZOR_Mesh& mesh, u32& element, u32 material, const IndexList& indices);
    VertexList m_vertices;
    vector<IndexList, MemoryId::mId_Vector> m_solidIndexLists;
    vector<IndexList, MemoryId::mId_Vector> m_holeIndexLists;
    IndexList m_borderIndices;
    vector<u16, MemoryId::mId_Vector> m_triangulationScratch;
    vector<Vec2d, MemoryId::mId_Vector> m_fillPoints;
    BorderBuild m_startBuild;
    BorderBuild m_endBuild;
    BorderBuild m_middleBuild;
    // The nine vertices of the last subdivided quad: the corners A (inner
    // start), B (outer start), C (outer end), D (inner end), the middles of
    // AB, CD, AD and BC, and the centre M.
    u32 m_subdivided[9] = {};
    ZOR_Mesh m_meshes[2];
    u32 m_meshCount = 0;
    u32 m_currentMesh = 1;
    // Depth pre-pass use of both meshes, kept over primitive parameter
    // changes.
    GFXOccludeInfo m_meshZPassMode = GFX_OCCLUDE_INFO_FROM_TEXTURE;
    u32 m_meshDroppedIslets = 0;

    // ---- collision
    vector<PolyLine*, MemoryId::mId_Vector> m_collisions;
    u32 m_collisionsUsed = 0;
    u32 m_collisionsInPhysics = 0;
    vector<ObjectRef, MemoryId::mId_Vector> m_stuckActors;
    // Copy of stuckActors walked while the actors are told (an actor may
    // leave the polyline while it is told).
    vector<ObjectRef, MemoryId::mId_Vector> m_stuckScratch;

    // ---- feedback
    struct ParticlePool
    {
        vector<u32, MemoryId::mId_Vector> handles;
        // Handles re-armed this frame (the first `used` of handles).
        u32 used = 0;
    };
    void setEmitPeriod(u32 handle, f32 period);
    FXControllerComponent* m_fxController = nullptr;
    u32 m_digSoundHandle = k_noFx;
    u32 m_alertSoundHandle = k_noFx;
    u32 m_fillSoundHandle = k_noFx;
    // Shared by the dig and the fill sound.
    f32 m_soundTimer = 0.0f;
    f32 m_alertTimer = 0.0f;
    f32 m_nearestAlertDistSq = 3.4028235e38f;
    Vec3d m_alertPos = Vec3d(0.0f, 0.0f, 0.0f);
    ParticlePool m_particlePools[2];
    // The generators of one effect (a few per effect).
    vector<ZOR_ParticleGenerator*> m_generatorScratch;
};

// The shape of the region's border band, and the values the mesh builders
// derive from it.
struct QD2_DigBorder
{
    f32 tileAspect = 4.0f;
    f32 width = 1.0f;
    f32 innerRatio = 1.0f;
    f32 mainTilesPerRepeat = 1.0f;
    f32 cornerTilesPerRepeat = 1.0f;

    f32 widthSq = 1.0f;
    f32 outerOffset = 0.0f;
    f32 repeatLength = 8.0f;
    f32 invRepeatLength = 0.125f;
    f32 mainTileU = 1.0f;
    f32 mainV0 = 0.5f;
    f32 mainV1 = 0.0f;
    f32 minStartTileU = 0.65f;
    f32 cornerTileU = 1.0f;
    f32 cornerTileLength = 8.0f;
    f32 minCornerTileU = 0.6f;
    f32 cornerV0 = 1.0f;
    f32 cornerV1 = 0.5f;

    void Serialize(CSerializerObject* serializer, u32 flags);
};

class QD2_DigRegionComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_DigRegionComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_DigRegionComponent)

public:
    using Border = QD2_DigBorder;

    QD2_DigRegionComponent_Template() = default;
    ~QD2_DigRegionComponent_Template() override;

    void onTemplateLoaded(bool hotReload) override;
    void onTemplateDelete(bool hotReload) override;
    // Loads the materials and the game material; false only when a game
    // material was named but could not be obtained (logged).
    [[nodiscard]] bool loadResources();
    void initTemplateParams();
    void initBorder(Border& border) const;

    // ---- cooked fields (order of the cooked layout)
    GFXMaterialSerializable m_holeMaterial;
    GFXMaterialSerializable m_solidMaterial;
    GFXMaterialSerializable m_borderMaterial;
    Path m_gameMaterial;
    StringID m_digSoundFx;
    StringID m_fillSoundFx;
    StringID m_fillEndFx;
    StringID m_reservedFx;
    f32 m_digSoundDuration = 0.5f;
    StringID m_alertSoundFx;
    f32 m_alertSoundDuration = 0.2f;
    StringID m_emptiedParticlesFx;
    StringID m_filledParticlesFx;
    Border m_border;
    bool m_drawLevelsOutward = true;
    bool m_extremityMode = false;
    f32 m_initialCapOffset = 0.0f;
    f32 m_cutCapOffset = 0.0f;
    u32 m_mergeRunLength = 1;
    Vec2d m_reservedVector = Vec2d(0.0f, 0.4f);
    f32 m_reservedScaleA = 0.8f;
    f32 m_reservedScaleB = 1.0f;
    u32 m_reservedCount = 20;

    // ---- runtime
    const GameMaterial_Template* m_gameMaterialTemplate = nullptr;
    f32 m_initialCapLength = 0.0f;
    f32 m_cutCapLength = 0.0f;

private:
    bool m_materialsLoaded = false;
};
} // namespace ZOR
