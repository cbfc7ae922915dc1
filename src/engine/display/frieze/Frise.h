#pragma once

#include <vector>

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Color.h"
#include "core/math/Transform2d.h"
#include "core/math/Vec2d.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"

// A frieze: a placed object that turns its polyline of points into level
// geometry (mesh primitives, collision polylines registered with the physics
// world, a visual polyline that can be a region, water data) through the
// build method of its template, a FriseConfig. A frieze either builds at load
// from its points, or arrives cooked: the scene file then carries the build
// results (the records of FriseData.h) and loading only restores them and
// re-places them when the transform changed since cooking.
//
// Built data lives in world space for the current transform
// (Transform2d::setFrom(2D position, (cos a, sin a), scale, flipped)); moving,
// rotating, scaling or flipping the frieze re-places it (a pure translation
// moves it by the delta).
//
// Scene form (each block guarded by its condition mask):
//   1 always   the pickable's fields, in a group
//   2 0x0C     fadeTo, collisionDisabled                      (checkpoints)
//   3 0x400    optional CollisionData, MeshStaticData, MeshAnimData,
//              MeshOverlayData; visualPolyline; visualPoints; optional
//              MeshBuildData, MeshFluidData; zMin; zMax      (binary, cooked)
//   4 0x100    pointList's edges and loop flag                (editors only)
//   5 0xF0     pointList (skipped for flags 0x800 or 0x1000)
//   6 0xC0     template path, pipeEndMode, extremityStartHalf,
//              extremityStopHalf, fillOffset, isCooked, cookedTransform,
//              cookedDepth
//   7 0xC3/0x100  four editor colour fields of primitiveParam (editors only)
//   8 0xC3     primitiveParam, depthOffset, uvXStart, uvYStart, uvXFlip,
//              uvYFlip, uvYSize, fillUvOffset, animGlobalSync, atlasIndex,
//              atlasSubIndex, heightScale, isMoving,
//              primitiveParamIsDefault, zoneLock, materialOverridePath
//   9 always   seed, meshChoices, animSpeedFactor, animShaderParam
//
// Source files: Frise.cpp (object, load, transform, update, events),
// FriseData.cpp (cooked records), FrisePlacement.cpp (physics, regions,
// moving collision, water placement), FriseBuild.cpp (the build pipeline and
// its seed), FriseCollision.cpp (collision building and connections).

namespace ZOR
{
class DataFluid;
class DepthRange;
class Event;
class EventShow;
class FriseBuilder;
class FriseConfig;
class GameMaterial_Template;
class GFXMaterialShader_Template;
class Matrix44;
class RecomputeData;
class ResourceContainer;
class View;
class Frieze3DBuildData;
class Frieze3DRuntimeData;
class ZOR_Mesh;
class ZOR_IndexBuffer;
class FriseTextureConfig;
class VertexAnim;
struct FriseCollisionPointList;

class Frise : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Frise, Pickable)
    ZOR_DECLARE_SERIALIZE()

public:
    // Object kind of friezes.
    static constexpr u32 FriseObjectKind = 2;
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Frieze;

    // Build results (FriseData.h).
    class IndexList;
    class MeshBuildData;
    class CollisionData;
    class MeshStaticData;
    class MeshAnimData;
    class MeshOverlayData;
    class MeshFluidData;

    // Bits of m_friseFlags.
    enum FriseFlags : u8
    {
        // A full build is due at the next update.
        FriseFlag_RecomputePending = 1u << 0,
        // The collision bodies are in the physics world.
        FriseFlag_PhysicsRegistered = 1u << 1,
    };

    // Texture zone of the architecture and pipe methods.
    enum ZoneLock : i32
    {
        ZoneLock_Zone0 = 0,
        ZoneLock_Zone1 = 1,
        ZoneLock_Zone2 = 2,
        ZoneLock_Zone3 = 3,
        ZoneLock_ByDirection = 4,
        ZoneLock_ByContinuity = 5,
    };

    // The collision filter of a game material (0 for none or without hooks).
    static u32 getGameMaterialCollisionFilter(const GameMaterial_Template* material);
    // The resources of the configuration's game materials become children
    // of the frieze's own: its three, each water layer's two, then each
    // texture configuration's; absent ones are skipped.
    void addGameMaterialResources(const FriseConfig& config);

    Frise();
    ~Frise() override;

    // ---- template
    void requestTemplateType() override;
    const TemplatePickable* requestTemplateType(const Path& path) const override;
    const FriseConfig* getConfig() const;

    // ---- life cycle
    void requestDestruction() override;
    void onLoaded(HotReloadType kind) override;
    void onFinalizeLoad(bool hotReload) override;
    void onStartDestroy(bool hotReload) override;
    void saveCheckpointData() override;
    void onDestroy(bool hotReload) override;
    void update(f32 dt) override;
    void batchPrimitives(const vector<View*>& views) override;
    void onEvent(Event* event) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onResourceLoaded() override;
    void onResourceUnloaded() override;
    void onPosChanged(const Vec3d& oldPos) override;
    void onDepthChanged(f32 oldDepth) override;
    void onAngleChanged(f32 oldAngle) override;
    void onAnglePosChanged(f32 oldAngle, const Vec3d& oldPos) override;
    void onScaleChanged(const Vec2d& oldScale) override;
    void onFlipChanged() override;
    virtual void disable();
    virtual void enable();
    // A world's reload calls these around the reset of its actors.
    // Back to the loaded state: initial transform, authored colour,
    // collision enabled.
    void preLoadChekpointData();
    void postLoadCheckpointData();

    // ---- build (FriseBuild.cpp)
    // Frees every build result and empties the visual polyline.
    void clearComputedData();
    void clearVisualData();
    void clearMeshStaticData();
    void clearMeshAnimData();
    void clearMeshOverlayData();
    void clearMeshFluidData();
    // Sets recomputePending and builds at once.
    void forceRecomputeData(bool forCooking);
    // The full build when recomputePending is set.
    void executeRecomputeData(bool forCooking);
    // Restores the cooked build results (meshes from MeshBuildData, water,
    // collision bodies).
    void executeRecomputeDataCooked();
    // The pickable's boxes from the built data's local boxes.
    void updateAABB(const Transform2d& transform);
    // Takes the seed when none is chosen yet (the low 32 bits of the
    // frieze's address) and resets the generator state to it; every build
    // starts with this.
    void initRandomState();
    // Next pseudo-random value of the build's generator (the shared
    // generator's step applied to the frieze's own state).
    u32 nextRandom();

    // ---- the build's results (FriseRecompute.cpp)
    // Runs the build method of the configuration on the point list and keeps
    // its results: mesh build data (kept after the build only for cooking),
    // static and animated meshes, collision point lists and polylines (with
    // physics bodies unless for cooking).
    void buildFromConfig(const FriseConfig& config, bool forCooking);
    void buildMesh_Static(const FriseConfig& config);
    void buildMesh_Anim(const FriseConfig& config);
    // Water methods (FriseBuildFluid.cpp): new water data for the
    // configuration (depth range widened by its side levels), then filled
    // with the build's water edges, their drawn levels, boxes and placement,
    // and the outline along the surface of a swimming region.
    void initDataFluid(const FriseConfig& config);
    void buildFluidData(const FriseConfig& config, const FriseBuilder& builder);
    // The graphics buffers of an existing mesh record from the build data.
    void buildMesh_StaticFinal(const FriseConfig& config);
    void buildMesh_AnimFinal(const FriseConfig& config);
    // Its vertex buffer and index buffers released a few frames later.
    static void releaseMesh(ZOR_Mesh& mesh);
    void buildWorldCollision(bool forCooking);
    void setWorldCollisionPhysBody(PolyLine* polyline);
    // A cooked polyline's owner, depth and body.
    void initCollisionWorld(PolyLine* polyline);
    // Returns the polyline's body to the physics world and frees its shape.
    static void deletePolylineCollision(PolyLine* polyline);

    // ---- collision building and connections (FriseCollision.cpp)
    // Takes the bodies out of the physics world and frees the collision.
    void clearCollisionData();
    // Joins the ends of this frieze's collision polylines to touching ones.
    void updateConnections();
    // Links the cooked connections of the friezes of a freshly loaded world.
    // A recorded previous index outside the list of open polylines is
    // ignored.
    static void checkConnectionsDataCooked(const vector<Frise*, MemoryId::mId_Vector>& friezes);
    // The open collision polylines of the friezes, in order, that lack a
    // previous or a next connection.
    static void fillCheckConnectionList(const vector<Frise*, MemoryId::mId_Vector>& friezes,
                                        vector<PolyLine*, MemoryId::mId_Vector>& out);

    // ---- placement (FrisePlacement.cpp)
    void registerPhysic();
    void unregisterPhysic();
    void registerRegion(const FriseConfig* config);
    void unregisterRegion();
    void updatePolylineCollision(const Transform2d& transform);
    void updatePolylineCollision(const Vec2d& delta);
    void updateVisualPolyline(const Transform2d& transform);
    void updateFluidData(const Transform2d& transform);
    void updateFluidData(const Vec2d& delta);
    void syncMovingCollisions();
    void updateMovingCollisions();
    void initializeMovingPolylinesAfterRecomputeData();
    void processUpdateFluid(const FriseConfig* config, f32 dt);
    // After a cooked load: the water's frieze and the material its edges
    // are drawn with.
    void initDataCooked_InFluid();
    // Every water edge drawn with a copy of the texture configuration's
    // material (a default one without it), the frieze's shader override set
    // on it.
    void setFluidMaterials(const FriseTextureConfig* texture);
    // A water frieze hands the water events to its water data.
    void onFluidEvent(Event* event);
    // The meshes' local-to-world matrix and world boxes for a transform, or
    // moved by a delta.
    void updateMeshMatrixAndAabb(const Transform2d& transform);
    void updateMeshMatrixAndAabb(const Vec2d& delta);

    // ---- mesh elements and the overlay mesh (FriseRecompute.cpp,
    // FriseOverlayMesh.cpp)
    // Adds an element drawing indexCount indices with a copy of the texture
    // configuration's material (the frieze's shader override set on it, the
    // configuration's UV scrolling and rotation on its two layers) and
    // returns the element's new index buffer (null without an adapter).
    ZOR_IndexBuffer* addMeshElement(ZOR_Mesh& mesh, const FriseTextureConfig& texture, u32 indexCount) const;
    // The overlay mesh of the build buffers' overlay lists, drawn with the
    // given texture configuration; none (and emptied lists) for two
    // vertices or indices or fewer.
    void buildMesh_Overlay(const FriseConfig& config, u32 textureIndex);
    void buildMesh_OverlayFinal(const FriseConfig& config);
    // The box grown on every side by the larger vertex-animation amplitude.
    static void growAabbLocalFromVertexAnim(const FriseConfig* config, AABB& box);
    // animGlobalSync drawn uniformly in [0, 2 pi) from the shared generator.
    void randomizeAnimGlobalSync();
    // Eight displacement vectors for the overlay's top corners at the
    // current time, written into the overlay mesh's constant registers.
    void setMeshOverlayDataMatrix(const VertexAnim& anim);
    static constexpr u32 OverlayDisplacementCount = 8;
    // The animated mesh's motion constants: its first element's material
    // gets (time, global phase, speed, rotation phase) and (shader factor,
    // 0, 0, 0); the global phase is drawn first when unset.
    void setMeshAnimConstants(const VertexAnim& anim);
    // Queues the overlay mesh at the frieze's depth (FriseRender.cpp).
    void batchOverlayMesh(const vector<View*>& views, const GFXPrimitiveParam& param, f32 depth);

    // ---- transform (Frise.cpp)
    // The transform the built data lives in.
    Transform2d getCurrentTransform() const;
    void processUpdateTransform();
    void processUpdateTranslate(const Vec3d& oldPos);
    void updateTranslated(const Vec3d& oldPos);
    void updateTransformationFromLocalToWorld();
    void checkUpdateTransformForDataCooked();
    void setLocalToWorldMatrix(Matrix44* matrix) const;
    static void transformLocalAabbToWorld(const AABB& local, AABB& world, const Transform2d& transform);
    // Per-axis scale and rotation of a transform as the cooked check
    // compares them.
    static Vec2d getTransformScale(const Transform2d& transform);
    static f32 getTransformRotation(const Transform2d& transform);

    // ---- events and update helpers
    void requestUpdate();
    void addEventListener(const ActorRef& actor);
    void removeEventListener(const ActorRef& actor);
    void resetGFXPrimitiveParamRunTime();

    // ---- state
    bool isRecomputePending() const { return (m_friseFlags & FriseFlag_RecomputePending) != 0; }
    void setRecomputePending(bool on)
    {
        m_friseFlags =
            on ? u8(m_friseFlags | FriseFlag_RecomputePending) : u8(m_friseFlags & ~FriseFlag_RecomputePending);
    }
    bool isPhysicsRegistered() const { return (m_friseFlags & FriseFlag_PhysicsRegistered) != 0; }
    bool isRegionRegistered() const { return m_regionRegistered != 0; }
    bool isEnabled() const { return m_enabled; }
    bool isCollisionDisabled() const { return m_collisionDisabled; }
    bool isMoving() const { return m_isMoving; }
    void setIsMoving(bool moving) { m_isMoving = moving; }
    bool isCooked() const { return m_isCooked; }
    u32 getSeed() const { return m_seed; }
    PolyPointList& getPointList() { return m_pointList; }
    const PolyPointList& getPointList() const { return m_pointList; }
    PolyLine& getVisualPolyline() { return m_visualPolyline; }
    const PolyLine& getVisualPolyline() const { return m_visualPolyline; }
    PolyPointList& getVisualPoints() { return m_visualPoints; }
    CollisionData* getCollisionData() const { return m_collisionData; }
    MeshBuildData* getMeshBuildData() const { return m_meshBuildData; }
    MeshStaticData* getMeshStaticData() const { return m_meshStaticData; }
    MeshAnimData* getMeshAnimData() const { return m_meshAnimData; }
    MeshOverlayData* getMeshOverlayData() const { return m_meshOverlayData; }
    MeshFluidData* getMeshFluidData() const { return m_meshFluidData; }

    // The run-time colour factor applied to everything the frieze draws
    // (tinting and fading a whole sub scene sets it): all four components,
    // or its alpha alone. A running fade overwrites it at its next step.
    void setAlpha(f32 alpha) { m_primitiveParamRunTime.m_colorFactor.m_a = alpha; }
    f32 getAlpha() const { return m_primitiveParamRunTime.m_colorFactor.m_a; }
    void setColorFactorRunTime(const Color& color) { m_primitiveParamRunTime.m_colorFactor = color; }
    const Color& getColorFactorRunTime() const { return m_primitiveParamRunTime.m_colorFactor; }

    // ---- drawing and run-time colour (FriseRender.cpp)
    // Queues the frieze's primitives into the views' z-lists.
    void renderFrieze(const vector<View*>& views);
    // Advances a running colour fade (EventShow); at its end disables the
    // frieze or requests its destruction when the event asked for it.
    void processUpdateColor(f32 dt);
    // Starts a colour fade from the current run-time colour.
    void startFade(const EventShow& show);
    // The shader template that replaces the water materials' own, from
    // materialOverridePath.
    void acquireMaterialOverride();
    void releaseMaterialOverride();

    // ---- fields (public for the build methods, the cooking tool and tests)
    f32 m_elapsedTime = 0.0f;
    u32 m_seed = 0;
    u32 m_randomState[2] = {0, 0};
    vector<i32, MemoryId::mId_Vector> m_meshChoices;
    PolyPointList m_pointList;
    u32 m_pipeEndMode = 0;
    bool m_primitiveParamIsDefault = true;
    GFXPrimitiveParam m_primitiveParam;
    GFXPrimitiveParam m_primitiveParamRunTime;
    f32 m_depthOffset = 0.0f;
    f32 m_uvXStart = 0.0f;
    f32 m_uvYStart = 0.0f;
    bool m_uvXFlip = false;
    bool m_uvYFlip = false;
    f32 m_uvYSize = 1.0f;
    Vec2d m_fillUvOffset = Vec2d(0.0f, 0.0f);
    Vec2d m_fillOffset = Vec2d(0.0f, 0.0f);
    f32 m_animGlobalSync = 0.0f;
    u32 m_atlasIndex = 0;
    u32 m_atlasSubIndex = 0;
    f32 m_heightScale = 1.0f;
    bool m_isMoving = false;
    u32 m_movingFrame = 0;
    ZoneLock m_zoneLock = ZoneLock_ByDirection;
    bool m_extremityStartHalf = false;
    bool m_extremityStopHalf = false;
    Path m_materialOverridePath;
    const GFXMaterialShader_Template* m_materialOverride = nullptr;
    bool m_isCooked = false;
    Transform2d m_cookedTransform;
    f32 m_cookedDepth = 0.0f;
    f32 m_zMin = 0.0f;
    f32 m_zMax = 0.0f;
    RecomputeData* m_recomputeData = nullptr;
    bool m_collisionDisabled = false;
    u8 m_friseFlags = FriseFlag_RecomputePending;
    u32 m_regionRegistered = 0;
    f32 m_animPhase = 0.0f;
    f32 m_animSpeedFactor = 1.0f;
    f32 m_animShaderParam = 1.0f;
    MeshBuildData* m_meshBuildData = nullptr;
    MeshFluidData* m_meshFluidData = nullptr;
    MeshOverlayData* m_meshOverlayData = nullptr;
    MeshAnimData* m_meshAnimData = nullptr;
    MeshStaticData* m_meshStaticData = nullptr;
    Frieze3DBuildData* m_frieze3DBuildData = nullptr;
    Frieze3DRuntimeData* m_frieze3DRuntimeData = nullptr;
    CollisionData* m_collisionData = nullptr;
    PolyPointList m_visualPoints;
    PolyLine m_visualPolyline;
    Color m_fadeFrom = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color m_fadeTo = Color(1.0f, 1.0f, 1.0f, 1.0f);
    f32 m_fadeProgress = 1.0f;
    f32 m_fadeSpeed = 0.0f;
    bool m_disableAtFadeEnd = false;
    bool m_destroyAtFadeEnd = false;
    vector<ActorRef, MemoryId::mId_Vector> m_eventListeners;

    // ---- 3D friezes (3d/Frise3D.cpp)
    // The curve, its collision and the pieces of a 3D frieze.
    void buildFrieze3D(const FriseConfig& config, bool forCooking);
    // Fresh 3D records with the curve through the points (no pieces yet).
    void initFrieze3DCurve();
    // Lays the pieces out again from the loaded mesh resources.
    void generateFrieze3DRuntime();
    void clearFrieze3DData();
    // Queues the visible pieces; their boxes may have been refined.
    void renderFrieze3D(const vector<View*>& views, f32 depth, const GFXPrimitiveParam& param);
    // The pieces' matrix and boxes for the frieze's local-to-world matrix.
    void updateFrieze3DMatrix(const Matrix44& matrix, const Transform2d& transform);
    Frieze3DBuildData* getFrieze3DBuildData() const { return m_frieze3DBuildData; }
    Frieze3DRuntimeData* getFrieze3DRuntimeData() const { return m_frieze3DRuntimeData; }
    // Collision point lists of a build kept as the frieze's collision data.
    void keepCollision(const std::vector<FriseCollisionPointList>& lists, bool forCooking);

private:
    void serializeCooked(CSerializerObject* serializer, u32 flags);
    // Cooked records read from a file are checked against the configuration
    // once it is known (index lists naming no texture configuration or
    // reaching past their vertices are dropped).
    void checkCookedData();

    bool m_enabled = true;
};
} // namespace ZOR
