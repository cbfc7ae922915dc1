#pragma once

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "gameplay/Components/Common/TimedSpawner.h"

// Fires bullet actors (QD2_BulletAIComponent) from an animated launcher. One
// bullet is kept ready from the spawn pool of bulletPath; each queued launch
// (QD2_EventBulletLaunch, a trigger, an "open" EventGeneric or the timer)
// takes it into the launch animation, holds it at launchBone while that
// plays, then releases it with a QD2_EventSetDirection along the launcher's
// facing and prepares the next one. The animation states: idle, launching,
// launching from open, open and closing; the launcher stays open between
// launches that follow faster than its close animation.

namespace ZOR
{
class AnimLightComponent;
class LinkComponent;
class QD2_BulletLauncherComponent_Template;
class QD2_EventBulletLaunch;
class TweenComponent;

class QD2_BulletLauncherComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletLauncherComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum State : u32
    {
        State_None = 0,
        State_Idle = 1,
        State_Launching = 2,
        State_LaunchingFromOpen = 3,
        State_Open = 4,
        State_Closing = 5,
    };
    static constexpr u32 MaxPendingLaunches = 64;

    QD2_BulletLauncherComponent() = default;
    ~QD2_BulletLauncherComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    void spawnBullet();
    void launchBullet(QD2_EventBulletLaunch* event);
    void freeBullet();
    void updateState(f32 dt);
    void updateLaunch();
    void destroyBullets();
    // pendingLaunches + 1, at most MaxPendingLaunches.
    void queueLaunch();

    const QD2_BulletLauncherComponent_Template* getLauncherTemplate() const;
    u32 getState() const { return m_state; }
    u32 getPendingLaunches() const { return m_pendingLaunches; }
    const ActorRef& getHeldBullet() const { return m_heldBullet; }
    const ActorRef& getNextBullet() const { return m_nextBullet; }
    TimedSpawner& getTimer() { return m_timer; }

    // Cooked per instance.
    TimedSpawnerData m_timerData;
    bool m_timerActiveAtStart = false;
    bool m_copyColors = false;
    bool m_sendOpenEvent = false;
    bool m_disablePhysicsWhileHeld = true;

private:
    // Enters the state and plays its animation; nothing when already in it.
    void enterState(State state, const StringID& anim);
    f32 closeAnimLength() const;

    LinkComponent* m_linkComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    TweenComponent* m_tweenComponent = nullptr;
    TimedSpawner m_timer;
    u32 m_state = State_None;
    u32 m_launchBoneIndex = 0xFFFFFFFFu;
    ActorRef m_heldBullet;
    ActorRef m_nextBullet;
    u32 m_pendingLaunches = 0;
    f32 m_savedDepth = 0.0f;
    u32 m_spawnCounter = 0;
    f32 m_launchMargin = 0.0f;
};

class QD2_BulletLauncherComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(QD2_BulletLauncherComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(QD2_BulletLauncherComponent)

public:
    Path m_bulletPath;
    StringID m_launchBone;
    f32 m_launchDepthOffset = 0.0f;
    bool m_spareLauncherFlag = true;
    StringID m_idleAnim;
    StringID m_launchAnim;
    StringID m_openAnim;
    StringID m_launchFromOpenAnim;
    StringID m_closeAnim;
    bool m_timedLaunch = false;
    bool m_launchOnTrigger = false;
    bool m_keepBulletDepth = false;
    f32 m_launchSpeedFactor = 1.0f;
    bool m_forwardLinks = false;
};
} // namespace ZOR
