#include "LKF/Basic/CharactersDiariesSave.h"

#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
void ListPageRead::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("pagesRead", m_pagesRead, flags);
}

bool ListPageRead::operator==(const ListPageRead& other) const
{
    return m_pagesRead == other.m_pagesRead;
}

void CharactersDiariesSave::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("", m_characterLists, flags);
}

bool CharactersDiariesSave::operator==(const CharactersDiariesSave& other) const
{
    return m_characterLists == other.m_characterLists;
}

bool CharactersDiariesSave::padToCharacterCount()
{
    if (m_characterLists.size() >= CharacterCount)
        return false;
    m_characterLists.resize(CharacterCount);
    return true;
}
} // namespace ZOR
