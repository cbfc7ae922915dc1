#include "gameplay/AI/Actions/AIFadeAction.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"

namespace ZOR
{
void AIFadeAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("fadeIn", m_fadeIn);
    serializer->Serialize("fadeDuration", m_fadeDuration);
}

void AIFadeAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIFadeAction::onActivate()
{
    AIAction::onActivate();
    const auto* t = getTemplateAs<AIFadeAction_Template>();
    if (m_actor != nullptr && t != nullptr)
    {
        // A plain fade: no hide or destroy at its end, white.
        EventShow show(t->m_fadeIn ? 1.0f : 0.0f, t->m_fadeDuration);
        show.setApplyAlpha(true);
        show.setAlphaRelative(true);
        show.setApplyColor(false);
        show.setDisplayFlagA(false);
        show.setDisplayFlagB(false);
        show.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        m_actor->onEvent(&show);
    }
    m_elapsed = 0.0f;
}

void AIFadeAction::update(f32 dt)
{
    AIAction::update(dt);
    const auto* t = getTemplateAs<AIFadeAction_Template>();
    m_elapsed += dt;
    if (t != nullptr && m_elapsed > t->m_fadeDuration)
        finishAction();
}
} // namespace ZOR
