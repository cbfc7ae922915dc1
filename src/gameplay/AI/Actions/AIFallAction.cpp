#include "gameplay/AI/Actions/AIFallAction.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

namespace ZOR
{
void AIFallAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
}

void AIFallAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIFallAction::update(f32 dt)
{
    (void)dt;
    if (m_stickPhys != nullptr && m_stickPhys->isSticked())
        finishAction();
}
} // namespace ZOR
