#include "gameplay/AI/Actions/AIPlayFXAction.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

namespace ZOR
{
void AIPlayFXAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("fxName", m_fxName);
}

void AIPlayFXAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIPlayFXAction::onActivate()
{
    AIAction::onActivate();
    const auto* t = getTemplateAs<AIPlayFXAction_Template>();
    if (m_fxController != nullptr && t != nullptr)
        m_handle = m_fxController->playFX(t->m_fxName);
}

void AIPlayFXAction::update(f32 dt)
{
    AIAction::update(dt);
    if (m_fxController != nullptr && m_handle != FXControllerComponent::InvalidHandle &&
        !m_fxController->isPlayingFromHandle(m_handle))
        finishAction();
}
} // namespace ZOR
