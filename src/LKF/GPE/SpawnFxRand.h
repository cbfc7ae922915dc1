#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/Components/Misc/ShapeComponent.h"

// Brings a battlefield area to life: at random intervals it picks a random
// point of its shape's box and plays a named effect there, or, with a shot
// actor configured and shooters linked (tag "Shooter"), spawns a shot at a
// randomly chosen shooter that fires at that point. Random numbers come from
// the shared Seeder.

namespace ZOR
{
class Actor;
class FXControllerComponent;

class LKF_SpawnFxRand : public ShapeComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SpawnFxRand, ShapeComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // A spawned shot and the point it is to fire at.
    struct SpawnFXRandStr
    {
        ActorRef m_shot;
        Vec3d m_target = Vec3d(0.0f, 0.0f, 0.0f);
    };

    LKF_SpawnFxRand() = default;
    ~LKF_SpawnFxRand() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return true; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    // Collects the shooters, then the first event at once.
    void onBecomeActive() override;
    void onBecomeInactive() override {}
    void onStartDestroy(bool hotReload) override;

    // One random event: a shot or an effect at a random point of the shape.
    void playFx();
    static void actorSpawner_SpawneeReadyCB(void* userData, Actor* spawned);

    f32 getTimer() const { return m_timer; }
    const vector<ActorRef>& getShooters() const { return m_shooters; }
    const vector<SpawnFXRandStr>& getPendingShots() const { return m_pendingShots; }
    ActorSpawner& getShotSpawner() { return m_shotSpawner; }
    // The point and the shooter index (-1: none) of the last event.
    const Vec3d& getLastTarget() const { return m_lastTarget; }
    i32 getLastShooterIndex() const { return m_lastShooterIndex; }

    StringID m_fxName;
    f32 m_minInterval = 0.0f;
    f32 m_maxInterval = 0.0f;
    Path m_shotPath;

private:
    f32 m_timer = 0.0f;
    FXControllerComponent* m_fxController = nullptr;
    ActorSpawner m_shotSpawner;
    vector<ActorRef> m_shooters;
    vector<SpawnFXRandStr> m_pendingShots;
    Vec3d m_lastTarget = Vec3d(0.0f, 0.0f, 0.0f);
    i32 m_lastShooterIndex = -1;
};

class LKF_SpawnFxRand_Template : public ShapeComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SpawnFxRand_Template, ShapeComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_SpawnFxRand)
};
} // namespace ZOR
