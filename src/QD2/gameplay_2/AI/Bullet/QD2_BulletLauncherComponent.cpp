#include "QD2/gameplay_2/AI/Bullet/QD2_BulletLauncherComponent.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Tweening/TweenComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ZOR
{
namespace BulletLauncherDetail
{
constexpr u32 k_tweenTimedLaunch = 0x100u;
constexpr u32 k_poolCount = 1u;
constexpr u32 k_poolMax = 10u;

template <typename T>
T* castLauncherEvent(Event* event)
{
    return IRTTIObject::SafeDynamicCast<T>(event, T::GetClassCRCStatic());
}
} // namespace BulletLauncherDetail

using namespace BulletLauncherDetail;

void QD2_BulletLauncherComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("bulletPath", m_bulletPath);
    serializer->Serialize("launchBone", m_launchBone);
    serializer->Serialize("launchDepthOffset", m_launchDepthOffset);
    serializer->Serialize("spareLauncherFlag", m_spareLauncherFlag);
    serializer->Serialize("idleAnim", m_idleAnim);
    serializer->Serialize("launchAnim", m_launchAnim);
    serializer->Serialize("openAnim", m_openAnim);
    serializer->Serialize("launchFromOpenAnim", m_launchFromOpenAnim);
    serializer->Serialize("closeAnim", m_closeAnim);
    serializer->Serialize("timedLaunch", m_timedLaunch);
    serializer->Serialize("launchOnTrigger", m_launchOnTrigger);
    serializer->Serialize("keepBulletDepth", m_keepBulletDepth);
    serializer->Serialize("launchSpeedFactor", m_launchSpeedFactor);
    serializer->Serialize("forwardLinks", m_forwardLinks);
}

void QD2_BulletLauncherComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (!serializer->meetsConditionFlags(flags, 0xC3u))
        return;
    serializer->OpenGroupSuper("TimedSpawnerData");
    m_timerData.serializeFields(serializer);
    serializer->CloseGroupSuper("TimedSpawnerData");
    serializer->Serialize("timerActiveAtStart", m_timerActiveAtStart);
    serializer->Serialize("copyColors", m_copyColors);
    serializer->Serialize("sendOpenEvent", m_sendOpenEvent);
    serializer->Serialize("disablePhysicsWhileHeld", m_disablePhysicsWhileHeld);
}

const QD2_BulletLauncherComponent_Template* QD2_BulletLauncherComponent::getLauncherTemplate() const
{
    return getTemplateAs<QD2_BulletLauncherComponent_Template>();
}

void QD2_BulletLauncherComponent::onActorLoaded(Pickable::HotReloadType)
{
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_animComponent = m_actor->GetComponent<AnimLightComponent>();
    m_tweenComponent = m_actor->GetComponent<TweenComponent>();
    m_actor->registerEvent(QD2_EventBulletLaunch::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_timer.initialize(m_actor, &m_timerData, nullptr);
    m_timer.setActivate(m_timerActiveAtStart, true);
    m_timer.setCountOnly(true);
}

void QD2_BulletLauncherComponent::onFinalizeLoad()
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t == nullptr || t->m_bulletPath.isEmpty() || m_actor == nullptr)
        return;
    if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
        pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), t->m_bulletPath, k_poolCount,
                                  k_poolMax);
}

void QD2_BulletLauncherComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    if (m_heldBullet.getActor() == nullptr && m_nextBullet.getActor() == nullptr)
        spawnBullet();
    m_launchMargin = 1.0f / 60.0f;
}

void QD2_BulletLauncherComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t == nullptr)
        return;
    m_launchBoneIndex = 0xFFFFFFFFu;
    if (m_animComponent != nullptr && t->m_launchBone.isValid())
    {
        const i32 index = m_animComponent->getBoneIndex(t->m_launchBone);
        if (index >= 0)
            m_launchBoneIndex = u32(index);
    }
    if (t->m_timedLaunch && m_tweenComponent != nullptr)
        m_tweenComponent->setFlag(u16(k_tweenTimedLaunch), true);
    if (t->m_idleAnim.isValid())
        enterState(State_Idle, t->m_idleAnim);
}

void QD2_BulletLauncherComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    destroyBullets();
    m_pendingLaunches = 0;
}

void QD2_BulletLauncherComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    destroyBullets();
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t != nullptr && !t->m_bulletPath.isEmpty() && m_actor != nullptr)
        if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
            pools->unregisterForRequest(m_actor->getRef(), t->m_bulletPath);
}

void QD2_BulletLauncherComponent::queueLaunch()
{
    m_pendingLaunches = std::min(m_pendingLaunches + 1u, MaxPendingLaunches);
}

void QD2_BulletLauncherComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (event == nullptr || t == nullptr)
        return;
    if (event->IsClassCRC(QD2_EventBulletLaunch::GetClassCRCStatic()))
        queueLaunch();
    else if (const auto* trigger = castLauncherEvent<EventTrigger>(event))
    {
        if (t->m_timedLaunch)
            m_timer.setActivate(trigger->getActivated(), true);
        else if (t->m_launchOnTrigger)
            queueLaunch();
    }
    else if (const auto* generic = castLauncherEvent<EventGeneric>(event))
    {
        if (generic->getId() == StringID("close"))
        {
            if (m_state != State_Closing)
                enterState(State_Closing, t->m_closeAnim);
        }
        else if (generic->getId() == StringID("open"))
            queueLaunch();
    }
}

void QD2_BulletLauncherComponent::spawnBullet()
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
    if (t == nullptr || pools == nullptr || t->m_bulletPath.isEmpty())
        return;
    Actor* bullet = pools->requestSpawn(t->m_bulletPath);
    if (bullet == nullptr)
        return;
    m_nextBullet = ActorRef(bullet->getRef());
    if (m_sendOpenEvent)
    {
        if (m_spawnCounter % 4u == 0u)
        {
            m_spawnCounter = 0;
            EventGeneric open;
            open.setId(StringID("open"));
            open.setSender(m_actor->getRef());
            bullet->onEvent(&open);
        }
        ++m_spawnCounter;
    }
}

void QD2_BulletLauncherComponent::Update(f32 dt)
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t == nullptr || m_actor == nullptr)
        return;
    updateState(dt);
    if (t->m_timedLaunch)
    {
        m_timer.update(dt);
        if (m_timer.hasSpawnedThisFrame())
            queueLaunch();
    }
    if (m_pendingLaunches > 0)
    {
        QD2_EventBulletLaunch launch;
        launch.setSender(m_actor->getRef());
        launchBullet(&launch);
    }
}

void QD2_BulletLauncherComponent::launchBullet(QD2_EventBulletLaunch* event)
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t == nullptr || m_actor == nullptr || m_heldBullet.getActor() != nullptr)
        return;
    Actor* bullet = m_nextBullet.getActor();
    if (bullet == nullptr)
    {
        m_nextBullet = ActorRef();
        spawnBullet();
        return;
    }
    if (bullet->hasStatus(Pickable::Status_Loading))
        return;
    if (bullet->getScene() == nullptr)
    {
        const World* world = m_actor->getWorld();
        Scene* scene = world != nullptr ? world->getRootScene() : m_actor->getScene();
        if (scene != nullptr)
            scene->registerPickable(bullet);
    }
    if (t->m_keepBulletDepth)
        m_savedDepth = bullet->getDepth();
    Vec3d pos = m_actor->getPos();
    pos.z += t->m_launchDepthOffset;
    bullet->setPos(pos);
    bullet->setIsFlipped(m_actor->isFlipped());
    bullet->setAngle(m_actor->getAngle());
    AIUtils::setAlwaysActive(bullet, true);
    if (m_disablePhysicsWhileHeld)
        if (PhysComponent* phys = bullet->GetComponent<PhysComponent>())
            phys->setDisabled(true);
    if (m_copyColors && m_animComponent != nullptr)
        if (GraphicComponent* graphic = bullet->GetComponent<GraphicComponent>())
        {
            GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
            param.m_colorFactor = m_animComponent->getGFXPrimitiveParam().m_colorFactor;
            param.m_colorFog = m_animComponent->getGFXPrimitiveParam().m_colorFog;
            graphic->setGFXPrimitiveParam(param);
        }
    if (t->m_forwardLinks && m_linkComponent != nullptr)
        if (LinkComponent* bulletLinks = bullet->GetComponent<LinkComponent>())
            for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
            {
                Pickable* child = SceneObjectPathUtils::getObjectFromRelativePath(m_actor, entry.m_path);
                if (child == nullptr ||
                    IRTTIObject::SafeDynamicCast<Actor>(child, Actor::GetClassCRCStatic()) == nullptr)
                    continue;
                LinkComponent::ChildEntry& added = bulletLinks->addRuntimeChild(child);
                for (const LinkComponent::TagValue& tag : entry.m_tags)
                    added.addTag(tag);
            }
    bullet->setEnabled(false);
    bullet->onEvent(event);
    m_heldBullet = m_nextBullet;
    m_nextBullet = ActorRef();
    if (m_state != State_Launching && m_state != State_LaunchingFromOpen)
    {
        if (m_state == State_Open && t->m_launchFromOpenAnim.isValid())
            enterState(State_LaunchingFromOpen, t->m_launchFromOpenAnim);
        else
            enterState(State_Launching, t->m_launchAnim);
    }
}

void QD2_BulletLauncherComponent::freeBullet()
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (Actor* bullet = m_heldBullet.getActor(); bullet != nullptr && t != nullptr)
    {
        const f32 angle = m_actor->getAngle();
        Vec2d dir(std::cos(angle), std::sin(angle));
        if (m_actor->isFlipped())
            dir = -dir;
        QD2_EventSetDirection direction;
        direction.setSender(m_actor->getRef());
        direction.setDirection(dir * t->m_launchSpeedFactor);
        direction.setLaunchFactor(1.0f);
        direction.setSweep(false);
        direction.setSpareFlag(false);
        bullet->onEvent(&direction);
        if (m_disablePhysicsWhileHeld)
            if (PhysComponent* phys = bullet->GetComponent<PhysComponent>())
                phys->setDisabled(false);
        bullet->setDepth(t->m_keepBulletDepth ? m_savedDepth : bullet->getDepth() - t->m_launchDepthOffset);
    }
    if (m_pendingLaunches > 0)
        --m_pendingLaunches;
    m_heldBullet = ActorRef();
    spawnBullet();
}

f32 QD2_BulletLauncherComponent::closeAnimLength() const
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (m_animComponent == nullptr || t == nullptr || !t->m_closeAnim.isValid())
        return 0.0f;
    const SubAnim* sub = m_animComponent->getSubAnimSet().getSubAnim(t->m_closeAnim);
    if (sub == nullptr || sub->getTemplate() == nullptr)
        return 0.0f;
    return sub->getTemplate()->m_stopTime - sub->getTemplate()->m_startTime;
}

void QD2_BulletLauncherComponent::enterState(State state, const StringID& anim)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(anim, 0xFFFFFFFFu, false, 0);
}

void QD2_BulletLauncherComponent::updateState(f32)
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    if (t == nullptr)
        return;
    // Without an animation a launch has nothing to wait for.
    const bool finished = m_animComponent == nullptr || m_animComponent->isSubAnimFinished();
    const f32 c = closeAnimLength();
    f32 n = FLT_MAX;
    if (m_pendingLaunches > 0)
        n = 0.0f;
    else if (t->m_timedLaunch)
        n = m_timer.getNextSpawnDelay();
    switch (m_state)
    {
    case State_Launching:
        updateLaunch();
        if (finished)
        {
            freeBullet();
            if (n + m_launchMargin <= c)
                enterState(State_Open, t->m_openAnim);
            else
                enterState(State_Closing, t->m_closeAnim);
            m_launchMargin = 0.0f;
        }
        break;
    case State_LaunchingFromOpen:
        updateLaunch();
        if (finished)
        {
            freeBullet();
            enterState(State_Open, t->m_openAnim);
        }
        break;
    case State_Open:
        if (c < n)
            enterState(State_Closing, t->m_closeAnim);
        break;
    case State_Closing:
        if (finished)
            enterState(State_Idle, t->m_idleAnim);
        break;
    default:
        break;
    }
}

void QD2_BulletLauncherComponent::updateLaunch()
{
    const QD2_BulletLauncherComponent_Template* t = getLauncherTemplate();
    Actor* bullet = m_heldBullet.getActor();
    if (bullet == nullptr || t == nullptr)
        return;
    if (!bullet->isEnabled())
        bullet->setEnabled(true);
    // A failed bone query leaves its default (0, 0).
    Vec2d bonePos(0.0f, 0.0f);
    if (m_animComponent != nullptr && m_launchBoneIndex != 0xFFFFFFFFu &&
        !m_animComponent->getBonePos(m_launchBoneIndex, bonePos))
        bonePos = Vec2d(0.0f, 0.0f);
    bullet->set2DPos(bonePos);
    bullet->setDepth(m_actor->getDepth() + t->m_launchDepthOffset);
    bullet->setIsFlipped(m_actor->isFlipped());
    bullet->setAngle(m_actor->getAngle());
}

void QD2_BulletLauncherComponent::destroyBullets()
{
    for (ActorRef* ref : {&m_heldBullet, &m_nextBullet})
    {
        if (Actor* bullet = ref->getActor())
            bullet->requestDestruction();
        *ref = ActorRef();
    }
}
} // namespace ZOR
