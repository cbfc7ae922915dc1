#pragma once

#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// One encyclopaedia entry as the lists, the thumbnails and the save game keep
// it (each holds its own copy). Saved form: the ids (a u32 count, at most 3,
// then the ids as u32), the status as a 4-byte enumeration (-1 to 2) and the
// map path; the collectible flag is not saved.

namespace ZOR
{
class WikiItem
{
    ZOR_DECLARE_SERIALIZE_STRUCT(WikiItem)

public:
    enum eStatusWikiItem : i32
    {
        None = -1,
        Locked = 0,
        New = 1,
        Read = 2,
    };

    static constexpr u32 MaxIds = 3;

    // The entry's identity (its first text id); 0 without ids.
    u32 getOasisId() const { return m_idCount > 0 ? m_ids[0] : 0; }

    u32 m_ids[MaxIds] = {0, 0, 0};
    u32 m_idCount = MaxIds;
    i32 m_status = None;
    Path m_mapPath;
    bool m_isCollectible = false;
};
} // namespace ZOR
