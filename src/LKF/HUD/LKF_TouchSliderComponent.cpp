#include "LKF/HUD/LKF_TouchSliderComponent.h"

#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"

#include <cmath>
#include <cstring>

namespace ZOR
{
namespace
{
const LKF_TouchSliderComponent_Template kDefaultSliderTemplate;
} // namespace

void LKF_TouchSliderComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("slideDuration", m_slideDuration);
    serializer->Serialize("startOpen", m_startOpen);
    serializer->Serialize("applyStartState", m_applyStartState);
}

const LKF_TouchSliderComponent_Template* LKF_TouchSliderComponent::getSliderTemplate() const
{
    if (m_template == nullptr)
        return &kDefaultSliderTemplate;
    return getTemplateAs<LKF_TouchSliderComponent_Template>();
}

void LKF_TouchSliderComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    if (m_actor == nullptr)
        return;
    AIUtils::setAlwaysActive(m_actor, true);
    m_openPos = m_actor->get2DPos();
}

void LKF_TouchSliderComponent::measureSlide()
{
    f32 lastStep = 0.0f;
    f32 previousX = 0.0f;
    const BindHandler::ChildList& children = m_actor->getBindHandler().getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        const Actor* child = ActorRef(children[i]).getActor();
        if (child == nullptr || std::strstr(child->getUserFriendly().cStr(), "waypoint_") == nullptr)
            continue;
        const f32 x = child->get2DPos().x;
        lastStep = x - previousX;
        previousX = x;
    }
    if (lastStep != 0.0f)
        m_slideDistance = std::fabs(lastStep);
}

void LKF_TouchSliderComponent::startMove(bool toOpen, bool immediate)
{
    m_isOpen = toOpen;
    m_timer = 0.0f;
    m_targetPos = toOpen ? m_openPos : getClosedPos();
    m_moving = !immediate;
    if (immediate && m_actor != nullptr)
        m_actor->set2DPos(m_targetPos);
}

void LKF_TouchSliderComponent::open(bool immediate)
{
    startMove(true, immediate);
}

void LKF_TouchSliderComponent::close(bool immediate)
{
    startMove(false, immediate);
}

void LKF_TouchSliderComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_timer = 0.0f;
    m_moving = false;
    m_targetPos = Vec2d(0.0f, 0.0f);
    if (m_actor == nullptr)
        return;
    measureSlide();
    const LKF_TouchSliderComponent_Template* tpl = getSliderTemplate();
    if (tpl->m_applyStartState)
    {
        startMove(tpl->m_startOpen, true);
        // A panel that starts closed shows there and slides open.
        if (!tpl->m_startOpen)
            open(false);
        return;
    }
    startMove(m_isOpen, true);
}

void LKF_TouchSliderComponent::Update(f32 dt)
{
    if (!m_moving || m_actor == nullptr)
        return;
    const f32 duration = getSliderTemplate()->m_slideDuration;
    if (m_timer < duration)
    {
        m_timer += dt;
    }
    else
    {
        m_timer = duration;
        m_moving = false;
        if (!m_isOpen)
        {
            if (EventManager* events = Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr)
            {
                LKF_EventEndSliding ended;
                events->broadcastEvent(&ended);
            }
        }
    }
    // A slide of no duration reaches its target at once.
    const f32 t = duration > 0.0f ? std::fmin(m_timer / duration, 1.0f) : 1.0f;
    const Vec2d position = m_actor->get2DPos();
    m_actor->set2DPos(position + (m_targetPos - position) * t);
}
} // namespace ZOR
