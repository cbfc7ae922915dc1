#include "gameplay/Components/AI/GenericAIComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"

namespace ZOR
{
GenericAIComponent_Template::~GenericAIComponent_Template()
{
    delete m_defaultBehavior;
    m_defaultBehavior = nullptr;
}

void GenericAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIComponent_Template");
    AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIComponent_Template");
    serializer->SerializeObject("defaultBehavior", m_defaultBehavior, getAIBehaviorTemplateFactory(), flags);
}

void GenericAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const auto* tpl = getTemplateAs<GenericAIComponent_Template>();
    if (tpl != nullptr)
        m_defaultBehavior = createAiBehavior(tpl->m_defaultBehavior);
    AIComponent::onActorLoaded(hotReload);
    setBehavior(m_defaultBehavior, false);
}
} // namespace ZOR
