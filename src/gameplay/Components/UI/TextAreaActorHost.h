#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/display/FontTextArea.h"

// The in-game host of the actors a text area embeds ("[actor:]" and
// "[icon:]" blocks): they are spawned from the actor spawn pools with the
// owner as requester, registered in the owner's scene by the spawner step,
// kept hidden and bound to the owner until they are ready, and then placed,
// shown, enabled and drawn as the text area asks. Actors are held by
// reference: one destroyed elsewhere only stops being alive.

namespace ZOR
{
class Actor;
class ActorComponent;
class ActorSpawnPoolManager;

class TextAreaActorHost : public FontTextAreaActorHost
{
public:
    TextAreaActorHost() = default;
    ~TextAreaActorHost() override;
    TextAreaActorHost(const TextAreaActorHost&) = delete;
    TextAreaActorHost& operator=(const TextAreaActorHost&) = delete;

    // The actor whose scene, resources and binds the embedded actors use.
    void setOwner(Actor* owner) override { m_owner = owner; }
    Actor* getOwner() const { return m_owner; }
    // The pools spawned from; by default those of the running actors
    // manager.
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }
    // The actor of a handle, null when it is gone or unknown.
    Actor* getActor(u32 handle) const;
    u32 getActorCount() const { return m_entries.size(); }

    bool actorExists(const Path& path) override;
    u32 spawnActor(const Path& path, const Vec3d& position) override;
    bool isAlive(u32 actor) override { return getActor(actor) != nullptr; }
    bool isReady(u32 actor, const Vec3d& position, bool measured) override;
    void measure(u32 actor, AABB& localBox, Vec2d& initialScale) override;
    void setEnabled(u32 actor, bool enabled) override;
    void place(u32 actor, const Vec3d& position, const Vec2d& scale, f32 angle, f32 alpha) override;
    void draw(u32 actor, const vector<View*>& views, f32 depth, u32 ownerUpdateState) override;
    void destroyActor(u32 actor) override;
    void updateSpawners() override;
    void sendShow(u32 actor, f32 alpha) override;
    void sendViewportVisibility(u32 actor, u32 mask) override;

    // Whether the actor is still being created (not loaded yet).
    static bool isBeingCreated(const Actor& actor);

    // A component class that takes the depth of the text area drawing its
    // actor, as the graphic component and the text box component do; text
    // boxes of the game register theirs at start-up. A class registered
    // twice is taken once.
    using DepthSetter = void (*)(ActorComponent* component, f32 depth);
    static void addDepthReceiver(u32 classId, DepthSetter setter);

private:
    struct Entry
    {
        u32 m_handle = 0;
        ActorRef m_actor;
        Path m_path;
        bool m_bound = false;
    };

    const Entry* find(u32 handle) const;
    ActorSpawnPoolManager* getPools() const;
    void release(u32 index);

    Actor* m_owner = nullptr;
    ActorSpawnPoolManager* m_pools = nullptr;
    vector<Entry> m_entries;
    u32 m_lastHandle = 0;
};
} // namespace ZOR
