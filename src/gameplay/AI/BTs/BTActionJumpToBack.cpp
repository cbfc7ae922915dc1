#include "gameplay/AI/BTs/BTActionJumpToBack.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/AI/BTs/BTGroundComponents.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/GroundAIControllerComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
// ---- template

void BTActionJumpToBack_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction_Template");
    BTAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction_Template");
    serializer->Serialize("anim", m_anim);
    serializer->Serialize("duration", m_duration);
    serializer->Serialize("depthOffset", m_depthOffset);
    serializer->Serialize("height", m_height);
}

// ---- node

void BTActionJumpToBack::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTAction");
    BTAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTAction");
}

void BTActionJumpToBack::init(BehaviorTree* tree, const BTNode_Template* nodeTemplate)
{
    BTAction::init(tree, nodeTemplate);
    getBTGroundComponents(getActor(), m_stickPhys, m_animComponent, m_groundController);
}

bool BTActionJumpToBack::validate(Actor* actor) const
{
    (void)actor;
    return m_animComponent != nullptr && m_groundController != nullptr && tpl() != nullptr && tpl()->m_anim.isValid();
}

void BTActionJumpToBack::onActivate()
{
    m_elapsed = 0.0f;
    Actor* actor = getActor();
    if (actor != nullptr)
        m_startPos = actor->getPos();
    if (m_stickPhys != nullptr)
        m_stickPhys->setSpeed(Vec2d::Zero());
    if (m_groundController != nullptr)
        m_groundController->m_keepPhysicsDisabled = true;
    if (m_animComponent != nullptr)
        m_animComponent->setAnim(tpl()->m_anim, 0xFFFFFFFFu, false, 0);
}

bool BTActionJumpToBack::update(f32 dt)
{
    const BTActionJumpToBack_Template* t = tpl();
    m_elapsed = std::min(m_elapsed + dt, t->m_duration);
    Vec3d pos = m_startPos;
    if (m_elapsed == 0.0f)
    {
        pos.z = m_startPos.z + t->m_depthOffset;
    }
    else
    {
        constexpr f32 HalfPi = 1.5707963f;
        pos.y = m_startPos.y + std::sin(m_elapsed / (t->m_duration * 0.5f) * HalfPi) * t->m_height;
        pos.z = m_startPos.z + (m_elapsed / t->m_duration) * t->m_depthOffset;
    }
    if (Actor* actor = getActor())
        actor->setPos(pos);
    return m_elapsed < t->m_duration;
}

void BTActionJumpToBack::onDeactivate()
{
    const BTActionJumpToBack_Template* t = tpl();
    Actor* actor = getActor();
    if (actor != nullptr && m_elapsed < t->m_duration)
        actor->setPos(Vec3d(m_startPos.x, m_startPos.y, m_startPos.z + t->m_depthOffset));
    if (m_groundController != nullptr)
        m_groundController->m_keepPhysicsDisabled = false;
}
} // namespace ZOR
