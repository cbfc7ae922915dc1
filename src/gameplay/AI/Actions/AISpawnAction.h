#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Angle.h"
#include "core/object/ObjectRef.h"
#include "gameplay/AI/Actions/AIAction.h"

// The classic AI action that makes its actor produce others (projectiles,
// debris, offspring): every activation takes a batch of actors of one actor
// file from the spawn pools, waits until each is ready, then places it at
// the spawner (or at one of its bones), orients it, tells it who spawned it
// and adds it to the world's root scene. It finishes once its batch is
// placed; one batch at a time.

namespace ZOR
{
class ActorSpawnPoolManager;
class AISpawnAction_Template;

class AISpawnAction : public AIAction
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISpawnAction, AIAction)
    ZOR_DECLARE_SERIALIZE()

public:
    // Upper bounds of one batch and of the pool sizes asked for.
    static constexpr u32 MaxSpawnCount = 1024;
    static constexpr u32 MaxPoolSize = 4096;

    AISpawnAction() = default;
    ~AISpawnAction() override;

    // Copies the template's event; listens for EventSetOriginalSender.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void validate(bool& ok) override { (void)ok; }
    // Registers with the pools; the first batch with spawn-on-load.
    void onFinalizeLoad() override;
    // Leaves the pools and destroys the actors still pending.
    void onStartDestroy() override;
    void onActorClearComponents() override;
    // Places the pending actors that are ready; finished once none is left.
    void update(f32 dt) override;
    void onEvent(Event* event) override;
    void onActivate() override;

    // Takes a batch from the pools (nothing while one is pending).
    void requestSpawn();
    // The candidate angle closest to the spawner's facing, flipped with the
    // spawner and offset; false (out left as it was, then flipped and
    // offset) without candidates.
    bool getSpawnAngle(f32& out) const;

    u32 getPendingCount() const { return m_pending.size(); }
    const ObjectRef& getOriginalSender() const { return m_originalSender; }
    // The pools spawned from; by default those of the running actors
    // manager.
    void setSpawnPools(ActorSpawnPoolManager* pools) { m_pools = pools; }

private:
    const AISpawnAction_Template* spawnTemplate() const;
    ActorSpawnPoolManager* getPools() const;
    Vec3d getSpawnPos() const;

    Event* m_event = nullptr; // owned copy of the template's
    ObjectRef m_originalSender;
    SafeArray<ObjectRef, 8> m_pending;
    ActorSpawnPoolManager* m_pools = nullptr;
};

class AISpawnAction_Template : public AIAction_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AISpawnAction_Template, AIAction_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(AISpawnAction)

public:
    AISpawnAction_Template() = default;
    ~AISpawnAction_Template() override;

    // Empty: nothing is spawned.
    Path m_spawnPath;
    StringID m_spawnBone = StringID(StringID::InvalidId);
    // Given to every placed actor; owned.
    Event* m_event = nullptr;
    u32 m_spawnCount = 1;
    Vec2d m_spawnOffset = Vec2d(0.0f, 0.0f);
    vector<Angle> m_spawnAngles;
    Angle m_spawnAngleOffset;
    bool m_inheritAlwaysActive = false;
    // Per actor of a batch: kept ready in the pool, and the pool's maximum.
    u32 m_poolPreallocFactor = 1;
    u32 m_poolMaxFactor = 2;
    bool m_spawnOnLoad = false;
};
} // namespace ZOR
