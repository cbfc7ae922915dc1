#include "gameplay/Components/Tweening/TweenInterpreter.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/MetronomeManager.h"
#include "gameplay/Components/Tweening/TweenFactories.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"

#include <cmath>

namespace ZOR
{
TweenInstructionSet_Template::TweenInstructionSet_Template(const TweenInstructionSet_Template& other)
{
    *this = other;
}

TweenInstructionSet_Template& TweenInstructionSet_Template::operator=(const TweenInstructionSet_Template& other)
{
    if (this != &other)
    {
        clear();
        m_name = other.m_name;
        for (TweenInstruction_Template* instruction : other.m_instructions)
        {
            if (TweenInstruction_Template* copy = cloneTweenObjectAs(instruction))
                m_instructions.push_back(copy);
        }
        m_iterations = other.m_iterations;
        m_duration = other.m_duration;
        m_syncFactor = other.m_syncFactor;
        m_isClosedLoop = other.m_isClosedLoop;
    }
    return *this;
}

TweenInstructionSet_Template::~TweenInstructionSet_Template()
{
    clear();
}

void TweenInstructionSet_Template::clear()
{
    for (TweenInstruction_Template* instruction : m_instructions)
        delete instruction;
    m_instructions.clear();
}

void TweenInstructionSet_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("instructions", m_instructions, getTweenInstructionTemplateFactory(), flags);
    serializer->Serialize("iterations", m_iterations);
}

void TweenInstructionSet_Template::onTemplateLoaded()
{
    TweenCoordinates end;
    m_duration = prepareTweenInstructions(m_instructions, end, nullptr);
    // A set without duration is never synchronised.
    m_syncFactor = m_duration > 0.0f ? 2.0f / m_duration : 0.0f;
    m_isClosedLoop = isTweenClosedLoop(end);
}

void TweenInterpreter_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("sets", m_sets, flags);
}

void TweenInterpreter_Template::onTemplateLoaded()
{
    for (TweenInstructionSet_Template& set : m_sets)
        set.onTemplateLoaded();
}

u32 TweenInterpreter_Template::getSetIndex(const StringID& name) const
{
    if (!name.isValid())
        return 0xFFFFFFFFu;
    for (u32 i = 0; i < m_sets.size(); ++i)
    {
        if (m_sets[i].m_name == name)
            return i;
    }
    return 0xFFFFFFFFu;
}

// Only templates take part: a ballistic arc draws no curve here (its
// template path is empty) but, like every translation, ends at its template
// offset, the end its unnamed runtime arc reaches too and the one a tween
// component's set takes for its path box.
void TweenInterpreter::jumpToTime(f32 t)
{
    TweenCoordinates k;
    if (m_set)
    {
        for (const TweenInstruction_Template* instruction : m_set->m_instructions)
        {
            if (!instruction)
                continue;
            const f32 d = instruction->m_duration;
            // An instruction without duration is complete at once.
            if (t <= d && d > 0.0f)
            {
                instruction->execute(t / d, k);
                break;
            }
            instruction->executeEnd(k);
            t -= d;
        }
    }
    m_coordinates = k;
}

f32 getTweenBarPercentage(f32 offset, f32 factor, u32 metronomeType)
{
    const MetronomeManager* metronomes = Singletons::m_this ? Singletons::m_this->m_metronomeManager : nullptr;
    return metronomes ? metronomes->getBarPercentage(offset, factor, false, static_cast<MetronomeType>(metronomeType))
                      : 0.0f;
}

void TweenInterpreter::initSync()
{
    if (m_sync && m_set)
        jumpToTime(m_set->m_duration * m_syncOffset);
}

void TweenInterpreter::computeSyncOffset()
{
    if (!m_set)
        return;
    m_syncOffset += 1.0f - getTweenBarPercentage(0.0f, m_set->m_syncFactor, 0);
}

void TweenInterpreter::update(f32 dt)
{
    // A set without duration has no pass to loop over: its end state.
    if (!m_set || m_set->m_duration <= 0.0f)
    {
        jumpToTime(0.0f);
        return;
    }
    if (m_sync)
    {
        const f32 p = getTweenBarPercentage(m_syncOffset, m_set->m_syncFactor, 0);
        jumpToTime(p * m_set->m_duration);
        return;
    }
    m_time += dt;
    jumpToTime(std::fmod(m_time, m_set->m_duration));
}
} // namespace ZOR
