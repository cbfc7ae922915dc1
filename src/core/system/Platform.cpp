#include "core/system/Platform.h"

namespace ZOR
{
namespace
{
constexpr u32 PlatformCount = 12;

struct PlatformTable
{
    PlatformDef m_defs[PlatformCount + 1] = {
        {Platform::PC, String8("PC")},
        {Platform::X360, String8("X360")},
        {Platform::PS3, String8("PS3")},
        {Platform::CTR, String8("CTR")},
        {Platform::WII, String8("WII")},
        {Platform::EMUWII, String8("EMUWII")},
        {Platform::VITA, String8("VITA")},
        {Platform::WIIU, String8("WIIU")},
        {Platform::ORBIS, String8("ORBIS")},
        {Platform::DURANGO, String8("DURANGO")},
        {Platform::IOS, String8("IOS")},
        {Platform::ANDROID, String8("ANDROID")},
        {Platform::InvalidPlatformValue, String8()},
    };
};
} // namespace

const PlatformDef* getPlatformsInfo(u32* count)
{
    // Built on first use, destroyed at exit.
    static const PlatformTable table;
    if (count)
        *count = PlatformCount;
    return table.m_defs;
}

u32 Platform::findPlatform(u32 id)
{
    const PlatformDef* defs = getPlatformsInfo();
    for (u32 i = 0; defs[i].m_id != InvalidPlatformValue; ++i)
    {
        if (defs[i].m_id == id)
            return i;
    }
    return InvalidIndex;
}

Platform::Platform(Id id) : m_index(findPlatform(id)) {}

Platform Platform::find(Id id)
{
    return Platform(id);
}

Platform Platform::current()
{
    return Platform(IOS);
}

// A platform without entry answers with the table's end entry: the invalid id
// and the empty name.
Platform::Id Platform::getId() const
{
    const PlatformDef* defs = getPlatformsInfo();
    return static_cast<Id>(m_index < PlatformCount ? defs[m_index].m_id : defs[PlatformCount].m_id);
}

const String8& Platform::getString() const
{
    const PlatformDef* defs = getPlatformsInfo();
    return m_index < PlatformCount ? defs[m_index].m_name : defs[PlatformCount].m_name;
}
} // namespace ZOR
