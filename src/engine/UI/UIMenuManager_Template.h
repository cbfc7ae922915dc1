#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"

// The menu manager's configuration (alias "menuconfig"): the menu scenes
// loaded at boot, each as a world of its own, in loading order, and the
// validate and back actions of the basic menus.

namespace ZOR
{
class UIMenuManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(UIMenuManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    // Bits of MenuInfo::loadFlags.
    enum : u32
    {
        Load_NotJapanese = 0x1,
        Load_OnlyJapanese = 0x2,
        Load_OnlyRegion2 = 0x8,
        Load_DirectActivation = 0x10,
    };

    struct MenuInfo
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(MenuInfo)

    public:
        Path scenePath;
        // Absolute depth given to the menu registered from this scene.
        i32 depth = 0;
        u32 loadFlags = 0;
        bool has16_9Variant = false;
        Path scenePath16_9;
    };

    UIMenuManager_Template() = default;
    ~UIMenuManager_Template() override = default;

    // The first entry of that scene, or null.
    const MenuInfo* findMenuInfo(const Path& scenePath) const;

    vector<MenuInfo> menuInfos;
    // Kept; nothing depends on it.
    bool reservedFlag = true;
    StringID validateAction = StringID(StringID::InvalidId);
    StringID backAction = StringID(StringID::InvalidId);
};
} // namespace ZOR
