#include "core/serializer/CSerializerObject.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/Tweening/TweenComponent.h"
#include "gameplay/Components/Tweening/TweenFactories.h"
#include "gameplay/Components/Tweening/TweenInstruction.h"

#include <cmath>

namespace ZOR
{
TweenComponent_Template::InstructionSet::InstructionSet(const InstructionSet& other)
{
    *this = other;
}

TweenComponent_Template::InstructionSet& TweenComponent_Template::InstructionSet::operator=(const InstructionSet& other)
{
    if (this == &other)
        return *this;
    clear();
    m_name = other.m_name;
    for (TweenInstruction_Template* instruction : other.m_instructions)
    {
        if (TweenInstruction_Template* copy = cloneTweenObjectAs(instruction))
            m_instructions.push_back(copy);
    }
    m_iterations = other.m_iterations;
    m_angle = other.m_angle;
    m_startEvent = other.m_startEvent ? cloneEvent(other.m_startEvent) : nullptr;
    m_stopEvent = other.m_stopEvent ? cloneEvent(other.m_stopEvent) : nullptr;
    m_interruptible = other.m_interruptible;
    m_triggable = other.m_triggable;
    m_nextSet = other.m_nextSet;
    m_input = other.m_input;
    m_duration = other.m_duration;
    m_syncFactor = other.m_syncFactor;
    m_isClosedLoop = other.m_isClosedLoop;
    m_nextSetIndex = other.m_nextSetIndex;
    m_isBounded = other.m_isBounded;
    m_pathBox = other.m_pathBox;
    return *this;
}

TweenComponent_Template::InstructionSet::~InstructionSet()
{
    clear();
}

void TweenComponent_Template::InstructionSet::clear()
{
    for (TweenInstruction_Template* instruction : m_instructions)
        delete instruction;
    m_instructions.clear();
    delete m_startEvent;
    m_startEvent = nullptr;
    delete m_stopEvent;
    m_stopEvent = nullptr;
}

void TweenComponent_Template::InstructionSet::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("name", m_name);
    serializer->Serialize("instructions", m_instructions, getTweenInstructionTemplateFactory(), flags);
    serializer->Serialize("iterations", m_iterations);
    serializer->Serialize("angle", m_angle);
    serializer->SerializeObject("startEvent", m_startEvent, getEventFactory(), flags);
    serializer->SerializeObject("stopEvent", m_stopEvent, getEventFactory(), flags);
    serializer->Serialize("interruptible", m_interruptible);
    serializer->Serialize("triggable", m_triggable);
    serializer->Serialize("nextSet", m_nextSet);
    if (serializer->OpenGroup("input"))
    {
        m_input.SerializeImpl(serializer, flags);
        serializer->CloseGroup();
    }
}

void TweenComponent_Template::InstructionSet::prepare()
{
    TweenCoordinates end;
    m_pathBox = AABB(Vec2d::Zero());
    m_duration = prepareTweenInstructions(m_instructions, end, &m_pathBox);
    m_syncFactor = m_duration != 0.0f ? 2.0f / m_duration : 0.0f;
    m_isClosedLoop = isTweenClosedLoop(end);
    m_isBounded = m_isClosedLoop || m_iterations != 0;
}

TweenComponent_Template::~TweenComponent_Template() = default;

void TweenComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("preInstructionSets", m_preInstructionSets, flags);
    serializer->Serialize("instructionSets", m_instructionSets, flags);
    serializer->Serialize("autoStartSet", m_autoStartSet);
    serializer->Serialize("syncWithMetronome", m_syncWithMetronome);
    serializer->SerializeEnum("metronomeType", m_metronomeType);
    serializer->Serialize("applyPosition", m_applyPosition);
    serializer->Serialize("applyAngle", m_applyAngle);
    serializer->Serialize("applyScale", m_applyScale);
    serializer->Serialize("applyActions", m_applyActions);
    serializer->Serialize("saveTriggered", m_saveTriggered);
    serializer->Serialize("inputs", m_inputs, flags);
}

namespace
{
void resolveNextSets(TweenComponent_Template::InstructionSetList& sets)
{
    for (TweenComponent_Template::InstructionSet& set : sets)
    {
        set.m_nextSetIndex = TweenComponent::None;
        if (!set.m_nextSet.isValid())
            continue;
        for (u32 j = 0; j < sets.size(); ++j)
        {
            if (sets[j].m_name == set.m_nextSet)
            {
                set.m_nextSetIndex = j;
                break;
            }
        }
    }
}
} // namespace

void TweenComponent_Template::onTemplateLoaded(bool hotReload)
{
    ActorComponent_Template::onTemplateLoaded(hotReload);
    m_triggableSets.clear();
    for (u32 i = 0; i < m_instructionSets.size(); ++i)
    {
        m_instructionSets[i].prepare();
        if (m_instructionSets[i].m_triggable)
            m_triggableSets.push_back(i);
    }
    resolveNextSets(m_instructionSets);
    for (InstructionSet& set : m_preInstructionSets)
        set.prepare();
    resolveNextSets(m_preInstructionSets);
}

void TweenComponent_Template::onTemplateDelete(bool hotReload)
{
    m_triggableSets.clear();
    ActorComponent_Template::onTemplateDelete(hotReload);
}
} // namespace ZOR
