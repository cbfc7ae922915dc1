#pragma once

#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// One encyclopaedia entry as the lists, the thumbnails and the save game keep
// it (each holds its own copy). Saved form: a "sizeof" of 120 when the
// serializer records sizes, then one group with the ids (a container of
// "uint": the count, then each id as u32 "VAL" in its own group), the status
// as an enumeration (-1 to 2) and the map path; the collectible flag is not
// saved and reads back false.

namespace ZOR
{
class CSerializerObject;

class WikiItem
{
public:
    enum eStatusWikiItem : i32
    {
        None = -1,
        Locked = 0,
        New = 1,
        Read = 2,
    };

    static constexpr u32 MaxIds = 3;
    // The size the saved record announces.
    static constexpr u32 SavedSize = 120;

    void Serialize(CSerializerObject* serializer, u32 flags);
    void SerializeImpl(CSerializerObject* serializer, u32 flags);
    static const char* getObjName() { return nullptr; }

    // The entry's identity (its first text id); 0 without ids.
    u32 getOasisId() const { return m_idCount > 0 ? m_ids[0] : 0; }

    u32 m_ids[MaxIds] = {0, 0, 0};
    u32 m_idCount = MaxIds;
    i32 m_status = None;
    Path m_mapPath;
    bool m_isCollectible = false;
};
} // namespace ZOR
