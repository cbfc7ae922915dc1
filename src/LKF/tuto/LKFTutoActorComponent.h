#pragma once

#include "core/file/Path.h"
#include "core/math/Vec3d.h"
#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// Spawns a tutorial actor (a 2D hint) from its template, keeps it at the
// screen projection of its own actor, fades it in once it is in the scene,
// disables it while a game pad is connected and passes EventShow and
// EventPause on to it.

namespace ZOR
{
class LKFTutoActorComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKFTutoActorComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    // The owner whose tutorial actor is placed by the screen projection of
    // its position when it is put in the scene and follows its moves only.
    static constexpr u32 ProjectedOwnerName = 0x9FF62FD1u;

    LKFTutoActorComponent() = default;
    ~LKFTutoActorComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }

    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void Update(f32 dt) override;

    void registerSpawner();
    void unregisterSpawner();
    void spawnTuto();
    void checkTuto();

    ActorRef getTutoActor() const { return m_tutoActor; }
    bool isPoolRegistered() const { return m_poolRegistered; }
    bool isInScene() const { return m_inScene; }
    bool isReady() const { return m_ready; }

    // Kept in the data, not acted on.
    f32 m_reserved = 1.0f;

private:
    bool isProjectedOwner() const;

    Path m_tutoActorPath;
    ActorRef m_tutoActor;
    bool m_poolRegistered = false;
    bool m_inScene = false;
    bool m_ready = false;
    Vec3d m_anchorPos = Vec3d(0.0f, 0.0f, 0.0f);
};

class LKFTutoActorComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKFTutoActorComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKFTutoActorComponent)

public:
    Path m_tutoActorPath;
    f32 m_fadeInTime = 1.0f;
    f32 m_fadeInAlpha = 0.0f;
};
} // namespace ZOR
