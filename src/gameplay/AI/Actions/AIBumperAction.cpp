#include "gameplay/AI/Actions/AIBumperAction.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIBumperAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("bumpForce", m_bumpForce);
}

void AIBumperAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIBumperAction::setData(const Vec2d& direction)
{
    const f32 length = direction.norm();
    m_bumpDirection = length > 1e-5f ? direction * (1.0f / length) : Vec2d(0.0f, 0.0f);
}

void AIBumperAction::onActivate()
{
    AIAction::onActivate();
    m_firstFrame = true;
    const auto* t = getTemplateAs<AIBumperAction_Template>();
    if (m_stickPhys == nullptr || t == nullptr)
        return;
    m_stickPhys->setSpeed(Vec2d(0.0f, 0.0f));
    m_stickPhys->addForce(m_bumpDirection * t->m_bumpForce);
}

void AIBumperAction::update(f32 dt)
{
    AIAction::update(dt);
    finishOnceLanded(m_firstFrame);
}
} // namespace ZOR
