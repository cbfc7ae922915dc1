#include "gameplay/Components/Drc/TouchScreenInputComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/DRCInteractManager.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

#include <cmath>

namespace ZOR
{
namespace
{
// The touch circle tested against the shape.
constexpr f32 TouchRadius = 0.01f;
// The player iterator's kind filter of the gameplay players.
constexpr u32 GameplayPlayers = 0x10000;
} // namespace

ActorComponent* TouchScreenInputComponent_Template::createComponent() const
{
    return TouchScreenInputComponent::CreateNewObjectStatic();
}

u32 TouchScreenInputComponent_Template::getComponentClassCRC() const
{
    return TouchScreenInputComponent::GetClassCRCStatic();
}

void TouchScreenInputComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeComponent_Template");
    ShapeComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeComponent_Template");
    serializer->Serialize("interactPriority", m_interactPriority);
    serializer->Serialize("anyDepth", m_anyDepth);
    serializer->Serialize("positionBone", m_positionBone);
}

TouchScreenInputComponent::~TouchScreenInputComponent()
{
    unregisterObject();
}

void TouchScreenInputComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeComponent");
    ShapeComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeComponent");
}

void TouchScreenInputComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ShapeComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventDRCInteract::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventDisableDRCInteraction::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventQueryDRCInteractPosition::GetClassCRCStatic(), this);
}

void TouchScreenInputComponent::onBecomeActive()
{
    ShapeComponent::onBecomeActive();
    registerObject();
}

void TouchScreenInputComponent::onBecomeInactive()
{
    ShapeComponent::onBecomeInactive();
    unregisterObject();
    if ((m_flags & Flag_Touching) != 0 && m_actor != nullptr)
    {
        EventDRCSwipeEnd end;
        end.setSender(m_actor->getRef());
        m_actor->onEvent(&end);
    }
    m_flags &= static_cast<u8>(~(Flag_Touching | Flag_BeganOnShape));
    m_holdCounter = 0;
}

void TouchScreenInputComponent::onActorClearComponents()
{
    unregisterObject();
    ShapeComponent::onActorClearComponents();
}

void TouchScreenInputComponent::onEvent(Event* event)
{
    ShapeComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (EventDRCInteract* interact = event->DynamicCast<EventDRCInteract>(EventDRCInteract::GetClassCRCStatic()))
        processInteract(interact);
    else if (EventDisableDRCInteraction* disable =
                 event->DynamicCast<EventDisableDRCInteraction>(EventDisableDRCInteraction::GetClassCRCStatic()))
        processEventDisableDRCInteraction(disable);
    else if (EventQueryDRCInteractPosition* query =
                 event->DynamicCast<EventQueryDRCInteractPosition>(EventQueryDRCInteractPosition::GetClassCRCStatic()))
        processQueryDRCInteractionPosition(query);
}

bool TouchScreenInputComponent::acceptsDepth() const
{
    const GameManager* game = GameManager::s_instance;
    if (getTemplate()->m_anyDepth || game == nullptr || m_actor == nullptr)
        return true;
    const PlayerIterator it(GameplayPlayers);
    u32 index = 0, end = 0, offset = 0;
    it.init(index, end, offset, game->getPlayerIteratorBase());
    it.browse(index, end, offset);
    if (index >= end)
        return true;
    const Player* player = game->getPlayer(it.slotOf(index, end, offset));
    const Actor* playerActor = player != nullptr ? player->getActor() : nullptr;
    if (playerActor == nullptr)
        return true;
    return DepthRange(playerActor->getDepth()) == DepthRange(m_actor->getDepth());
}

bool TouchScreenInputComponent::isTouchOnShape(const EventDRCInteract& interact) const
{
    return m_currentShape != nullptr &&
           AIUtils::isTouchInRegion(interact.getTouch(), m_currentShape, getShapePos(), m_actor->getAngle(),
                                    m_actor->getDepth(), false, TouchRadius, m_actor->getIs2D());
}

void TouchScreenInputComponent::processInteract(EventDRCInteract* interact)
{
    if (interact == nullptr || m_actor == nullptr || !acceptsDepth())
        return;
    const TouchData& touch = interact->getTouch();
    const f32 z = m_actor->getDepth();
    const Vec3d previous = TouchData::getWorldPos(touch.screenPrevPos, z);
    m_touchPos = TouchData::getWorldPos(touch.screenPos, z);
    m_screenPos = touch.screenPos;
    const Vec2d d(m_touchPos.x - previous.x, m_touchPos.y - previous.y);
    m_swipeLength = std::sqrt(d.x * d.x + d.y * d.y);
    m_swipeDir = m_swipeLength > 0.0f ? Vec2d(d.x / m_swipeLength, d.y / m_swipeLength) : Vec2d(0.0f, 0.0f);
    const bool onShape = isTouchOnShape(*interact);

    switch (touch.state)
    {
    case TouchData::State_Began:
        if (onShape)
            m_flags |= Flag_Touching | Flag_TapToReport | Flag_BeganOnShape;
        else
            m_flags &= static_cast<u8>(~(Flag_Touching | Flag_BeganOnShape));
        m_holdCounter = 0;
        m_flags &= static_cast<u8>(~Flag_SwipeEndToReport);
        break;
    case TouchData::State_Moved:
        if (!interact->getCheckRegion() || onShape)
        {
            m_flags |= Flag_Touching | Flag_SwipeToReport | Flag_BeganOnShape;
            m_holdCounter = 0;
        }
        else
        {
            if ((m_flags & Flag_Touching) != 0)
                m_flags |= Flag_SwipeToReport;
            m_flags &= static_cast<u8>(~Flag_BeganOnShape);
        }
        break;
    case TouchData::State_Ended:
    case TouchData::State_None:
        if (touch.state == TouchData::State_Ended && onShape)
            m_flags |= Flag_ReleaseToReport;
        if ((m_flags & Flag_Touching) != 0)
            m_flags |= Flag_SwipeEndToReport;
        m_flags &= static_cast<u8>(~(Flag_Touching | Flag_BeganOnShape));
        m_holdCounter = 0;
        break;
    default:
        break;
    }
    interact->setResult(sendInteract(interact->getSender()));
}

u32 TouchScreenInputComponent::sendInteract(ObjectRef sender)
{
    if (m_actor == nullptr)
        return 0;
    u32 response = 0;
    const Vec3d position = m_touchPos;
    const bool beganOnShape = (m_flags & Flag_BeganOnShape) != 0;
    if ((m_flags & Flag_Touching) != 0 && (m_flags & Flag_SwipeToReport) == 0)
    {
        if (m_holdCounter++ >= HoldInteractions - 1)
        {
            m_holdCounter = 0;
            m_swipeDir = Vec2d(0.0f, 0.0f);
            m_swipeLength = 0.0f;
            EventDRCHold hold;
            hold.setSender(sender);
            hold.setWorldPos(position);
            hold.setScreenPos(m_screenPos);
            hold.setStartedInside(beganOnShape);
            m_actor->onEvent(&hold);
            response = hold.getResult();
        }
    }
    if ((m_flags & Flag_TapToReport) != 0)
    {
        EventDRCTapped tap;
        tap.setSender(sender);
        tap.setWorldPos(position);
        tap.setScreenPos(m_screenPos);
        m_flags &= static_cast<u8>(~Flag_TapToReport);
        m_actor->onEvent(&tap);
        response = tap.getResult();
    }
    if ((m_flags & Flag_ReleaseToReport) != 0)
    {
        EventDRCReleased release;
        release.setSender(sender);
        release.setWorldPos(position);
        release.setScreenPos(m_screenPos);
        release.setWasSwiped((m_flags & Flag_SwipeToReport) != 0);
        m_flags &= static_cast<u8>(~Flag_ReleaseToReport);
        m_actor->onEvent(&release);
        response = release.getResult();
    }
    if ((m_flags & Flag_SwipeToReport) != 0)
    {
        EventDRCSwiped swipe;
        swipe.setSender(sender);
        swipe.setWorldPos(position);
        swipe.setScreenPos(m_screenPos);
        swipe.setSwipeDir(m_swipeDir);
        swipe.setSwipeLength(m_swipeLength);
        swipe.setStartedInside(beganOnShape);
        m_flags &= static_cast<u8>(~Flag_SwipeToReport);
        m_actor->onEvent(&swipe);
        response = swipe.getResult();
    }
    if ((m_flags & Flag_SwipeEndToReport) != 0)
    {
        m_flags &= static_cast<u8>(~Flag_SwipeEndToReport);
        EventDRCSwipeEnd end;
        end.setSender(sender);
        m_actor->onEvent(&end);
    }
    return response;
}

void TouchScreenInputComponent::processEventDisableDRCInteraction(EventDisableDRCInteraction* event)
{
    if (event->getDisable())
        unregisterObject();
    else
        registerObject();
}

void TouchScreenInputComponent::processQueryDRCInteractionPosition(EventQueryDRCInteractPosition* query) const
{
    const StringID& bone = getTemplate()->m_positionBone;
    if (m_animComponent == nullptr || !bone.isValid())
        return;
    const i32 index = m_animComponent->getBoneIndex(bone);
    Vec2d position;
    if (index >= 0 && m_animComponent->getBonePos(static_cast<u32>(index), position))
        query->setPosition(position);
}

void TouchScreenInputComponent::registerObject()
{
    if ((m_flags & Flag_Registered) != 0 || DRCInteractManager::ms_instance == nullptr || m_actor == nullptr)
        return;
    DRCInteractManager::ms_instance->registerActor(m_actor, getTemplate()->m_interactPriority);
    m_flags |= Flag_Registered;
}

void TouchScreenInputComponent::unregisterObject()
{
    if ((m_flags & Flag_Registered) == 0)
        return;
    if (DRCInteractManager::ms_instance != nullptr)
        DRCInteractManager::ms_instance->unregisterActor(m_actor);
    m_flags &= static_cast<u8>(~Flag_Registered);
}
} // namespace ZOR
