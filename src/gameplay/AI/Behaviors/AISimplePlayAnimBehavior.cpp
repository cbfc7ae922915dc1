#include "gameplay/AI/Behaviors/AISimplePlayAnimBehavior.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/Actions/AIAction.h"

namespace ZOR
{
AISimplePlayAnimBehavior_Template::~AISimplePlayAnimBehavior_Template()
{
    delete m_playAnimAction;
    m_playAnimAction = nullptr;
}

void AISimplePlayAnimBehavior_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateAIBehavior");
    TemplateAIBehavior::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateAIBehavior");
    serializer->SerializeObject("playAnimAction", m_playAnimAction, getAIActionTemplateFactory(), flags);
}

void AISimplePlayAnimBehavior::onActorLoaded(Pickable::HotReloadType)
{
    if (const auto* tpl = getTemplateAs<AISimplePlayAnimBehavior_Template>())
        m_playAnimAction = createAiAction(tpl->m_playAnimAction);
}

void AISimplePlayAnimBehavior::onActivate()
{
    setAction(m_playAnimAction, false);
}

void AISimplePlayAnimBehavior::onActionFinished()
{
    finishBehavior();
}
} // namespace ZOR
