#pragma once

#include "core/file/Path.h"
#include "core/math/AABB3d.h"
#include "core/types.h"
#include "engine/actors/Actor.h"

// SubSceneActor: an actor that holds a whole scene (loaded from its own file
// by the world manager, or stored inside the actor's cooked data) and carries
// it along: moving, turning, scaling, flipping or changing the depth of the
// actor does the same to every object of the sub scene. Events sent to it are
// passed on to the sub scene's objects, and its life-cycle steps drive the
// sub scene's, each after the actor's own.

namespace ZOR
{
class Scene;

class SubSceneActor : public Actor
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(SubSceneActor, Actor, 0x4FA40F09u)
    ZOR_DECLARE_SERIALIZE()

public:
    // m_viewType values and the view masks they give.
    static constexpr u32 ViewTypeCount = 6;
    static constexpr u32 DefaultViewType = 2;
    // The view mask of a view type (-1: none).
    static i32 viewMaskOfViewType(u32 viewType);

    SubSceneActor();
    // Deletes the sub scene if it is still held.
    ~SubSceneActor() override;

    // ---- overrides
    void onLoaded(HotReloadType kind) override;
    void onFinalizeLoad(bool hotReload) override;
    void onFinalizeLoadDelayed() override;
    void onStartDestroy(bool hotReload) override;
    void onStartDestroyDelayed() override;
    void finalizeReload(bool running, HotReloadType kind) override;
    void onDestroy(bool hotReload) override;
    void update(f32 dt) override;
    void onEvent(Event* event) override;
    void onSceneActive() override;
    void onSceneActiveDelayed() override;
    void onSceneInactive() override;
    void onSceneInactiveDelayed() override;
    void onPosChanged(const Vec3d& oldPos) override;
    void onDepthChanged(f32 oldDepth) override;
    void onAngleChanged(f32 oldAngle) override;
    void onAnglePosChanged(f32 oldAngle, const Vec3d& oldPos) override;
    void onScaleChanged(const Vec2d& oldScale) override;
    void onFlipChanged() override;
    void hotReload(ActorHotReload& reload, HotReloadType kind) override;

    // ---- slot added after the actor's
    virtual bool isZForced() const { return m_zLock; }

    // ---- sub scene
    Scene* getSubScene() const { return m_subScene; }
    // Installs a loaded scene: path, owner, world, and the scene catches up
    // with the actor's load, finalize and activation state.
    void setLoadedSubScene(Scene* scene);
    const Path& getSubScenePath() const { return m_subScenePath; }
    void setSubScenePath(const Path& path) { m_subScenePath = path; }
    bool getEmbedScene() const { return m_embedScene; }
    void setEmbedScene(bool embed) { m_embedScene = embed; }
    // The actors spawned into the sub scene destroy themselves.
    void deleteSpawnedActors();

    // ---- carrying the content along
    // The actor's 3D box and m_subSceneAABB become the box around the actor's
    // position and the 3D boxes of the sub scene's objects.
    void rebuildAABB();
    const AABB3d& getSubSceneAABB() const { return m_subSceneAABB; }
    void offsetSubScene(const Vec3d& delta);
    // Turns every object about the actor's position by angle ('pivot'
    // overrides the pivot when given).
    void rotateSubScene(f32 angle, Vec3d* pivot);
    // Turns every object about the actor's old position (its position minus
    // delta), then moves it by delta.
    void rotateAndOffsetSubScene(f32 angle, const Vec3d& delta);
    // Scales by the ratio (old scale + delta) / old scale on each axis.
    void scaleSubScene(const Vec2d& delta);
    void flipSubScene();

    // ---- options
    void setZLock(bool lock) { m_zLock = lock; }
    bool getSinglePiece() const { return m_singlePiece; }
    void setSinglePiece(bool singlePiece) { m_singlePiece = singlePiece; }
    u32 getViewType() const { return m_viewType; }
    void setViewType(u32 viewType) { m_viewType = viewType; }
    // Walking up from the scene holding this actor: true at the first owning
    // sub-scene actor that is single piece; false at the top or out of scene.
    bool isSinglePieceByHierarchy() const;
    // A pickable of the sub scene (not itself a sub-scene actor) gets the
    // view mask of m_viewType when forced or when it has none yet.
    void setViewMaskForPickable(Pickable* pickable, bool force) const;

private:
    // The position and angle an object of the sub scene takes from its
    // initial placement under this actor's current transform.
    void placeFromInitial(const Pickable* pickable, Vec3d& pos, f32& angle) const;

    bool m_embedScene = false;
    bool m_singlePiece = false;
    Path m_subScenePath;
    Scene* m_subScene = nullptr;
    u32 m_viewType = DefaultViewType;
    bool m_zLock = false;
    bool m_unusedSubSceneFlag = true;
    AABB3d m_subSceneAABB;
};

// The pickable as a sub-scene actor, or null.
inline SubSceneActor* asSubSceneActor(Pickable* pickable)
{
    return IRTTIObject::SafeDynamicCast<SubSceneActor>(pickable, SubSceneActor::s_classCRC);
}
} // namespace ZOR
