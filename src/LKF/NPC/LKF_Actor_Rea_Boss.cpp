#include "LKF/NPC/LKF_Actor_Rea_Boss.h"

#include "LKF/NPC/Navigation/LKF_NavigationNode.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"

#include <cmath>

namespace ZOR
{
void LKF_Actor_Rea_Boss::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_Actor_Rea");
    LKF_Actor_Rea::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_Actor_Rea");
    serializer->Serialize("MoveAnimLeft", m_moveAnimLeft);
    serializer->Serialize("MoveAnimRight", m_moveAnimRight);
    serializer->Serialize("MoveAnimDepthUp", m_moveAnimDepthUp);
    serializer->Serialize("MoveAnimDepthDown", m_moveAnimDepthDown);
    serializer->Serialize("DepthThreshold", m_depthThreshold);
}

void LKF_Actor_Rea_Boss::changeStateToNextNode(LKF_NavigationNode* from, LKF_NavigationNode*)
{
    m_timer = 0.0f;
    m_signal = false;
    if (from != nullptr)
        from->onLeave();
    m_state = State_Moving;
}

StringID LKF_Actor_Rea_Boss::getWalkAnim(const LKF_NavigationNode* from, const LKF_NavigationNode* to) const
{
    const Vec3d a = from->GetActor()->getPos();
    const Vec3d b = to->GetActor()->getPos();
    if (std::fabs(b.z - a.z) <= m_depthThreshold)
    {
        if (b.x > a.x)
            return m_moveAnimRight;
        if (b.x < a.x)
            return m_moveAnimLeft;
        return StringID();
    }
    return b.z > a.z ? m_moveAnimDepthUp : m_moveAnimDepthDown;
}

bool LKF_Actor_Rea_Boss::moveToNextNode(f32 dt, u32& depth)
{
    if (++depth > MaxNodePassesPerFrame)
        return false;
    LKF_NavigationNode* current = getCurrentNode();
    LKF_NavigationNode* next = getNextNode();
    if (current == nullptr || next == nullptr || m_actor == nullptr)
        return false;
    if (m_animComponent != nullptr && m_animComponent->isInTransition())
        return true;
    const f32 speed = getNodeSpeed(next);
    const StringID anim = getWalkAnim(current, next);
    // The boss moves only while its walk animation runs.
    if (m_animComponent != nullptr && !isCurrentSubAnim(anim))
    {
        playAnim(anim, 1.0f);
        return true;
    }
    m_trajectory.m_progress.m_distance += speed * dt;
    Vec3d pos = m_actor->getPos();
    Vec3d dir = Vec3d::Zero();
    bool flipped = m_actor->isFlipped();
    if (current->move(m_trajectory, false, pos, dir, flipped) == 2)
    {
        changePosAngle(dir, flipped, pos);
        return true;
    }
    if (next->getNodeType() != LKF_NavigationNode::Pass)
    {
        changeStateToAtPos(next);
        switchToNextNode(current, next);
        return true;
    }
    next->onArrive();
    if (LKF_NavigationNode* following = next->getNextNavNodeComponent())
    {
        changeStateToNextNode(next, following);
        switchToNextNode(current, next);
        moveToNextNode(dt, depth);
    }
    else
        switchToNextNode(current, next);
    return true;
}
} // namespace ZOR
