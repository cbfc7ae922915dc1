#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFluidRendererComponent.h"

#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierBranch.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/TriggerEvents.h"

#include <cmath>

namespace ZOR
{
namespace QD2BranchFluidDetail
{
f32 clamp01(f32 value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// a / b, 0 when b is 0 (or the result not finite).
f32 ratioOrZero(f32 a, f32 b)
{
    if (b == 0.0f)
        return 0.0f;
    const f32 r = a / b;
    return std::isfinite(r) ? r : 0.0f;
}
} // namespace QD2BranchFluidDetail

using namespace QD2BranchFluidDetail;

void QD2_BezierBranchFluidRendererComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchBaseRendererComponent_Template");
    QD2_BezierBranchBaseRendererComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchBaseRendererComponent_Template");
}

QD2_BezierBranchComponent* QD2_BezierBranchFluidRendererComponent_Template::createInstance() const
{
    return new QD2_BezierBranchFluidRendererComponent();
}

u32 QD2_BezierBranchFluidRendererComponent_Template::getInstanceClassCRC() const
{
    return QD2_BezierBranchFluidRendererComponent::GetClassCRCStatic();
}

void QD2_BezierBranchFluidRendererComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_BezierBranchBaseRendererComponent");
    QD2_BezierBranchBaseRendererComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_BezierBranchBaseRendererComponent");
    serializer->Serialize("startOpen", m_startOpen);
    serializer->Serialize("flowSpeed", m_flowSpeed);
}

void QD2_BezierBranchFluidRendererComponent::onLoaded()
{
    QD2_BezierBranchBaseRendererComponent::onLoaded();
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (actor != nullptr && !m_listening)
    {
        actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
        actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
        m_listening = true;
    }
    // A branch without length has no stream to run along.
    const f32 rest = m_branch != nullptr ? m_branch->getRestCurve().getTotalLength() : 0.0f;
    m_flowRate = rest > 0.0f ? m_flowSpeed / rest : 0.0f;
    if (m_startOpen)
        setState(Flow_Open, 1.0f, m_drainUvOffset);
    else
        setState(Flow_Closed, 0.0f, 0.0f);
}

void QD2_BezierBranchFluidRendererComponent::onDestroy()
{
    Actor* actor = m_branch != nullptr ? m_branch->getActor() : nullptr;
    if (actor != nullptr && m_listening)
    {
        actor->unregisterEvent(EventGeneric::GetClassCRCStatic(), this);
        actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
    }
    m_listening = false;
}

void QD2_BezierBranchFluidRendererComponent::setState(i32 state, f32 head, f32 drainUvOffset)
{
    m_flowState = state;
    m_tail = 0.0f;
    m_head = head;
    m_drainUvOffset = drainUvOffset;
}

void QD2_BezierBranchFluidRendererComponent::open()
{
    setState(Flow_Open, 0.0f, 0.0f);
}

void QD2_BezierBranchFluidRendererComponent::close()
{
    // The end keeps the u it had while open, so the texture does not jump.
    const f32 length = m_branch != nullptr ? m_branch->getCurve().getTotalLength() : 0.0f;
    setState(Flow_Closed, m_head, ratioOrZero(m_head * length, getTileLength()));
}

void QD2_BezierBranchFluidRendererComponent::onEvent(Event* event)
{
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventGeneric::GetClassCRCStatic()))
    {
        const u32 id = static_cast<const EventGeneric*>(event)->getId().getId();
        static const u32 openId = StringID("open").getId();
        static const u32 closeId = StringID("close").getId();
        if (id == openId)
            open();
        else if (id == OpenFullId)
            setState(Flow_Open, 1.0f, m_drainUvOffset);
        else if (id == closeId)
            close();
        else if (id == CloseEmptyId)
            setState(Flow_Closed, 0.0f, 0.0f);
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        const auto* trigger = static_cast<const EventTrigger*>(event);
        if (!trigger->getActivated())
            return;
        if (trigger->getFromRetriggerOnCheckpoint())
        {
            // The settled opposite of the state at load.
            if (m_startOpen)
                setState(Flow_Closed, 0.0f, 0.0f);
            else
                setState(Flow_Open, 1.0f, m_drainUvOffset);
        }
        else if (m_flowState != Flow_Closed)
            close();
        else
            open();
    }
}

void QD2_BezierBranchFluidRendererComponent::update(f32 dt)
{
    QD2_BezierBranchBaseRendererComponent::update(dt);
    const f32 tail = m_tail;
    const f32 head = m_head;
    const f32 x = m_flowRate * dt;
    if (m_flowState == Flow_Closed)
    {
        m_tail = clamp01(m_tail + x);
        m_head = clamp01(m_head + x);
    }
    else if (m_flowState == Flow_Open)
        m_head = clamp01(m_head + x);
    // The tree renderer rebuilds its patches only when a branch's curve or
    // cursor changed; a moving stream must count as such a change, or it
    // would stay drawn where it was.
    if ((tail != m_tail || head != m_head) && m_branch != nullptr)
        m_branch->setFlag(QD2_BezierBranch::Flag_CurveDirty);
}

void QD2_BezierBranchFluidRendererComponent::draw(const GFX_MATERIAL*)
{
    if (m_branch == nullptr || m_treeRenderer == nullptr)
        return;
    const vector<Vec2d>& tile = m_treeRenderer->getTileUv();
    if (tile.size() < 2)
        return;
    const f32 length = m_branch->getCurve().getTotalLength();
    const f32 a = m_tail * length;
    const f32 b = m_head * length;
    if (b - a < MinStreamLength)
        return;
    const f32 c = ratioOrZero(b - a, getTileLength() * (tile[1].x - tile[0].x));
    f32 uA = -c;
    f32 uB = 0.0f;
    if (m_tail != 0.0f)
    {
        uA = -m_drainUvOffset;
        uB = c - m_drainUvOffset;
    }
    drawCurve(a, b, Vec2d(uA, tile[0].y), Vec2d(uB, tile[1].y));
}
} // namespace ZOR
