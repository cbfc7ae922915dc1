#include "gameplay/AI/BTs/BTActionPlayAnimWithTimer.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void BTActionPlayAnimWithTimer_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionPlayAnim_Template");
    BTActionPlayAnim_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionPlayAnim_Template");
    serializer->Serialize("minTime", m_minTime);
    serializer->Serialize("maxTime", m_maxTime);
}

BTNode* BTActionPlayAnimWithTimer_Template::createBTNode() const
{
    return BTActionPlayAnimWithTimer::CreateNewObjectStatic();
}

u32 BTActionPlayAnimWithTimer_Template::getBTNodeClassName() const
{
    return BTActionPlayAnimWithTimer::GetClassCRCStatic();
}

void BTActionPlayAnimWithTimer::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("BTActionPlayAnim");
    BTActionPlayAnim::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("BTActionPlayAnim");
}

void BTActionPlayAnimWithTimer::onActivate()
{
    BTActionPlayAnim::onActivate();
    resetTime();
}

void BTActionPlayAnimWithTimer::resetTime()
{
    const BTActionPlayAnimWithTimer_Template* t = getTimerTemplate();
    if (t == nullptr)
        return;
    const f32 r = Seeder::getSharedSeeder().getFloat();
    m_remaining = t->m_minTime + (t->m_maxTime - t->m_minTime) * r;
}

bool BTActionPlayAnimWithTimer::update(f32 dt)
{
    BTActionPlayAnim::update(dt);
    if (m_remaining > 0.0f)
        m_remaining -= dt;
    return m_remaining > 0.0f;
}
} // namespace ZOR
