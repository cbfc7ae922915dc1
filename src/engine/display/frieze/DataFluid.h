#pragma once

#include <cfloat>

#include "core/container/SmartPtr.h"
#include "core/container/vector.h"
#include "core/math/AABB.h"
#include "core/math/ColorInteger.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/frieze/FriseConfig.h"

// The water data of a frieze built by a water method: its water edges, the
// drawn levels of each edge, the actors registered with the surface and the
// wave generators linked to it. Each water edge samples its surface at up to
// 129 points, one height and one velocity per point and height layer; each
// frame the frieze steps the simulation (actors push the surface, waves run
// along the edges and across joined edges, string ends soak waves up).
//
// Cooked form: edges, levels, hasCollision, weightFactor, layers. Cooked
// water whose counts or indices do not fit is dropped whole at load.

namespace ZOR
{
class Frise;
class FullFluidToDraw;
class PolyLine;
class PolyPointList;
class StringID;
class View;
struct FluidToDraw;
class EdgeData;

// Height layers of a surface and sampled points per edge.
constexpr u32 FluidLayerMax = 3;
// The layers a surface simulates: its configured count, at most FluidLayerMax.
inline u32 fluidLayerCount(const FluidConfig& config)
{
    return FluidLayerMax < config.m_layerCount ? FluidLayerMax : config.m_layerCount;
}
constexpr u32 FluidPointCountMax = 128;
constexpr u32 FluidSampleMax = FluidPointCountMax + 1;
// Entries of the fade table of drawn levels.
constexpr u32 FluidLevelMax = 32;

struct FluidPoint
{
    f32 m_velocity = 0.0f;
    f32 m_height = 0.0f;
};

// A line subdivided into segments (a collision line or the visual line).
class EdgeProcessData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeProcessData)

public:
    // Collision line: the frieze collision polyline it drives, -1 for none;
    // visual line: the edge's index.
    i32 m_index = -1;
    // First and last index in the frieze's visual polyline.
    i32 m_firstPoint = 0;
    i32 m_lastPoint = 0;
    Vec2d m_start = Vec2d(0.0f, 0.0f);
    Vec2d m_end = Vec2d(0.0f, 0.0f);
    Vec2d m_step = Vec2d(0.0f, 0.0f);
    i32 m_segmentCount = 0;
    Vec2d m_normal = Vec2d(0.0f, 0.0f);
};

// One water edge. Corner order: 0 lower start, 1 upper start, 2 lower end,
// 3 upper end (the upper line carries the surface).
class EdgeFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluid)

public:
    static constexpr u32 CornerCount = 4;
    static constexpr u32 ColorCount = 12;
    static constexpr u32 CollisionLineCount = 2;

    // Bits of the updateData and fillPolyline flags.
    static constexpr u32 Update_PointCount = 1u << 0;
    static constexpr u32 Update_VisualLine = 1u << 1;
    static constexpr u32 Update_CollisionLines = 1u << 2;

    EdgeFluid();
    // Build time, from the corners: the flags choose the point count N and
    // length, the visual line, the collision lines (the reversed second line
    // for strings only).
    void updateData(const FriseConfig* config, u32 flags);
    // The drawn quad's placement from the corners: its length, its angle and
    // its height across the lower line.
    void updateFace();
    // Appends the visual line (Update_VisualLine) or the collision line of
    // the given index (Update_CollisionLines) to a point list: the line's
    // start and max(segmentCount - 1, 1) points at step intervals, then the
    // end for a collision line; the line records the indices it took.
    void fillPolyline(PolyPointList& list, u32 flags, u32 lineIndex);
    // Whether cooked counts and ranges fit; names the first fault in reason.
    bool isCookedDataValid(const char*& reason) const;
    // Arrays of one set and layer; empty until the first step sizes them.
    vector<FluidPoint, MemoryId::mId_Vector>& points(u32 set, u32 layer) { return m_heights[set][layer]; }
    const vector<FluidPoint, MemoryId::mId_Vector>& points(u32 set, u32 layer) const { return m_heights[set][layer]; }
    // The drawn set: 1 while blending, else 0.
    u32 drawnSet() const { return m_useBlendSet ? 1u : 0u; }
    // N, kept to the sampled arrays whatever was cooked.
    u32 segmentCount() const;
    // The world length, angle and height (signed distance of the height
    // point from the line start to end) of the edge placed by the transform;
    // height 0 for an edge of no length.
    void updateWorldGeometry(const Transform2d& transform);
    // Fills the record of one drawn level (its draw data, layers, transform
    // and extent factor); false, record untouched, before the first step.
    bool FillFluidToDraw(const EdgeData* data, const vector<FluidFriseLayer, MemoryId::mId_Vector>& layers,
                         const Transform2d& transform, f32 extentFactor, FluidToDraw& record) const;

    vector<Vec2d, MemoryId::mId_Vector> m_corners;
    vector<Vec2d, MemoryId::mId_Vector> m_uvs;
    vector<ColorInteger, MemoryId::mId_Vector> m_colors;
    Vec2d m_uvScroll = Vec2d(0.0f, 0.0f);
    u32 m_pointCountPow2 = 8;
    f32 m_baseZ = 0.0f;
    // Segments N: the edge has N + 1 sampled points.
    u32 m_pointCount = 128;
    f32 m_length = 0.0f;
    f32 m_faceLength = 0.0f;
    f32 m_faceHeight = 0.0f;
    f32 m_faceAngle = 0.0f;
    Vec3d m_levelOffset = Vec3d(0.0f, 0.0f, 0.0f);
    Vec2d m_levelUvOffset = Vec2d(0.0f, 0.0f);
    vector<EdgeProcessData, MemoryId::mId_Vector> m_collisionLines;
    EdgeProcessData m_visualLine;
    // Empty until the edge's corners are taken in.
    AABB m_localBox = AABB(Vec2d(FLT_MAX, FLT_MAX), Vec2d(-FLT_MAX, -FLT_MAX));
    AABB m_worldBox;

    // Not cooked.
    // Drawn with this material (the drawing texture configuration's).
    GFX_MATERIAL m_material;
    vector<FluidPoint, MemoryId::mId_Vector> m_heights[2][FluidLayerMax];
    vector<u8, MemoryId::mId_Vector> m_visualOwner;
    vector<u8, MemoryId::mId_Vector> m_collisionOwner;
    bool m_useBlendSet = false;
    // World geometry, kept by the frieze.
    f32 m_worldLength = 0.0f;
    f32 m_worldAngle = 0.0f;
    f32 m_worldHeight = 0.0f;
};

// Drawing parameters of one drawn level.
class EdgeData
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeData)

public:
    f32 m_factor = 1.0f;
    f32 m_depth = 0.0f;
    // 0 for the main and extra levels, -1 / 1 for faces towards lower / higher Z.
    i32 m_side = 0;
    bool m_hasFaces = false;
    f32 m_extent = 1.0f;
    f32 m_totalExtent = 1.0f;
    f32 m_heightFactor = 1.0f;
    f32 m_zOffset = 0.0f;
};

// One drawn level of a water edge.
class EdgeFluidLevel
{
    ZOR_DECLARE_SERIALIZE_STRUCT(EdgeFluidLevel)

public:
    // Index of the level's edge in the water data's edge list.
    u32 m_edgeIndex = 0;
    EdgeData m_drawData;
    Transform2d m_transform;
    f32 m_extentFactor = 1.0f;
    vector<FluidFriseLayer, MemoryId::mId_Vector> m_layers;
    // Kept by the frieze (not cooked).
    f32 m_scale = 1.0f;

    // Z of the level: its edge's base Z moved by the level offset (main and
    // extra levels) or by the face's Z offset and its depth times its extent
    // times the edge's world height (faces).
    f32 getTrueDepth(const EdgeFluid& edge) const;
    // The Z under which the level is batched and queued: its true depth for
    // the main and extra levels, the edge's base Z plus the level's depth
    // for faces.
    f32 getDrawDepth(const EdgeFluid& edge) const;
};

// One actor registered with a water surface.
struct ActorInfo
{
    ObjectRef m_actor;
    // Its 2D position at the previous step.
    Vec2d m_lastPosition = Vec2d(0.0f, 0.0f);
    // The last proximity factor of its influence; the entry factor at first.
    f32 m_proximity = 0.0f;
    f32 m_weight = 0.0f;
    f32 m_size = 1.0f;
    f32 m_strength = 1.0f;
    // Its water position is asked of it instead of taken from its position.
    bool m_queryPosition = false;
};

// What the water needs of its frieze for one step or one influence.
struct FluidFrame
{
    FluidFrame() { m_transform.setIdentity(); }

    const FriseConfig* m_config = nullptr;
    // The frieze's 2D position.
    Vec2d m_position = Vec2d(0.0f, 0.0f);
    // The point list is closed.
    bool m_looping = false;
    // Every segment of the point list is nearly horizontal.
    bool m_horizontal = true;
    // The frieze's transform (position, angle, scale, flip).
    Transform2d m_transform;
};

// A virtual perturber of one height layer: it asks for a height at the
// points of the surface, shaping the layer where it hits. Reference
// counted: each list of the water that holds it holds one reference.
class FluidShaper : public RefCountedObject
{
public:
    explicit FluidShaper(const Vec2d& direction) : m_direction(direction) {}

    // The height asked at a point whose position projected on the direction
    // is 'projected'; 'hit' tells whether the shaper acts there, 'weight'
    // how strongly, and the holds flags whether the layer then owns the
    // point for drawing and for collision. The outputs arrive false and 0.
    virtual f32 evaluate(f32 projected, bool& hit, f32& weight, bool& holdsVisual, bool& holdsCollision) const = 0;

    Vec2d m_direction;
};

class DataFluid
{
    ZOR_DECLARE_SERIALIZE_STRUCT(DataFluid)

public:
    // Effects played by the effect actor where the surface was touched.
    enum FluidFxType : u32
    {
        FluidFx_Enter = 0,
        FluidFx_Leave = 1,
        FluidFx_Swim = 2,
        FluidFx_Splash = 3,
        FluidFx_Count = 4,
    };

    DataFluid();
    ~DataFluid();
    DataFluid(const DataFluid& other);
    DataFluid& operator=(const DataFluid& other);

    void setFrieze(Frise* frieze);
    // The owning frieze through the id server; null once it is gone.
    Frise* getFrieze() const;
    // Empties the edges, levels, actors and wave generators, and has the
    // effect actor destroyed.
    void clear();
    // Sets heightScale of every layer to 1 (on load).
    void resetAllLayerSettings();
    // Drops the whole water, with one log line, when cooked data does not
    // fit; true when it fits.
    bool checkCookedData();
    // The same for the lines against the frieze's polylines: collision line
    // indices below collisionCounts' size, segment counts within the named
    // polyline, visual point ranges inside the visual polyline.
    bool checkPolylines(u32 visualPointCount, const u32* collisionCounts, u32 collisionPolylines);

    // ---- simulation: one step each call, whatever the frame time
    void ProcessEdgeFluidList_InString(f32 dt);
    void ProcessEdgeFluidList_InFluid(f32 dt);
    // The same steps for a given frame of the frieze; stringMethod selects
    // the string's steps (absorption at the ends).
    void processStep(const FluidFrame& frame, bool stringMethod, f32 dt, f32 logicDt);
    void updateUV(f32 dt);
    // The owners are reset, then each layer's perturbers shape its heights
    // (string steps only).
    void processVirtualPerturbers(const FluidFrame& frame, const FluidConfig& config);
    // Drops the lists' reference on every perturber and empties the lists.
    void deleteFluidShapers();
    void checkElevationMapInitialization(const FluidConfig& config);
    void handleAbsorptionAtEdgeStartEnd_String(const FluidConfig& config);
    void handlePropagation(const FluidConfig& config, bool looping);
    void copyFromSetToBlend(const FluidConfig& config);
    // The frieze's collision polylines of a string follow the surface on
    // each collision side; the actors in the water are told.
    void updateCollisionPolyLine_InString(Frise* frieze, const FriseConfig* config, const Transform2d& transform);
    // The collision polyline of a water volume follows the drawn surface
    // (wavy collision only).
    void updateCollisionPolyLine_InFluid(Frise* frieze, const FriseConfig* config, const Transform2d& transform);
    // The frieze's visual points follow the drawn surface.
    void updateVisualPolyLine(Frise* frieze, const FriseConfig* config, const Transform2d& transform);
    // Collision height of point index of an edge on a side (0 front, 1
    // back); material receives the point's game material.
    f32 computeFluidHeight_InString(const FriseConfig& config, u32 edgeIndex, i32 pointIndex, u32 side,
                                    StringID& material) const;

    // ---- actors and splashes
    // Registers an actor entering the water (speed, size, strength and
    // weight of its influence; whether its position is asked of it; noFx: no
    // splash effect). Nothing without a frieze and configuration, for an
    // actor that does not resolve, or one already registered.
    void addActor(ObjectRef actor, f32 speed, f32 size, f32 strength, f32 weight, bool queryPosition, bool noFx);
    // Unregisters an actor leaving the water; nothing when it is not listed.
    void removeActor(ObjectRef actor, f32 speed, bool noFx);
    // Influences of the registered actors for one step: a moving actor's
    // speed is its move over the logic step; actors on a collidable surface
    // push with their weight at every step, standing or not.
    void checkActorInfluence(const FluidFrame& frame, f32 logicDt);
    void sendPerturbation(const Vec2d& position, f32 strength, f32 size, bool random, f32 weight);
    // The splash for a given frieze frame.
    void sendPerturbation(const FluidFrame& frame, const Vec2d& position, f32 strength, f32 size, bool random,
                          f32 weight);
    // Finds the touched point and pushes the surface there; edgeIndex and
    // pointIndex receive it (-1 when nothing was touched).
    void computeInfluence(const FluidFrame& frame, Vec2d position, f32 strength, f32 size, f32* proximity, f32 sign,
                          bool random, f32 weight, i32& edgeIndex, i32& pointIndex);
    void applyLocalInfluence(bool looping, const FluidConfig& config, f32 force, i32 edgeIndex, i32 centre, i32 from,
                             i32 to, i32 step, bool random, i32 width);
    // Largest influence width W (see influenceWidth).
    static constexpr i32 InfluenceWidthMax = 1 << 24;
    // Width W of an influence of an actor of the given size.
    i32 influenceWidth(const FluidConfig& config, f32 size) const;
    // Sampled points of all edges.
    u32 totalPointCount() const;
    // The shared generator of random fall-offs (state, for tests).
    static u32& randomState();

    // Has the effect actor play the effect of a type at a touched point
    // (nothing for an index of -1 or without an effect actor or frieze).
    void processFx(i32 edgeIndex, i32 pointIndex, FluidFxType type);
    // The effect's position for a touched point: the surface point at the
    // drawn layer-0 height above the upper side, in world space.
    bool computeFxPosition(u32 edgeIndex, u32 pointIndex, Vec2d& position) const;
    static StringID getFxName(FluidFxType type);
    // Spawns the effect actor from a path at the frieze's position, into its
    // scene, loaded before the call returns.
    void spawnFxActor(const Path& path);
    // Binds the frieze's update element under the effect actor's once the
    // actor has one (every frieze update until done).
    void bindFxActor();
    void setFxActor(ObjectRef actor);
    ObjectRef getFxActor() const { return m_fxActor; }
    bool isFxActorBound() const { return m_fxActorBound; }

    // Wave generators linked to the water: listed once each.
    void addStringWaveGenerator(ObjectRef generator);
    void removeStringWaveGenerator(ObjectRef generator);
    const vector<ActorInfo, MemoryId::mId_Vector>& getActors() const { return m_actors; }
    const vector<ObjectRef, MemoryId::mId_Vector>& getWaveGenerators() const { return m_waveGenerators; }

    // ---- drawn levels (build time)
    // Levels per edge: levelsBefore + 1 + levelsAfter, cut to the fade
    // table's 32 entries.
    void computeEdgeFluidLevels(u32 levelsAfter, u32 levelsBefore, bool hasFaces);
    void addEdgeFluidLevelPerpendicular(i32 side, f32 extent, f32 totalExtent, f32 heightFactor, f32 zOffset,
                                        f32 depth);
    // Box of the edges' corners (build time); each edge's local box is its
    // quad grown by the height limits.
    void computeAABB(AABB& box);

    // ---- drawing
    // Refills the draw primitives from the drawn levels whose edges a view
    // sees: one primitive per side and level Z, each with one record per
    // level; queues them into the views at their Z + depthOffset.
    void render(const vector<View*>& views, const GFXPrimitiveParam& param, f32 depthOffset, const ObjectRef& owner);
    // Fills the primitives without queuing them; the count filled.
    u32 fillDrawPrimitives(const vector<View*>& views, const GFXPrimitiveParam& param);
    const vector<FullFluidToDraw*, MemoryId::mId_Vector>& getDrawPrimitives() const { return m_drawPrimitives; }

    vector<EdgeFluid, MemoryId::mId_Vector> m_edgeFluids;
    vector<EdgeFluidLevel, MemoryId::mId_Vector> m_edgeFluidLevels;
    bool m_hasCollision = false;
    f32 m_weightFactor = 1.0f;
    vector<FluidFriseLayer, MemoryId::mId_Vector> m_layers;
    // Not cooked: the perturbers of each height layer, one reference held
    // per entry. Nothing in the game adds any.
    vector<FluidShaper*, MemoryId::mId_Vector> m_perturbers[FluidLayerMax];

private:
    // Takes one reference on every perturber listed (after a copy).
    void holdFluidShapers();
    bool buildFrame(FluidFrame& frame) const;
    // Edge connection tests: next starts where e ends / previous ends where e starts.
    i32 nextEdge(u32 e, bool looping) const;
    i32 previousEdge(u32 e, bool looping) const;
    bool joinsNext(u32 e, bool looping) const;
    bool joinsPrevious(u32 e, bool looping) const;

    void deleteDrawPrimitives();
    // Moves the polyline's first point onto its previous connection's last
    // point, then recomputes it.
    static void finishPolyline(PolyLine& polyline);
    // The first drawn level of an edge (null when it has none).
    const EdgeFluidLevel* firstLevelOf(u32 edgeIndex) const;

    ObjectRef m_frieze;
    // Not cooked: filled by the events while the frieze is in play.
    vector<ActorInfo, MemoryId::mId_Vector> m_actors;
    vector<ObjectRef, MemoryId::mId_Vector> m_waveGenerators;
    ObjectRef m_fxActor;
    bool m_fxActorBound = false;
    // Kept with their record arrays from render to render.
    vector<FullFluidToDraw*, MemoryId::mId_Vector> m_drawPrimitives;
};
} // namespace ZOR
