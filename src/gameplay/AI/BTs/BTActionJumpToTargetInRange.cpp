#include "gameplay/AI/BTs/BTActionJumpToTargetInRange.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
// ---- template

void BTActionJumpToTargetInRange_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionJumpToTarget_Template");
    BTActionJumpToTarget_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionJumpToTarget_Template");
    serializer->Serialize("range", m_range);
}

// ---- node

void BTActionJumpToTargetInRange::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionJumpToTarget");
    BTActionJumpToTarget::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionJumpToTarget");
}

void BTActionJumpToTargetInRange::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTActionJumpToTarget::init(tree, nodeTemplate);
    const f32 range = static_cast<const BTActionJumpToTargetInRange_Template*>(nodeTemplate)->m_range;
    m_rangeSq = range * range;
}

bool BTActionJumpToTargetInRange::targetInRange(const Vec3d& unused) const
{
    (void)unused;
    const Actor* actor = getActor();
    if (actor == nullptr)
        return false;
    const Vec3d target = getTargetPos();
    const Vec3d pos = actor->getPos();
    const f32 dx = target.x - pos.x;
    const f32 dy = target.y - pos.y;
    if (dy <= 0.0f)
        return std::fabs(dx) <= getTemplateAs<BTActionJumpToTargetInRange_Template>()->m_range;
    const Vec3d d = target - pos;
    return d.dot(d) <= m_rangeSq;
}

void BTActionJumpToTargetInRange::onActivate()
{
    m_targetPos = getTargetPos();
    m_rangeState = RangeState_Waiting;
    if (targetInRange(m_targetPos))
    {
        BTActionJumpToTarget::onActivate();
        m_rangeState = RangeState_Jumping;
    }
}

bool BTActionJumpToTargetInRange::update(f32 dt)
{
    const Vec3d target = getTargetPos();
    if (m_rangeState == RangeState_Jumping)
        return BTActionJumpToTarget::update(dt);
    if (targetInRange(target) && target == m_targetPos)
    {
        playAnim();
        m_targetPos = getTargetPos();
        m_rangeState = RangeState_Jumping;
    }
    m_targetPos = target;
    return true;
}
} // namespace ZOR
