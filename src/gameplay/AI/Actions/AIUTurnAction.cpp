#include "gameplay/AI/Actions/AIUTurnAction.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void AIUTurnAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
}

void AIUTurnAction::onActivate()
{
    AIAction::onActivate();
    m_firstFrame = true;
}

void AIUTurnAction::update(f32)
{
    if (m_firstFrame)
    {
        m_firstFrame = false;
        return;
    }
    if (m_template == nullptr || !m_template->m_animation.isValid() || isAnimFinished())
        finishAction();
}
} // namespace ZOR
