#include "QD2/gameplay_2/AI/Misc/QD2_FixedAIComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/AI/Behaviors/AIBehavior.h"

namespace ZOR
{
QD2_FixedAIComponent_Template::~QD2_FixedAIComponent_Template()
{
    delete m_behavior;
    m_behavior = nullptr;
}

void QD2_FixedAIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_AIComponent_Template");
    QD2_AIComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_AIComponent_Template");
    serializer->SerializeObject("behavior", m_behavior, getAIBehaviorTemplateFactory(), flags);
}

void QD2_FixedAIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("QD2_AIComponent");
    QD2_AIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("QD2_AIComponent");
}

void QD2_FixedAIComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    const auto* t = getTemplateAs<QD2_FixedAIComponent_Template>();
    m_behavior = createAiBehavior(t != nullptr ? t->m_behavior : nullptr);
    QD2_AIComponent::onActorLoaded(hotReload);
    if (m_behavior != nullptr)
        setBehavior(m_behavior, false);
}

void QD2_FixedAIComponent::onCheckpointLoaded()
{
    QD2_AIComponent::onCheckpointLoaded();
    if (m_behavior != nullptr)
        setBehavior(m_behavior, false);
}
} // namespace ZOR
