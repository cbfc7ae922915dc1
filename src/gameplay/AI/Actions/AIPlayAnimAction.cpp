#include "gameplay/AI/Actions/AIPlayAnimAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/animation/AnimLightComponent.h"

namespace ZOR
{
void AIPlayAnimAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
}

void AIPlayAnimAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIPlayAnimAction::update(f32 dt)
{
    AIAction::update(dt);
    if (m_animLightComponent != nullptr && !m_animLightComponent->getIsLooped() && isAnimFinished())
        finishAction();
}
} // namespace ZOR
