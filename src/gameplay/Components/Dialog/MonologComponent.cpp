#include "gameplay/Components/Dialog/MonologComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/localisation/SmartLocId.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
void MonologComponent_Template::TextData::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("speaker", m_speaker);
    m_textId.Serialize(serializer, "textId");
    serializer->Serialize("text", m_text);
    serializer->Serialize("mood", m_mood);
    serializer->Serialize("textSize", m_textSize);
    serializer->Serialize("offset", m_offset);
}

void MonologComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DialogBaseComponent_Template");
    DialogBaseComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DialogBaseComponent_Template");
    serializer->Serialize("lines", m_lines, flags);
}

void MonologComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("DialogBaseComponent");
    DialogBaseComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("DialogBaseComponent");
    if (serializer->meetsConditionFlags(flags, 0xC3))
        serializer->Serialize("selectedLine", m_selectedLine.m_id);
}

bool MonologComponent::goToNextInstruction()
{
    m_advance = false;
    if (m_lineShown)
    {
        if (!m_loop)
            return false;
        m_lineShown = false;
    }
    const auto* tpl = getTemplateAs<MonologComponent_Template>();
    if (tpl == nullptr || !tpl->m_activatorIsSpeaker || m_participants.empty())
        return false;
    Actor* speaker = m_participants.begin()->second.getActor();
    if (speaker == nullptr)
        return false;
    const MonologComponent_Template::TextData* chosen = nullptr;
    for (const MonologComponent_Template::TextData& line : tpl->m_lines)
    {
        if (line.m_textId == m_selectedLine)
        {
            chosen = &line;
            break;
        }
    }
    if (chosen == nullptr)
        return false;

    SmartLocId literal;
    if (tpl->m_useLocalisedText)
    {
        SmartLocId localised;
        localised.m_locId = chosen->m_textId;
        literal.m_literalText = localised.getText(m_actor);
    }
    else
        literal.m_literalText = chosen->m_text;
    literal.m_useLiteral = true;
    literal.m_locId = LocalisationId::Invalid;

    EventInstructionDialog line;
    if (m_actor != nullptr)
        line.setSender(m_actor->getRef());
    line.setText(literal);
    line.setMood(chosen->m_mood);
    line.setTextSize(chosen->m_textSize);
    line.setOffset(chosen->m_offset);
    line.setIsNewLine(false);
    line.setMaxWidth(2.0f);
    line.setMinLineTime(0.0f);
    line.setHandled(false);
    line.setScale(1.0f);
    speaker->onEvent(&line);
    m_lineShown = true;
    return true;
}
} // namespace ZOR
