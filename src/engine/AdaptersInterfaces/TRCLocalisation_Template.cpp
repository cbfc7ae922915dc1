#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void TRCLocalisation_Detail::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("errorContext", m_errorContext);
    // The flat fields first; the whole texts that follow overwrite them when
    // read, so the texts' own groups hold the values kept.
    serializer->Serialize("message", m_message.m_literalText);
    m_message.m_locId.Serialize(serializer, "messageId");
    m_buttonA.m_locId.Serialize(serializer, "buttonAId");
    m_buttonB.m_locId.Serialize(serializer, "buttonBId");
    m_title.m_locId.Serialize(serializer, "titleId");
    m_message.Serialize(serializer, flags);
    m_title.Serialize(serializer, flags);
    m_buttonA.Serialize(serializer, flags);
    m_buttonB.Serialize(serializer, flags);
    m_buttonC.Serialize(serializer, flags);
    i32 defaultButton = static_cast<i32>(m_defaultButton);
    serializer->SerializeEnumBegin("defaultButton", defaultButton);
    serializer->SerializeEnumVar(ButtonType_None, "none");
    serializer->SerializeEnumVar(ButtonType_A, "A");
    serializer->SerializeEnumVar(ButtonType_B, "B");
    serializer->SerializeEnumVar(ButtonType_C, "C");
    serializer->SerializeEnumEnd();
    m_defaultButton = static_cast<ButtonType>(defaultButton);
}

void TRCLocalisation_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("details", m_details, flags);
    serializer->Serialize("paths", m_paths, flags);
}

const TRCLocalisation_Detail* TRCLocalisation_Template::findDetail(u32 errorContext) const
{
    for (u32 i = 0; i < m_details.size(); ++i)
    {
        if (m_details[i].m_errorContext == errorContext)
            return &m_details[i];
    }
    return nullptr;
}
} // namespace ZOR
