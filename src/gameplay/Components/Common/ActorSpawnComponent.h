#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"

// Gives its actor a fixed set of attached actors: one instance per template
// entry, taken from the spawn pools at the first activation or update (or
// once EventUndelaySpawn arrives when the spawn is delayed), put into the
// owner's scene once loaded and kept on the owner every frame: at one of its
// bones (its end with a name ending in "*"), at a point of one of its
// animation's polylines, or at the owner's position, plus an offset, taking
// the owner's scale, flip and angle as the entry asks. The attached actors
// follow the owner's running flag, receive its EventDisableCollision, and a
// force on one of them (EventForceOnActor) goes to the owner's polyline as
// EventForceTransfer. clear removes them.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "ActorSpawnComponent_Template", "delaySpawn": false,
//    "spawns": [{"actorPath": "...", "boneName": "hand*", "offset": [0, 1, 0],
//                "copyScale": true, "copyFlip": true, "copyAngle": true,
//                "keepOwnDepth": false}],
//    "alwaysActiveWithOwner": false}

namespace ZOR
{
class ActorSpawnPoolManager;
class AnimLightComponent;
class Event;
class EventForceOnActor;
class ActorSpawnComponent_Template;

class ActorSpawnComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorSpawnComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoBone = 0xFFFFFFFFu;

    // The state of one template entry.
    struct SpawnState
    {
        ActorRef m_actor;
        u32 m_boneIndex = NoBone;
        bool m_useBoneEnd = false;
        // Put into the scene.
        bool m_registered = false;
    };

    ActorSpawnComponent() = default;
    ~ActorSpawnComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onResourceReady() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    // Destroys the attached actors (an actor in a scene kept alive by a
    // KeepAliveComponent is sent EventDie instead, unless destroyNow) and
    // forgets them.
    void clear(bool destroyNow);
    void spawn();
    void updateAllSpawn();
    void updateAABB();

    const vector<SpawnState>& getSpawnStates() const { return m_spawnStates; }
    bool isSpawned() const { return m_spawned; }
    bool isWaitingForUndelay() const { return m_waitingForUndelay; }
    // The pools spawned from; by default those of the running actors
    // manager.
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }

private:
    const ActorSpawnComponent_Template* spawnTemplate() const;
    ActorSpawnPoolManager* getPools() const;
    void spawnOnce();
    void updateSpawn(u32 index);
    void readBoneInfo(u32 index);
    void sendEventToSpawns(Event* event);
    void processForceOnActor(const EventForceOnActor* event);

    bool m_spawned = false;
    bool m_waitingForUndelay = false;
    AnimLightComponent* m_animComponent = nullptr;
    vector<SpawnState> m_spawnStates;
    ActorSpawnPoolManager* m_pools = nullptr;
};

class ActorSpawnComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ActorSpawnComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ActorSpawnComponent)

public:
    // One attached actor.
    struct SpawnData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(SpawnData)
    public:
        // Empty: nothing for this entry.
        Path m_actorPath;
        // Empty for none; a trailing "*" names the bone's end point.
        String8 m_boneName;
        StringID m_polylineId = StringID(StringID::InvalidId);
        StringID m_pointId = StringID(StringID::InvalidId);
        bool m_copyScale = true;
        bool m_copyFlip = true;
        bool m_copyAngle = true;
        Vec3d m_offset = Vec3d(0.0f, 0.0f, 0.0f);
        bool m_keepOwnDepth = false;
    };

    ActorSpawnComponent_Template() = default;
    ~ActorSpawnComponent_Template() override = default;

    bool m_delaySpawn = false;
    vector<SpawnData> m_spawns;
    bool m_alwaysActiveWithOwner = false;
};
} // namespace ZOR
