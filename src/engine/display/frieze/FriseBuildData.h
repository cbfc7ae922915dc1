#pragma once

#include <cfloat>
#include <vector>

#include "core/math/ColorInteger.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/VertexFormat.h"

namespace ZOR
{
class UVAtlas;
}

// The records of one frieze build: the inputs the builders read (the
// configuration and frieze settings, copied once into plain values), the
// per-build parameters, the edge list, edge runs and collision runs, and the
// outputs (mesh build buffers, collision point lists). They live only while a
// build runs; the frieze keeps what it needs of the outputs.

namespace ZOR
{
class Mesh3D;

// One texture configuration, as the builders see it.
struct FriseBuildTexture
{
    // The configuration's material has a first texture.
    bool m_hasTexture = true;
    ColorInteger m_color = ColorInteger(0xFFFFFFFFu);
    u8 m_alphaUp = 255;
    u8 m_alphaBorder = 255;
    // Resolved collision switch and offset, fill offset and game material.
    bool m_collisionBuild = false;
    f32 m_collisionOffset = 0.5f;
    f32 m_fillOffset = 0.5f;
    StringID m_gameMaterial;
    // The UV atlas of the configuration's texture (atlas method), if any.
    const UVAtlas* m_atlas = nullptr;
    // Collision corner points of a zone texture (x unset = the largest
    // float): across-the-band shift (x) and place on the corner line (y);
    // the flag measures the shift on the edge before the corner.
    Vec2d m_collisionCornerIn = Vec2d(FLT_MAX, FLT_MAX);
    Vec2d m_collisionCornerOut = Vec2d(FLT_MAX, FLT_MAX);
    bool m_collisionCornerInFlip = false;
    bool m_collisionCornerOutFlip = false;
};

// One mesh element of a mesh entry: the texture configuration it is drawn
// with, its family (StringID, 0xFFFFFFFF for none) and part index within the
// family, and its loaded mesh (null while not loaded).
struct FriseBuildMeshElement
{
    static constexpr u32 NoFamily = 0xFFFFFFFFu;

    u32 m_textureIndex = 0;
    u32 m_family = NoFamily;
    i32 m_part = 0;
    const Mesh3D* m_mesh = nullptr;
};

// One mesh entry of the configuration: the texture rectangle it stands for
// and its mesh elements.
struct FriseBuildMeshData
{
    Vec2d m_uvMin = Vec2d(0.0f, 0.0f);
    Vec2d m_uvMax = Vec2d(0.0f, 0.0f);
    std::vector<FriseBuildMeshElement> m_elements;
};

// A mesh instance found for a piece of strip (its vertices, material and
// triangles); null when none.
struct Mesh3dInfo
{
    const Mesh3D* m_mesh = nullptr;
};

// One piece of an edge-run slot: the part of a slot that lies on one edge,
// with its corners (0 lower-left, 1 upper-left, 2 lower-right, 3 upper-right)
// and their UVs.
struct FriseMeshSlot
{
    u32 m_slot = 0;
    u32 m_edge = 0;
    // The share of the slot this piece covers.
    f32 m_start = 0.0f;
    f32 m_stop = 1.0f;
    Vec2d m_pos[4] = {};
    Vec2d m_uv[4] = {};
};

// Everything a build reads of the frieze's configuration and of the frieze.
struct FriseBuildSettings
{
    // ---- configuration
    u32 m_buildMethod = 1;
    f32 m_visualOffset = 0.5f;
    f32 m_cornerSnapRatio = 1.5f;
    f32 m_height = 2.0f;
    f32 m_width = 2.0f;
    f32 m_edgeNormMinRatio = 0.1f;
    f32 m_edgeRunNormMinRatio = 0.6f;
    f32 m_edgeJoinRatio = 0.75f;
    bool m_invertSide = false;
    bool m_mirrorBuild = false;
    bool m_flipByTransform = true;
    bool m_isSmoothVisual = false;
    f32 m_smoothVisual = 0.0f;
    f32 m_skewAngle = FLT_MAX; // radians
    f32 m_zVtxUp = 0.0f;
    f32 m_zVtxDown = 0.0f;
    f32 m_zVtxExtrudeStart = 0.0f;
    f32 m_zVtxExtrudeStop = 0.0f;
    // Vertex animation: speed and the two amplitudes decide whether it is on.
    f32 m_vtxAnimSpeed = 0.0f;
    f32 m_vtxAnimAmplitudeX = 1.0f;
    f32 m_vtxAnimAmplitudeY = 1.0f;
    f32 m_vtxAnimSpeedX = 1.0f;
    f32 m_vtxAnimSpeedY = 1.0f;
    f32 m_vtxAnimSyncX = 0.0f;
    f32 m_vtxAnimSyncY = 0.0f;
    f32 m_vtxAnimSync = 0.0f;
    bool m_vtxAnimUseAngle = false;
    f32 m_vtxAnimAngle = 0.0f;
    // collision
    bool m_collisionBuild = false;
    f32 m_collisionOffset = 0.5f;
    Vec2d m_collisionCapA = Vec2d(FLT_MAX, FLT_MAX);
    Vec2d m_collisionCapB = Vec2d(FLT_MAX, FLT_MAX);
    bool m_collisionReverse = false;
    u32 m_collisionDouble = 0;
    f32 m_collisionParallelTolerance = 0.075f;
    // Rounded collision corners and their smoothness.
    bool m_isSmoothCollision = false;
    f32 m_smoothCollision = 0.0f;
    StringID m_gameMaterial;
    StringID m_gameMaterialExtremityStart;
    StringID m_gameMaterialExtremityStop;
    // fill
    i32 m_fillTextureIndex = -1;
    i32 m_switchTextureIndex = -1;
    f32 m_fillBorderOffset = 0.5f;
    f32 m_fillUvAngle = 0.0f;
    Vec2d m_fillSize = Vec2d(2.0f, 2.0f);
    f32 m_fillZ = 0.0f;
    // Rounded fill corners and their smoothness.
    bool m_isSmoothFill = false;
    f32 m_smoothFill = 0.0f;
    std::vector<FriseBuildTexture> m_textures;
    // Overlay sprites: size factor and packing.
    f32 m_overlayScale = 1.0f;
    f32 m_overlayDensity = 1.0f;
    // Meshes along edges: the slot length along a run (in UV units) and the
    // configuration's mesh entries.
    f32 m_meshScale = 1.0f;
    std::vector<FriseBuildMeshData> m_meshes;
    // The frieze's forced mesh element per slot (negative: none) and the seed
    // of the build's pseudo-random choices.
    std::vector<i32> m_meshChoices;
    u32 m_randomSeed = 1;

    // ---- frieze
    bool m_uvXFlip = false;
    bool m_uvYFlip = false;
    bool m_flipped = false;
    f32 m_heightScale = 1.0f;
    f32 m_uvXStart = 0.0f;
    f32 m_uvYStart = 0.0f;
    f32 m_uvYSize = 1.0f;
    Vec2d m_fillUvOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_fillOffset = Vec2d(0.0f, 0.0f);

    // ---- frame, extremity and atlas methods
    // Texture configuration per direction zone (cooked; -1 for none).
    std::vector<i32> m_textureIndexByZone;
    // In widths: how far the caps reach beyond the ends of the point list.
    f32 m_extremityOverhang = 0.0f;
    // The caps continue the band's U instead of taking fixed cells.
    bool m_extremityUvFromBand = false;
    bool m_extremityStartHalf = false;
    bool m_extremityStopHalf = false;
    // Depth offsets of the cap quads' outer ends.
    f32 m_zVtxExtremityStart = 0.0f;
    f32 m_zVtxExtremityStop = 0.0f;
    bool m_atlasRatioFixed = false;
    u32 m_atlasIndex = 0;
    u32 m_atlasSubIndex = 0;
    // Water methods: the surface subdivision length and the subdivisions
    // per visual point, the colours of the fluid layers, the string's
    // collision sides, and whether the region is a swimming region.
    f32 m_fluidSubdivisionLength = 0.1f;
    u32 m_fluidPointsPerStep = 1;
    std::vector<ColorInteger> m_fluidLayerColors;
    u32 m_fluidStringSides = 1;
    bool m_regionIsSwim = false;

    // ---- zone and sector methods (architecture, pipe, pipe patch,
    // roundness): texture configuration by direction zone and by direction
    // sector (as cooked: any size, any value; the builders check both), the
    // frieze's zone lock and pipe-end choice, the cap and patch settings.
    std::vector<i32> m_textureIndexBySector;
    f32 m_archiZoneAngle = 0.7853982f;
    u32 m_zoneLock = 4;
    u32 m_pipeEndMode = 0;
    f32 m_patchBorderRatio = 0.5f;
    f32 m_patchSizeRatio = 1.0f;
    bool m_patchFollowsCorner = false;
    f32 m_patchBreakAngle = 0.0f;
    Vec2d m_capScale = Vec2d(1.0f, 1.0f);
    f32 m_collisionPatchLimit = 1.0f;
};

// One point of the frieze's shape.
struct FriseBuildPoint
{
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    f32 m_scale = 1.0f;
    // Bit 0: collision hole, bit 1: visual hole.
    u32 m_holeMode = 0;
    bool m_switchTexture = false;
};

// The point list of a build; a looping list repeats its first point last.
struct FriseBuildShape
{
    std::vector<FriseBuildPoint> m_points;
    bool m_loop = false;
};

struct edgeFrieze
{
    static constexpr u8 FlagSwitchTexture = 1;
    static constexpr u8 FlagSnap = 2;

    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    Vec2d m_sight = Vec2d(0.0f, 0.0f);
    Vec2d m_direction = Vec2d(0.0f, 0.0f);
    Vec2d m_normal = Vec2d(0.0f, 0.0f);
    Vec2d m_interUp = Vec2d(0.0f, 0.0f);
    Vec2d m_interDown = Vec2d(0.0f, 0.0f);
    Vec2d m_cornerNormal = Vec2d(0.0f, 0.0f);
    f32 m_cornerAngle = 0.0f;
    f32 m_norm = 0.0f;
    f32 m_startCoeff = 0.0f;
    f32 m_normUv = 0.0f;
    u32 m_holeMode = 0;
    f32 m_scaleCur = 1.0f;
    f32 m_scaleInit = 1.0f;
    f32 m_heightStart = 1.0f;
    f32 m_heightStop = 1.0f;
    // [0] lower start, [1] upper start, [2] lower end, [3] upper end.
    Vec2d m_points[4] = {};
    f32 m_stopCoeff = 1.0f;
    u32 m_idPoint = 0;
    u8 m_flags = 0;
    i32 m_build = 1;

    bool isSnap() const { return (m_flags & FlagSnap) != 0; }
    void setSnap(bool on) { m_flags = on ? u8(m_flags | FlagSnap) : u8(m_flags & ~FlagSnap); }
    bool isSwitchTexture() const { return (m_flags & FlagSwitchTexture) != 0; }
};

struct edgeRun
{
    u32 m_idEdgeStart = 0;
    u32 m_edgeCount = 0;
    i32 m_idTex = -1;
    u32 m_zoneId = 0;
    f32 m_coeffUv = 1.0f;
};

struct collisionRun
{
    u32 m_idEdgeRunStart = 0;
    u32 m_edgeRunCount = 0;
    u32 m_idEdgeStart = 0;
    u32 m_edgeCount = 0;
    u32 m_startEdgeOffset = 0;
    u32 m_stopEdgeOffset = 0;
    f32 m_offsetStart = -1.0f;
    f32 m_offsetStop = -1.0f;
    u32 m_collisionListIndex = 0;
    u32 m_side = 0;
};

struct CollisionByGameMat
{
    i32 m_idPointStart = 0;
    i32 m_idPointStop = 0;
    StringID m_gameMaterial;
};

struct RecomputeData
{
    static constexpr u8 FlagUvYFlip = 1u << 1;
    static constexpr u8 FlagVisualHoles = 1u << 2;
    static constexpr u8 FlagMirrored = 1u << 3;
    static constexpr u8 FlagVertexAnim = 1u << 5;
    static constexpr u8 FlagAtlasPoints = 1u << 6;
    static constexpr u8 FlagGradientFill = 1u << 7;

    u32 m_edgeCount = 0;
    u32 m_edgeCountMax = 0;
    f32 m_edgeLengthFactor = 1.0f;
    f32 m_uvXSign = 1.0f;
    f32 m_vtxAnimAccum0 = 0.0f;
    f32 m_vtxAnimAccum1 = 0.0f;
    f32 m_vtxAnimAccum2 = 0.0f;
    f32 m_height = 2.0f;
    f32 m_width = 2.0f;
    f32 m_zUp = 0.0f;
    f32 m_zDown = 0.0f;
    f32 m_wrongEdgeTolerance = 0.75f;
    f32 m_heightInv = 1.0f;
    // The mesh path's slot counter and the state of the build's generator.
    u32 m_meshCursor = 0;
    u32 m_randomState = 0;
    u8 m_flags = FlagUvYFlip | FlagVisualHoles;
    u32 m_forCooking = 0;

    bool hasFlag(u8 flag) const { return (m_flags & flag) != 0; }
    void setFlag(u8 flag, bool on) { m_flags = on ? u8(m_flags | flag) : u8(m_flags & ~flag); }
};

// 16-bit vertex indices, three per triangle, drawn with one texture
// configuration.
struct FriseIndexList
{
    std::vector<u16> m_indices;
    u32 m_textureIndex = 0;
};

// What a build emits for drawing: static and vertex-animated vertices, each
// with one index list per texture configuration. One buffer addresses at
// most 65,536 vertices.
struct FriseMeshBuildData
{
    static constexpr u32 MaxVertices = 65536;

    std::vector<FriseIndexList> m_staticIndexLists;
    std::vector<VertexPCT> m_staticVertices;
    std::vector<FriseIndexList> m_animIndexLists;
    std::vector<VertexPNC3T> m_animVertices;
    // Set once an emitter refused a vertex for lack of index room.
    bool m_vertexLimitReached = false;
    // Overlay sprites (the overlay method) and the texture configuration
    // they are drawn with (-1: no overlay).
    FriseIndexList m_overlayIndexList;
    std::vector<VertexPCBT> m_overlayVertices;
    i32 m_overlayTextureIndex = -1;
};

// One collision outline point and the game material of the edge it starts.
struct FriseCollisionPoint
{
    Vec2d m_pos = Vec2d(0.0f, 0.0f);
    StringID m_gameMaterial;
};

struct FriseCollisionPointList
{
    std::vector<FriseCollisionPoint> m_points;
    bool m_loop = false;
};

// A subdivided line of a water edge: its surface (visual) line or one of
// its collision lines. index: the first edge of the water edge (visual), or
// the collision point list the line drives (-1 for none); firstPoint and
// lastPoint: the line's points in the frieze's visual point list.
struct FriseFluidLine
{
    i32 m_index = -1;
    u32 m_firstPoint = 0;
    u32 m_lastPoint = 0;
    u32 m_pointCount = 0;
    Vec2d m_start = Vec2d(0.0f, 0.0f);
    Vec2d m_end = Vec2d(0.0f, 0.0f);
    Vec2d m_step = Vec2d(0.0f, 0.0f);
    Vec2d m_normal = Vec2d(0.0f, 0.0f);
};

// One water edge as the water methods build it. Corners: [0] lower start,
// [1] upper start, [2] lower end, [3] upper end; colours: the same four for
// the texture, then for the second and third fluid layer.
struct FriseFluidEdge
{
    Vec2d m_pos[4] = {};
    Vec2d m_uv[4] = {};
    ColorInteger m_colors[12] = {};
    u32 m_subdivisionCount = 128;
    u32 m_pointCapacity = 8;
    f32 m_length = 0.0f;
    FriseFluidLine m_visualLine;
    FriseFluidLine m_collisionLines[2];
};
} // namespace ZOR
