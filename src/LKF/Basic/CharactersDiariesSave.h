#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// The diaries' read pages, kept in the save game: one list per diary
// character, each the page numbers read in the order first shown. A page
// number is the 1-based position of the page among the pages the diary
// offers that character at the time it was shown.
//
// Binary form (groups add no bytes, counts are big-endian u32): the number
// of lists, then for each list its number of pages and each page as u32.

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
    // The diary's characters, one list each (diary indices 0 to 4).
    static constexpr u32 CharacterCount = 5;

    // Same number of lists, each with the same pages in the same order.
    bool operator==(const CharactersDiariesSave& other) const;
    bool operator!=(const CharactersDiariesSave& other) const { return !(*this == other); }

    // Adds empty lists until there is one per diary character; longer
    // records are kept as they are. True when lists were added.
    bool padToCharacterCount();

    vector<ListPageRead, MemoryId::mId_Vector> m_characterLists;
};
} // namespace ZOR
