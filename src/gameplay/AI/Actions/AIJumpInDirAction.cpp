#include "gameplay/AI/Actions/AIJumpInDirAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIJumpInDirAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("jumpForceVector", m_jumpForceVector);
    serializer->Serialize("mirrorWhenFlipped", m_mirrorWhenFlipped);
}

void AIJumpInDirAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIJumpInDirAction::onActivate()
{
    AIAction::onActivate();
    m_firstFrame = true;
    const auto* t = getTemplateAs<AIJumpInDirAction_Template>();
    if (m_stickPhys == nullptr || t == nullptr || m_actor == nullptr)
        return;
    Vec2d force = t->m_jumpForceVector;
    if (t->m_mirrorWhenFlipped && m_actor->isFlipped())
        force.x = -force.x;
    m_stickPhys->addForce(force);
}

void AIJumpInDirAction::update(f32)
{
    finishOnceLanded(m_firstFrame);
}
} // namespace ZOR
