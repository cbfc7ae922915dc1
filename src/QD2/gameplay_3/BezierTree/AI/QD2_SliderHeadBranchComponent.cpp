#include "QD2/gameplay_3/BezierTree/AI/QD2_SliderHeadBranchComponent.h"

#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
// ---- template

void QD2_SliderHeadBranchComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchComponent_Template");
    QD2_BezierBranchComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchComponent_Template");
    serializer->Serialize("swipeSensitivity", m_swipeSensitivity);
    serializer->Serialize("swipeTargetSmoothing", m_swipeTargetSmoothing);
    serializer->Serialize("swipeCursorFollow", m_swipeCursorFollow);
    serializer->Serialize("returnTargetSmoothing", m_returnTargetSmoothing);
    serializer->Serialize("returnCursorFollow", m_returnCursorFollow);
    serializer->Serialize("releaseDelay", m_releaseDelay);
}

QD2_BezierBranchComponent* QD2_SliderHeadBranchComponent_Template::createInstance() const
{
    return new QD2_SliderHeadBranchComponent();
}

u32 QD2_SliderHeadBranchComponent_Template::getInstanceClassCRC() const
{
    return QD2_SliderHeadBranchComponent::GetClassCRCStatic();
}

// ---- component

const QD2_SliderHeadBranchComponent_Template* QD2_SliderHeadBranchComponent::getSliderTemplate() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(QD2_SliderHeadBranchComponent_Template::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const QD2_SliderHeadBranchComponent_Template*>(m_template);
}

void QD2_SliderHeadBranchComponent::onHeadLoaded(Actor* head)
{
    stopListening();
    if (head == nullptr)
        return;
    head->registerEvent(EventDRCTapped::GetClassCRCStatic(), this);
    head->registerEvent(EventDRCSwiped::GetClassCRCStatic(), this);
    head->registerEvent(EventDRCSwipeEnd::GetClassCRCStatic(), this);
    m_listenedHead = ActorRef(head->getRef());
}

void QD2_SliderHeadBranchComponent::stopListening()
{
    if (Actor* head = m_listenedHead.getActor())
    {
        head->unregisterEvent(EventDRCTapped::GetClassCRCStatic(), this);
        head->unregisterEvent(EventDRCSwiped::GetClassCRCStatic(), this);
        head->unregisterEvent(EventDRCSwipeEnd::GetClassCRCStatic(), this);
    }
    m_listenedHead = ActorRef();
}

void QD2_SliderHeadBranchComponent::onStartDestroy()
{
    stopListening();
}

void QD2_SliderHeadBranchComponent::onDestroy()
{
    stopListening();
}

void QD2_SliderHeadBranchComponent::changeState(SliderState newState)
{
    if (newState == m_state || m_branch == nullptr)
        return;
    switch (newState)
    {
    case Sliding:
        m_branch->lockHeadForInteraction(StringID(GetClassCRCStatic()));
        m_smoothedTarget = m_branch->getLengthCursor();
        break;
    case Released:
        m_branch->unlockHead();
        break;
    case Returning:
        m_target = 1.0f;
        break;
    default:
        break;
    }
    m_state = newState;
    m_stateTime = 0.0f;
}

void QD2_SliderHeadBranchComponent::onEvent(Event* event)
{
    if (event == nullptr || m_branch == nullptr)
        return;
    if (event->IsClassCRC(EventDRCSwiped::GetClassCRCStatic()))
    {
        auto* swipe = static_cast<EventDRCSwiped*>(event);
        if (m_state != Sliding)
        {
            // Another interaction holds the head: the whole swipe is
            // ignored.
            if (m_branch->isHeadLocked())
                return;
            changeState(Sliding);
        }
        m_touchPos = swipe->getWorldPos().truncateTo2D();
        swipe->setResult(SwipeResult);
        return;
    }
    if (event->IsClassCRC(EventDRCSwipeEnd::GetClassCRCStatic()))
    {
        if (m_state == Sliding)
        {
            m_branch->unlockHead();
            m_state = Released;
            m_stateTime = 0.0f;
        }
        return;
    }
    if (event->IsClassCRC(QD2_EventBezierTreeHeadLocked::GetClassCRCStatic()))
    {
        const auto* locked = static_cast<const QD2_EventBezierTreeHeadLocked*>(event);
        if (locked->getLockerClassId() != StringID(GetClassCRCStatic()) && m_state != Idle)
        {
            m_state = Idle;
            m_stateTime = 0.0f;
        }
    }
}

void QD2_SliderHeadBranchComponent::update(f32 dt)
{
    updateState(dt);
}

void QD2_SliderHeadBranchComponent::updateState(f32 dt)
{
    const QD2_SliderHeadBranchComponent_Template* tpl = getSliderTemplate();
    if (tpl == nullptr || m_branch == nullptr)
        return;
    switch (m_state)
    {
    case Sliding:
        if (const Actor* head = m_branch->getHead().getActor())
        {
            const Vec2d p = head->get2DPos();
            const Vec2d d = AIUtils::getLookDir(head->getAngle(), head->isFlipped());
            const f32 along = (m_touchPos.y - p.y) * d.x - (m_touchPos.x - p.x) * d.y;
            const f32 cursor = m_branch->getLengthCursor();
            f32 target = cursor + tpl->m_swipeSensitivity * along;
            target = target < 0.0f ? 0.0f : (target > 1.0f ? 1.0f : target);
            m_target = target;
            m_smoothedTarget += tpl->m_swipeTargetSmoothing * (m_target - m_smoothedTarget);
            m_branch->setLengthCursor(cursor + tpl->m_swipeCursorFollow * (m_smoothedTarget - cursor));
        }
        break;
    case Released:
        if (m_stateTime > tpl->m_releaseDelay)
        {
            m_target = 1.0f;
            m_state = Returning;
            m_stateTime = 0.0f;
        }
        break;
    case Returning:
    {
        const f32 cursor = m_branch->getLengthCursor();
        m_smoothedTarget += tpl->m_returnTargetSmoothing * (m_target - m_smoothedTarget);
        m_branch->setLengthCursor(cursor + tpl->m_returnCursorFollow * (m_smoothedTarget - cursor));
        if (1.0f - m_branch->getLengthCursor() < ReturnedGap)
        {
            m_state = Idle;
            m_stateTime = 0.0f;
        }
        break;
    }
    default:
        break;
    }
    m_stateTime += dt;
}
} // namespace ZOR
