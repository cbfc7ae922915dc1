#include "gameplay/AI/Actions/AIJumpAngleAction.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <cmath>

namespace ZOR
{
void AIJumpAngleAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("jumpForce", m_jumpForce);
}

void AIJumpAngleAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIJumpAngleAction::onActivate()
{
    AIAction::onActivate();
    m_firstFrame = true;
    const auto* t = getTemplateAs<AIJumpAngleAction_Template>();
    if (m_stickPhys != nullptr && t != nullptr)
        m_stickPhys->addForce(Vec2d(-t->m_jumpForce * std::sin(m_jumpAngle), t->m_jumpForce * std::cos(m_jumpAngle)));
}

void AIJumpAngleAction::update(f32)
{
    finishOnceLanded(m_firstFrame);
}
} // namespace ZOR
