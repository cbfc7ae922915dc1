#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/TemplateManager/TemplateObj.h"

// The game manager's configuration, found through the alias "gameconfig":
// the player slots and identities, the sequences' default blend time and
// the name of the touch-screen player.

namespace ZOR
{
class PlayerIDInfo;

class GameManagerConfig_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameManagerConfig_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr const char* Alias = "gameconfig";
    // The most players either count may ask for: the game manager makes a
    // player per slot, so a larger count is used as this one (and logged).
    static constexpr u32 MaxPlayerCount = 32;

    GameManagerConfig_Template() = default;
    // Deletes the player identities unless the template was loaded in place.
    ~GameManagerConfig_Template() override;

    vector<Path, MemoryId::mId_Vector> pathList;
    Path configPath1;
    Path configPath2;
    vector<PlayerIDInfo*, MemoryId::mId_Vector> playerIDInfos; // owned
    vector<String8, MemoryId::mId_Vector> nameList;
    Path configPath3;
    f32 defaultSequenceBlendTime = 2.0f;
    u32 maxLocalPlayers = 5;
    u32 maxPlayers = 10;
    String8 touchScreenPlayerIDName;
    u32 configValue50 = 50;
};
} // namespace ZOR
