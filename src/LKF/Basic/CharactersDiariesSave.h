#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The diaries' read pages, kept in the save game: one list per diary
// character, each the page numbers read in the order first shown.

namespace ZOR
{
class ListPageRead
{
    ZOR_DECLARE_SERIALIZE_STRUCT(ListPageRead)

public:
    bool operator==(const ListPageRead& other) const;

    vector<u32, MemoryId::mId_Vector> m_pagesRead;
};

class CharactersDiariesSave
{
    ZOR_DECLARE_SERIALIZE_STRUCT(CharactersDiariesSave)

public:
    // Same number of lists, each with the same pages in the same order.
    bool operator==(const CharactersDiariesSave& other) const;
    bool operator!=(const CharactersDiariesSave& other) const { return !(*this == other); }

    vector<ListPageRead, MemoryId::mId_Vector> m_characterLists;
};
} // namespace ZOR
