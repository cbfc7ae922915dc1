#include "LKF/GPE/HookComponent.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/RopeComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"

namespace ZOR
{
void LKF_HookComponent::CanBeHookedItem::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->SerializeEnum("type", m_type);
}

void LKF_HookComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
}

void LKF_HookComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
    {
        serializer->Serialize("hookableTypes", m_hookableTypes, flags);
        serializer->Serialize("hookOffset", m_hookOffset);
        serializer->Serialize("hitSound", m_hitSound);
        serializer->Serialize("hookSound", m_hookSound);
    }
    serializer->endMeetsConditionFlags();
}

LKF_HookComponent::~LKF_HookComponent()
{
    unregisterGlobal();
}

void LKF_HookComponent::unregisterGlobal()
{
    if (!m_globalRegistered)
        return;
    m_globalRegistered = false;
    if (EventManager* events = GameManagerServices::eventManager())
        events->unregisterEvent(LKF_HookEvent::GetClassCRCStatic(), this);
}

void LKF_HookComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_detector = m_actor->GetComponent<PhantomDetectorComponent>();
    m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    if (!m_globalRegistered)
        if (EventManager* events = GameManagerServices::eventManager())
        {
            events->registerEvent(LKF_HookEvent::GetClassCRCStatic(), this);
            m_globalRegistered = true;
        }
}

void LKF_HookComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    LinkManager* links = LinkManager::s_instance;
    if (links == nullptr)
        return;
    const LinkManager::ObjectRefList* parents = links->getParents(m_actor->getRef());
    if (parents == nullptr)
        return;
    for (u32 i = 0; i < parents->size(); ++i)
    {
        Actor* parent = AIUtils::getActor((*parents)[i]);
        if (parent != nullptr && parent->GetComponent<LKF_RopeComponent>() != nullptr)
        {
            m_rope = ActorRef(parent->getRef());
            return;
        }
    }
}

void LKF_HookComponent::onStartDestroy(bool hotReload)
{
    ActorComponent::onStartDestroy(hotReload);
    clearHookedActor();
    unregisterGlobal();
}

bool LKF_HookComponent::isHookable(u32 type) const
{
    for (const CanBeHookedItem& item : m_hookableTypes)
        if (static_cast<u32>(item.m_type) == type)
            return true;
    return false;
}

void LKF_HookComponent::playSound(const StringID& sound) const
{
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (audio != nullptr && m_actor != nullptr)
        audio->helper_play(sound, m_actor->getRef());
}

void LKF_HookComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_detector == nullptr || m_actor == nullptr)
        return;
    const ActorList& inside = m_detector->getActorsInside();
    for (u32 i = 0; i < inside.size(); ++i)
    {
        const ActorRef ref = inside[i];
        bool held = false;
        for (const ActorRef& h : m_hookedActors)
            held = held || h == ref;
        Actor* actor = AIUtils::getActor(ref);
        if (held || actor == nullptr)
            continue;

        if (actor->GetComponent<LKF_Tavish>() != nullptr)
        {
            auto* movement = actor->GetComponent<StickToPolylinePhysComponent>();
            Actor* ropeActor = AIUtils::getActor(m_rope);
            auto* rope = ropeActor != nullptr ? ropeActor->GetComponent<LKF_RopeComponent>() : nullptr;
            if (movement != nullptr && rope != nullptr)
            {
                const f32 px = actor->get2DPos().x;
                const f32 hx = m_actor->get2DPos().x;
                const bool faces = (px <= hx && !actor->isFlipped()) || (px > hx && actor->isFlipped());
                if (faces)
                    rope->addSoftCol(movement->getSpeed().norm(), px > hx);
            }
            continue;
        }

        const auto* item = actor->GetComponent<LKF_InteractiveGenComponent>();
        if (item == nullptr)
            continue;
        const u32 kind = item->getInteractKind();
        const u32 status = item->getStatus();
        if (kind == LKF_InteractiveGenComponent::Kind_GrabOption)
        {
            if (status != LKF_InteractiveGenComponent::Status_Free)
            {
                const GameManager* game = GameManager::s_instance;
                const Actor* player = game != nullptr ? AIUtils::getActor(game->getMainActivePlayer()) : nullptr;
                const LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
                if (player == nullptr)
                    continue;
                if (tavish != nullptr && (tavish->getCarriedItem() == ref || tavish->getHeavyItem() == ref))
                    continue;
            }
        }
        else if (kind == LKF_InteractiveGenComponent::Kind_Grab || kind == LKF_InteractiveGenComponent::Kind_Use)
        {
            if (status != LKF_InteractiveGenComponent::Status_Free)
                continue;
        }
        else
        {
            continue;
        }
        if (!isHookable(item->getItemType()))
            continue;
        playSound(m_hookSound);
        m_hookedActors.push_back(ref);
        if (auto* movement = actor->GetComponent<StickToPolylinePhysComponent>())
            movement->setDisabled(true);
    }
}

void LKF_HookComponent::UpdateHookedActors(const Vec3d& position, f32 angle)
{
    if (m_actor == nullptr)
        return;
    m_actor->setAngleAndPos(angle, position);
    // The held items share the rope end's depth, as the hook itself does.
    const Vec2d offset = m_hookOffset.Rotate(angle);
    const Vec3d p(position.x + offset.x, position.y + offset.y, position.z);
    for (const ActorRef& ref : m_hookedActors)
    {
        if (Actor* item = AIUtils::getActor(ref))
            item->setAngleAndPos(angle, p);
    }
}

void LKF_HookComponent::clearHookedActor()
{
    for (u32 i = 0; i < m_hookedActors.size();)
    {
        Actor* item = AIUtils::getActor(m_hookedActors[i]);
        if (item == nullptr)
        {
            ++i;
            continue;
        }
        if (auto* movement = item->GetComponent<StickToPolylinePhysComponent>())
            movement->setDisabled(false);
        m_hookedActors.erase(m_hookedActors.begin() + i);
    }
}

void LKF_HookComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr)
        return;
    if (event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
    {
        const Actor* attacker = AIUtils::getActor(event->getSender());
        const bool side = attacker != nullptr && attacker->get2DPos().x > m_actor->get2DPos().x;
        Actor* ropeActor = AIUtils::getActor(m_rope);
        if (auto* rope = ropeActor != nullptr ? ropeActor->GetComponent<LKF_RopeComponent>() : nullptr)
        {
            playSound(m_hitSound);
            rope->addForce(side);
        }
    }
    else if (event->IsClassCRC(LKF_HookEvent::GetClassCRCStatic()))
    {
        const auto* hook = static_cast<const LKF_HookEvent*>(event);
        if (hook->getHooked() || AIUtils::getActor(event->getSender()) == nullptr)
            return;
        for (u32 i = 0; i < m_hookedActors.size(); ++i)
        {
            if (m_hookedActors[i].getValue() == event->getSender().getValue())
            {
                m_hookedActors[i] = m_hookedActors[m_hookedActors.size() - 1];
                m_hookedActors.pop_back();
                return;
            }
        }
    }
}
} // namespace ZOR
