#pragma once

#include "core/string/String8.h"
#include "core/types.h"

// Target platforms. A Platform is the index of its entry in one fixed table of
// ids and names; the cooked-data folders and bundle names are built from the
// name. The running platform is IOS.

namespace ZOR
{
struct PlatformDef
{
    u32 m_id;
    String8 m_name;
};

class Platform
{
public:
    enum Id : u32
    {
        PC = 0,
        X360 = 1,
        PS3 = 2,
        CTR = 3,
        WII = 4,
        EMUWII = 5,
        VITA = 6,
        WIIU = 7,
        ORBIS = 8,
        DURANGO = 9,
        IOS = 10,
        ANDROID = 11,
        InvalidPlatformValue = 0xFFFFFFFFu,
    };

    static constexpr u32 InvalidIndex = 0xFFFFFFFFu;

    // No platform.
    Platform() = default;
    // The platform whose table entry has that id (none when absent).
    Platform(Id id);
    Platform(const Platform& other) = default;
    Platform& operator=(const Platform& other) = default;

    static Platform find(Id id);
    static Platform current();
    // Index of the first entry with the id, or InvalidIndex.
    static u32 findPlatform(u32 id);

    // Id and name of the entry. A platform without entry gives
    // InvalidPlatformValue and the empty text.
    Id getId() const;
    const String8& getString() const;
    u32 getIndex() const { return m_index; }
    bool isValid() const { return m_index != InvalidIndex; }

    bool operator==(Id id) const { return getId() == id; }
    bool operator!=(Id id) const { return getId() != id; }
    bool operator==(const Platform& other) const { return m_index == other.m_index; }
    bool operator!=(const Platform& other) const { return m_index != other.m_index; }

private:
    u32 m_index = InvalidIndex;
};

// The platform table, ending with an entry of id InvalidPlatformValue and an
// empty name. count (when given) receives the number of platforms (12, the
// end entry not counted).
const PlatformDef* getPlatformsInfo(u32* count = nullptr);
} // namespace ZOR
