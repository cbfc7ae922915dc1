#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/object/BaseObject.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/actors/ActorHotReload.h"

#include <atomic>

// A world: one independently loaded set of scenes (a level, a menu set). Entry
// 0 of its scene list is the root scene read from the world's scene file and
// owned by the world; the others are the sub scenes that sub-scene actors
// embed. The world carries its activation and update flags, the progress of
// its load and destruction, and the transform that places its root scene.
//
// Finalizing a freshly loaded world, changing its activation and taking it
// apart run in slices of at most SliceSize pickables per call, so that the
// world manager can spread the work over frames. Only one sliced operation is
// in progress at a time.

namespace ZOR
{
class Frise;
class Pickable;
class Scene;
class SubSceneActor;

class World : public BaseObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(World, BaseObject, 0xC5218963u)

public:
    // Bits of the flag set.
    enum : u32
    {
        Flag_Active = 0x1,
        Flag_AlwaysActive = 0x2,
        Flag_AllowUpdate = 0x8,
        Flag_Loading = 0x10,
        Flag_Deleting = 0x20,
        Flag_Flip = 0x40,
        Flag_Loaded = 0x80,
        Flag_Finalized = 0x100,
        Flag_Destroyed = 0x200,
        Flag_LockResources = 0x400,
        // Older names of two bits.
        Flag_UpdateSwitch = Flag_AllowUpdate,
        Flag_Flipped = Flag_Flip,
    };
    // Sliced operations.
    enum : u32
    {
        Operation_Activation = 0,
        Operation_Finalize = 1,
        Operation_StartDestroy = 2,
    };
    // Pickables handled per call of a sliced operation.
    static constexpr u32 SliceSize = 300;
    static constexpr u32 NoCursor = 0xFFFFFFFFu;
    // Object kind of worlds.
    static constexpr u32 WorldObjectKind = 11;

    using SceneList = vector<Scene*, MemoryId::mId_Vector>;
    using PickableList = vector<Pickable*, MemoryId::mId_Vector>;

    World();
    // Deletes the root scene if it is still listed; leaves the world
    // manager's list; the scenes still listed forget it.
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- scenes
    // The first scene, or null.
    Scene* getRootScene() const { return m_scenes.size() != 0 ? m_scenes[0] : nullptr; }
    // Appends the scene and brings it to the world's state (load, finalize,
    // activation) unless a sub-scene actor drives it.
    void addScene(Scene* scene);
    // Takes the scene out of the list, keeping the others' order; a scene
    // that is not listed is left alone.
    void removeScene(Scene* scene);
    const SceneList& getScenes() const { return m_scenes; }
    u32 getSceneCount() const { return m_scenes.size(); }
    Scene* getSceneAt(u32 index) const { return m_scenes[index]; }
    const String8& getName() const { return m_name; }
    const Path& getPath() const { return m_path; }
    void setPath(const Path& path) { m_path = path; }

    // ---- life cycle
    // The root scene's onLoaded (once), then the cooked frieze connections of
    // every frieze of the world are linked.
    void onLoaded();
    // Finishes a sliced operation in progress, then finalizes at once.
    void finalizeLoad();
    // One slice of finalizing (at most SliceSize counted pickables).
    void finalizeLoadDelayed();
    // Finishes an activation slice in progress, then (de)activates at once.
    void setActive(bool active);
    // One slice of an activation change.
    void setActiveDelayed(bool active);
    // One slice of start-destroy (only for a finalized world). The world
    // manager takes the clearing of the finalized flag as its end.
    void onStartDestroyDelayed();
    // On the scene-loading thread just before deletion: destroys and deletes
    // the root scene of a loaded world.
    void onDestroy();
    // Re-initialises every actor and frieze in place (kind 2 with
    // fromCheckpoint, else 1).
    void reload(bool fromCheckpoint);
    // Carries out the pending unregistrations of every scene.
    void flushPending();
    // Empty hooks the world manager calls for active worlds that may update.
    void update(f32 dt) { (void)dt; }
    void postDraw() {}

    // ---- flags
    bool hasFlag(u32 bits) const { return (m_flags & bits) == bits; }
    void setFlag(u32 bits, bool on)
    {
        if (on)
            m_flags.fetch_or(u16(bits));
        else
            m_flags.fetch_and(u16(~bits));
    }
    u32 getFlags() const { return m_flags; }
    bool isActive() const { return hasFlag(Flag_Active); }
    bool isLoaded() const { return hasFlag(Flag_Loaded); }
    bool isFinalized() const { return hasFlag(Flag_Finalized); }
    bool isDestroyed() const { return hasFlag(Flag_Destroyed); }
    bool isLoading() const { return hasFlag(Flag_Loading); }
    bool isDeleting() const { return hasFlag(Flag_Deleting); }
    bool getAlwaysActiveContents() const { return hasFlag(Flag_AlwaysActive); }
    // Marks every pickable of every scene always active (or not).
    void setAlwaysActiveContents(bool on);
    // Puts one pickable into or takes it out of the world update's
    // always-active set; nothing for null or a 2D pickable (2D objects are
    // gathered every frame anyway), nor without a world manager.
    static void setPickableAlwaysActive(Pickable* pickable, bool on);
    bool getAllowUpdate() const { return hasFlag(Flag_AllowUpdate); }
    // Copies the flag into the update entry of every pickable.
    void setAllowUpdate(bool on);
    bool getUpdateSwitch() const { return getAllowUpdate(); }
    void setUpdateSwitch(bool on) { setAllowUpdate(on); }
    // False while loading; else whether the root scene is physically ready.
    bool isPhysicalReady() const;
    bool isSlicedOperationInProgress() const { return m_delayedCursor != NoCursor; }
    u32 getDelayedOperation() const { return m_delayedOperation; }
    u32 getDelayedCursor() const { return m_delayedCursor; }

    // ---- transform (the parent space of the root scene's 3D pickables)
    const Vec3d& getPos() const { return m_position; }
    void setPos(const Vec3d& pos) { m_position = pos; }
    f32 getAngle() const { return m_angle; }
    void setAngle(f32 angle) { m_angle = angle; }
    const Vec2d& getScale() const { return m_scale; }
    void setScale(const Vec2d& scale) { m_scale = scale; }
    bool isFlipped() const { return hasFlag(Flag_Flip); }
    void setFlipped(bool flipped) { setFlag(Flag_Flip, flipped); }

private:
    // Every pickable of the root scene and of its sub scenes, recursively.
    void gatherPickables(PickableList& out, bool sceneContentOnly) const;
    void endSlicedOperation();
    // Runs step on the next pickables of the sliced operation, at most
    // SliceSize counted ones; with skipDestroyed, pickables asked to be
    // destroyed are passed over uncounted. True once the list is walked.
    template <typename Step>
    bool stepSlice(bool skipDestroyed, Step&& step);
    // The world leaves the id server (once) and is marked destroyed.
    void markDestroyed();

    String8 m_name;
    Path m_path;
    // The scene-loading thread sets the loaded bit while the main thread reads
    // and sets the others (a world deleted while it loads is polled for the
    // end of its load): each change is one atomic step on the whole set.
    std::atomic<u16> m_flags{Flag_AllowUpdate};
    SceneList m_scenes;
    Vec3d m_position;
    f32 m_angle = 0.0f;
    Vec2d m_scale{1.0f, 1.0f};
    vector<ActorHotReload, MemoryId::mId_Vector> m_reloadActors;
    vector<Frise*, MemoryId::mId_Vector> m_reloadFriezes;
    PickableList m_reloadPickables;
    PickableList m_delayedPickables;
    vector<SubSceneActor*, MemoryId::mId_Vector> m_delayedSubSceneActors;
    u32 m_delayedCursor = NoCursor;
    u32 m_delayedOperation = Operation_Activation;
};
} // namespace ZOR
