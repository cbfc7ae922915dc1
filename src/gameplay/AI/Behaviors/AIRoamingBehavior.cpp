#include "gameplay/AI/Behaviors/AIRoamingBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/Actions/AIWalkInDirAction.h"
#include "gameplay/Components/AI/AIComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
AIRoamingBehavior_Template::~AIRoamingBehavior_Template()
{
    delete m_idleAction;
    m_idleAction = nullptr;
    delete m_walkAction;
    m_walkAction = nullptr;
}

void AIRoamingBehavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateAIBehavior");
    TemplateAIBehavior::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateAIBehavior");
    serializer->SerializeObject("idleAction", m_idleAction, getAIActionTemplateFactory(), flags);
    serializer->SerializeObject("walkAction", m_walkAction, getAIActionTemplateFactory(), flags);
}

void AIRoamingBehavior::onActorLoaded(Pickable::HotReloadType)
{
    const auto* tpl = getTemplateAs<AIRoamingBehavior_Template>();
    if (tpl != nullptr)
    {
        m_idleAction = createAiAction(tpl->m_idleAction);
        m_walkAction = static_cast<AIWalkInDirAction*>(createAiAction(tpl->m_walkAction));
    }
    m_stickPhys = m_actor != nullptr ? m_actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
}

bool AIRoamingBehavior::isWalking() const
{
    return m_walkAction != nullptr && m_currentAction == m_walkAction;
}

void AIRoamingBehavior::onActivate()
{
    // Without an idle action nothing starts (never a missing action).
    setAction(m_idleAction, false);
}

void AIRoamingBehavior::onActionFinished()
{
    if (m_currentAction == m_idleAction && m_walkAction != nullptr)
    {
        m_walkAction->m_backward = !m_walkAction->m_backward;
        setAction(m_walkAction, false);
    }
    else if (m_currentAction == m_walkAction && m_idleAction != nullptr)
    {
        setAction(m_idleAction, false);
    }
}

void AIRoamingBehavior::update(f32 dt)
{
    AIBehavior::update(dt);
    if (!isWalking() || m_stickPhys == nullptr || m_actor == nullptr || m_aiComponent == nullptr)
        return;
    PolyLine* polyline = AIUtils::getPolyLine(m_stickPhys->getStickedPolylineRef());
    if (polyline == nullptr || m_stickPhys->getStickedEdge() == nullptr)
        return;
    const f32 s = std::fabs(m_stickPhys->getSpeed().x);
    const f32 r =
        AIUtils::getRemainingDistanceOnEdge(m_actor->get2DPos(), m_aiComponent->getGravityDir(), polyline,
                                            m_stickPhys->getStickedEdgeIndex(), m_walkAction->m_backward, 0.0f, s);
    // Stops before a drop or the end of its ground.
    if (r < s && m_idleAction != nullptr)
        setAction(m_idleAction, false);
}
} // namespace ZOR
