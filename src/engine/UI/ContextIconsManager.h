#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"

// The context icons: one menu of the configuration holds four places (left,
// right, top left, top right), each an icon and a text component, whose
// actors are hidden or shown by the icon of their slot and put at the configured depth
// every frame the menu is displayed. The configuration also gives, per pad
// type and icon type, the button name that other texts embed.

namespace ZOR
{
class UIItemInterface;

class ContextIconsManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ContextIconsManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    struct ButtonName
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(ButtonName)

    public:
        // Button-name text per icon type.
        vector<String8> names;
    };

    ContextIconsManager_Template() = default;
    ~ContextIconsManager_Template() override = default;

    StringID menuId = StringID(StringID::InvalidId);
    // Carried; nothing reads them.
    vector<u32> textIds;
    // Indexed by pad type.
    vector<ButtonName> buttonNames;
};

class ContextIconsManager
{
public:
    static constexpr u32 SlotCount = 4;
    static constexpr i32 IconCount = 9;

    ContextIconsManager() = default;
    ~ContextIconsManager();
    ContextIconsManager(const ContextIconsManager&) = delete;
    ContextIconsManager& operator=(const ContextIconsManager&) = delete;

    // Requests the configuration of the alias "contexticons".
    void init();
    // Sets the places up while the context-icon menu is displayed.
    void update();
    // Uses a configuration loaded elsewhere (tools, tests); not owned.
    void setTemplate(const ContextIconsManager_Template* config) { m_configTemplate = config; }

    // The menu manager has loaded its menus, there is a configuration and
    // its menu is displayed.
    bool isVisible() const;
    // The type of an icon (0 to 8); -1 outside. Icons 0-2 and 3-5 trade
    // types when back and select are inverted.
    i32 getType(i32 icon) const;
    // The button name of a pad type (above 12 reads 0) and icon type (above
    // 3 or -1 reads 0); empty without configuration or past its lists.
    String8 getIconStr(u32 padType, i32 iconType) const;
    void setupMenu();
    void setupIcon(i32 icon, UIItemInterface* iconComponent, UIItemInterface* textComponent);

    bool isInitialized() const { return m_initialized; }
    u32 getUpdateCount() const { return m_updateCount; }

    // Icons of the places left, right, top left, top right (-1: none).
    i32 m_slotIcons[SlotCount] = {-1, -1, -1, -1};
    bool m_useFixedDepth = false;
    i32 m_fixedDepth = 0;

private:
    const ContextIconsManager_Template* m_configTemplate = nullptr;
    Path m_configPath;
    u32 m_updateCount = 0;
    bool m_initialized = false;
};
} // namespace ZOR
