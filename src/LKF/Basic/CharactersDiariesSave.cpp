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
    if (m_pagesRead.size() != other.m_pagesRead.size())
        return false;
    for (u32 i = 0; i < m_pagesRead.size(); ++i)
    {
        if (m_pagesRead[i] != other.m_pagesRead[i])
            return false;
    }
    return true;
}

void CharactersDiariesSave::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("", m_characterLists, flags);
}

bool CharactersDiariesSave::operator==(const CharactersDiariesSave& other) const
{
    if (m_characterLists.size() != other.m_characterLists.size())
        return false;
    for (u32 i = 0; i < m_characterLists.size(); ++i)
    {
        if (!(m_characterLists[i] == other.m_characterLists[i]))
            return false;
    }
    return true;
}
} // namespace ZOR
