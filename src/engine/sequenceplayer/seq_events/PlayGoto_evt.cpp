#include "engine/sequenceplayer/seq_events/PlayGoto_evt.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_utilities/SequenceFactSource.h"

#include <cstdio>
#include <cstdlib>

namespace ZOR
{
void PlayGoto_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    SequenceEvent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEvent_Template::GetClassNameStatic());
    serializer->Serialize("targetLabel", m_targetLabel);
    serializer->Serialize("factName", m_factName);
    serializer->Serialize("factValue", m_factValue);
    serializer->SerializeEnumBegin("condition", m_condition);
    for (i32 value = Condition_Exists; value <= Condition_Exists9; ++value)
        serializer->SerializeEnumVar(value, nullptr);
    serializer->SerializeEnumEnd();
}

SequenceEvent* PlayGoto_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayGoto_evt(player, eventTemplate);
}

void PlayGoto_evt::onBecomeActive()
{
    SequenceEvent::onBecomeActive();
    if (m_player != nullptr && m_player->getState() == SequencePlayerComponent::State_Playing)
        gotoTest();
}

void PlayGoto_evt::forceCurrentFrame(int)
{
    gotoTest();
}

bool PlayGoto_evt::conditionHolds() const
{
    const PlayGoto_evtTemplate* goTo = getGotoTemplate();
    if (!goTo->m_factName.isValid())
        return true;
    const SequenceFactSource* facts = m_player != nullptr ? m_player->getFactSource() : nullptr;
    u32 kind = SequenceFactSource::Kind_None;
    if (facts == nullptr || !facts->getFactKind(goTo->m_factName, kind))
        return false;
    const StringID& name = goTo->m_factName;
    const char* text = goTo->m_factValue.cStr();
    switch (goTo->m_condition)
    {
    case PlayGoto_evtTemplate::Condition_Exists:
    case PlayGoto_evtTemplate::Condition_Exists8:
    case PlayGoto_evtTemplate::Condition_Exists9:
        return true;
    case PlayGoto_evtTemplate::Condition_Bool:
    {
        bool value = false;
        return kind == SequenceFactSource::Kind_Bool && facts->getFact(name, value) &&
               value == !goTo->m_factValue.isEmpty();
    }
    case PlayGoto_evtTemplate::Condition_Int:
    {
        i32 value = 0;
        return kind == SequenceFactSource::Kind_Int && facts->getFact(name, value) && value == std::atoi(text);
    }
    case PlayGoto_evtTemplate::Condition_UInt:
    {
        u32 value = 0;
        return kind == SequenceFactSource::Kind_UInt && facts->getFact(name, value) &&
               value == static_cast<u32>(std::atol(text));
    }
    case PlayGoto_evtTemplate::Condition_Float:
    {
        f32 value = 0.0f;
        return kind == SequenceFactSource::Kind_Float && facts->getFact(name, value) &&
               value == static_cast<f32>(std::atof(text));
    }
    case PlayGoto_evtTemplate::Condition_StringID:
    {
        StringID value;
        return kind == SequenceFactSource::Kind_StringID && facts->getFact(name, value) &&
               value == StringID(goTo->m_factValue);
    }
    case PlayGoto_evtTemplate::Condition_Vec2d:
    {
        Vec2d value(0.0f, 0.0f);
        f32 x = 0.0f;
        f32 y = 0.0f;
        std::sscanf(text, "%f %f", &x, &y);
        return facts->getFact(name, value) && value.x == x && value.y == y;
    }
    case PlayGoto_evtTemplate::Condition_Vec3d:
    {
        Vec3d value(0.0f, 0.0f, 0.0f);
        f32 x = 0.0f;
        f32 y = 0.0f;
        f32 z = 0.0f;
        std::sscanf(text, "%f %f %f", &x, &y, &z);
        return facts->getFact(name, value) && value.x == x && value.y == y && value.z == z;
    }
    default:
        return false;
    }
}

void PlayGoto_evt::gotoTest()
{
    if (m_player == nullptr || !conditionHolds())
        return;
    i32 frame = -1;
    if (!m_player->getLabelFrame(getGotoTemplate()->m_targetLabel, frame) || frame == -1)
        return;
    m_player->setPendingGoto(frame);
    onBecomeInactive();
}
} // namespace ZOR
