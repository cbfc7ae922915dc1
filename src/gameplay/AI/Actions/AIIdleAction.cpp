#include "gameplay/AI/Actions/AIIdleAction.h"

#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"

namespace ZOR
{
void AIIdleAction_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction_Template");
    AIAction_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction_Template");
    serializer->Serialize("minDuration", m_minDuration);
    serializer->Serialize("maxDuration", m_maxDuration);
    serializer->Serialize("syncOnMetronome", m_syncOnMetronome);
    serializer->Serialize("metronomeBarScale", m_metronomeBarScale);
    serializer->Serialize("metronomeBeatOffset", m_metronomeBeatOffset);
}

void AIIdleAction::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("AIAction");
    AIAction::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("AIAction");
}

void AIIdleAction::onActivate()
{
    AIAction::onActivate();
    const auto* t = getTemplateAs<AIIdleAction_Template>();
    m_duration = 0.0f;
    if (t != nullptr && !(t->m_minDuration < 0.0f) && t->m_maxDuration > 0.0f)
        m_duration = t->m_minDuration + (t->m_maxDuration - t->m_minDuration) * Seeder::getSharedSeeder().getFloat();
    m_elapsed = 0.0f;
    m_waitingForBeat = true;
}

void AIIdleAction::update(f32 dt)
{
    AIAction::update(dt);
    const auto* t = getTemplateAs<AIIdleAction_Template>();
    if (t == nullptr || !(m_duration > 0.0f))
        return;
    if (t->m_syncOnMetronome && m_waitingForBeat)
    {
        const MetronomeManager* metronome =
            Singletons::m_this != nullptr ? Singletons::m_this->m_metronomeManager : nullptr;
        const f32 bar = metronome != nullptr
                            ? metronome->getBarPercentage(t->m_metronomeBeatOffset, t->m_metronomeBarScale, true,
                                                          MetronomeType_Default)
                            : 0.0f;
        if (bar >= 2.0f * dt)
            return;
        m_waitingForBeat = false;
    }
    m_elapsed += dt;
    if (m_elapsed > m_duration)
        finishAction();
}
} // namespace ZOR
