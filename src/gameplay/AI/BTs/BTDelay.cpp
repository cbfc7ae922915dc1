#include "gameplay/AI/BTs/BTDelay.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
f32 drawBTTime(f32 minTime, f32 maxTime)
{
    return minTime + (maxTime - minTime) * Seeder::getSharedSeeder().getFloat();
}

void BTDelay::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode");
    BTNode::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode");
}

bool BTDelay::update(f32 dt)
{
    if (m_remainingTime > 0.0f)
        m_remainingTime -= dt;
    return m_remainingTime > 0.0f;
}

void BTDelay::onActivate()
{
    const BTDelay_Template* delayTemplate = getTemplateAs<BTDelay_Template>();
    m_remainingTime = delayTemplate != nullptr ? drawBTTime(delayTemplate->m_minTime, delayTemplate->m_maxTime) : 0.0f;
}

void BTDelay_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTNode_Template");
    BTNode_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTNode_Template");
    serializer->Serialize("minTime", m_minTime);
    serializer->Serialize("maxTime", m_maxTime);
}
} // namespace ZOR
