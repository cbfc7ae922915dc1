#include "LKF/Basic/LKF_PersistentGameData.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void MenuOptionSave::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    serializer->Serialize("saved", m_saved);
    serializer->Serialize("subtitles", m_subtitles);
    serializer->Serialize("veteran", m_veteran);
    serializer->Serialize("spareOption", m_spareOption);
    serializer->Serialize("spareWord0", m_spareWord0);
    serializer->Serialize("spareWord1", m_spareWord1);
    for (u32 i = 0; i < ReservedTextCount; ++i)
        serializer->Serialize("reservedText", m_reservedTexts[i]);
}

bool MenuOptionSave::operator==(const MenuOptionSave& other) const
{
    if (m_subtitles != other.m_subtitles || m_veteran != other.m_veteran || m_spareOption != other.m_spareOption ||
        m_spareWord0 != other.m_spareWord0 || m_spareWord1 != other.m_spareWord1)
        return false;
    for (u32 i = 0; i < ReservedTextCount; ++i)
    {
        // An empty text equals an absent one: length and bytes decide.
        if (!(m_reservedTexts[i] == other.m_reservedTexts[i]))
            return false;
    }
    return true;
}
} // namespace ZOR
