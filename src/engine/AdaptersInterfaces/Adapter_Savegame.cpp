#include "engine/AdaptersInterfaces/Adapter_Savegame.h"

#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR
{
const char* Adapter_Savegame::resultDescription(u32 code)
{
    switch (code)
    {
    case Result_Done:
        return "done";
    case Result_NoSuchSave:
        return "no such save";
    case Result_Damaged:
        return "the save is damaged";
    case Result_CloudUnavailable:
        return "the cloud is not available";
    case Result_CannotWrite:
        return "the save file cannot be written";
    case Result_DoneAsync:
        return "under way";
    default:
        return "an unknown answer";
    }
}

u32 Adapter_Savegame::startChooseDevice(u32 player, u32 slot, bool flag)
{
    (void)player, (void)slot, (void)flag;
    return Result_Done;
}

u32 Adapter_Savegame::startSavegameEnumerationUpdate(u32 player)
{
    (void)player;
    return Result_Done;
}

u32 Adapter_Savegame::startSavegameEnumerationUpdateOnEveryDevice(u32 player)
{
    const u32 result = startSavegameEnumerationUpdate(player);
    if (result == Result_Done && !m_enumerationBlocked)
    {
        if (m_availabilityCallback)
            m_availabilityCallback(true);
        m_saveSystemUsable = 1;
    }
    return result;
}

u32 Adapter_Savegame::startSave(u32 player, u32 slot, const String8& baseName, const String8& displayName,
                                const void* data, u32 size, bool flag, u32 reason)
{
    (void)player, (void)slot, (void)baseName, (void)displayName, (void)data, (void)size, (void)flag, (void)reason;
    return Result_Done;
}

u32 Adapter_Savegame::startLoad(u32 player, u32 slot, const String8& baseName)
{
    (void)player, (void)slot, (void)baseName;
    return Result_Done;
}

u32 Adapter_Savegame::startDelete(u32 player, u32 slot)
{
    (void)player, (void)slot;
    return Result_Done;
}

u32 Adapter_Savegame::getEnumeratedContentCount(u32 player) const
{
    (void)player;
    return 0;
}

bool Adapter_Savegame::getEnumeratedContent(u32 player, u32 index, String8& name, String8& displayName, bool& isEmpty)
{
    (void)player, (void)index, (void)name, (void)displayName, (void)isEmpty;
    return false;
}

void Adapter_Savegame::preLoad(u32 player, u32 slot, bool flag)
{
    (void)player, (void)slot, (void)flag;
}

void Adapter_Savegame::prepareInit(u32 maxSize, u32 latestVersion, u32 engineVersion, const String8& baseName,
                                   const String8& displayName)
{
    (void)engineVersion, (void)baseName, (void)displayName;
    m_maxSaveSize = maxSize;
    m_latestSaveVersion = latestVersion;
}

bool Adapter_Savegame::checkDataCRCForCurrentSave(u32 crc) const
{
    (void)crc;
    return true;
}

u32 Adapter_Savegame::SaveProfileSettings(u32 player, u32 kind, void* buffer, u32 size)
{
    (void)player, (void)kind, (void)buffer, (void)size;
    return 0;
}

u32 Adapter_Savegame::LoadProfileSettings(u32 player, u32 kind, void* buffer, u32 size)
{
    (void)player, (void)kind, (void)buffer, (void)size;
    return 0;
}

u32 Adapter_Savegame::startiCloudLoadLocal(u32 player, u32 slot, const String8& baseName, vector<u8>& out)
{
    (void)player, (void)slot, (void)baseName, (void)out;
    return Result_Done;
}

u32 Adapter_Savegame::startiCloudSave(u32 player, u32 slot, const String8& baseName, const String8& displayName,
                                      const void* data, u32 size, bool flag, u32 reason)
{
    (void)player, (void)slot, (void)baseName, (void)displayName, (void)data, (void)size, (void)flag, (void)reason;
    return Result_Done;
}

u32 Adapter_Savegame::startiCloudLoad(u32 player, u32 slot, const String8& baseName)
{
    (void)player, (void)slot, (void)baseName;
    return Result_Done;
}

bool Adapter_Savegame::canUseSaveSystem() const
{
    if (!m_initialized || m_busy != 0 || !m_saveSystemUsable)
        return false;
    const Singletons* registry = Singletons::m_this;
    const XMLConfig* config = registry ? registry->m_config : nullptr;
    return !config || config->saveEnabled;
}
} // namespace ZOR
