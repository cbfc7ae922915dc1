#include "engine/UI/ContextIconsManager.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"

#include <initializer_list>

namespace ZOR
{
namespace
{
constexpr i32 IconTypes[ContextIconsManager::IconCount] = {0, 0, 0, 1, 1, 1, 2, 3, 2};
constexpr u32 MaxPadType = 12;
constexpr i32 MaxIconType = 3;

const UIMenuManager* menuManager()
{
    return Singletons::m_this != nullptr ? Singletons::get().m_menuManager : nullptr;
}
} // namespace

void ContextIconsManager_Template::ButtonName::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("names", names, flags);
}

void ContextIconsManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("menuId", menuId);
    serializer->Serialize("textIds", textIds, flags);
    serializer->Serialize("buttonNames", buttonNames, flags);
}

ContextIconsManager::~ContextIconsManager()
{
    TemplateDatabase* database = Singletons::m_this != nullptr ? Singletons::get().m_templateDatabase : nullptr;
    if (database != nullptr && !m_configPath.isEmpty() && m_configTemplate != nullptr)
        database->releaseTemplate(m_configPath, ObjectRef());
}

void ContextIconsManager::init()
{
    m_initialized = true;
    Singletons* registry = Singletons::m_this;
    if (registry == nullptr || registry->m_aliasManager == nullptr || registry->m_templateDatabase == nullptr)
        return;
    m_configPath = registry->m_aliasManager->getContainer().getPath(String8("contexticons"));
    if (!m_configPath.isEmpty())
        m_configTemplate =
            registry->m_templateDatabase->requestTemplate<ContextIconsManager_Template>(m_configPath, ObjectRef());
}

void ContextIconsManager::update()
{
    ++m_updateCount;
    if (isVisible())
        setupMenu();
}

bool ContextIconsManager::isVisible() const
{
    const UIMenuManager* menus = menuManager();
    return menus != nullptr && menus->areMenusLoaded() && m_configTemplate != nullptr &&
           menus->isDisplayUIMenu(m_configTemplate->menuId);
}

i32 ContextIconsManager::getType(i32 icon) const
{
    if (icon < 0 || icon >= IconCount)
        return -1;
    const SystemAdapter* system = Singletons::m_this != nullptr ? Singletons::get().m_systemAdapter : nullptr;
    if (system != nullptr && system->isBackAndSelectButtonsInverted() && icon <= 5)
        return icon <= 2 ? 1 : 0;
    return IconTypes[icon];
}

String8 ContextIconsManager::getIconStr(u32 padType, i32 iconType) const
{
    if (m_configTemplate == nullptr)
        return String8();
    if (padType > MaxPadType)
        padType = 0;
    if (iconType > MaxIconType || iconType < 0)
        iconType = 0;
    const auto& pads = m_configTemplate->buttonNames;
    if (padType >= pads.size() || static_cast<u32>(iconType) >= pads[padType].names.size())
        return String8();
    return pads[padType].names[static_cast<u32>(iconType)];
}

void ContextIconsManager::setupMenu()
{
    const UIMenuManager* menus = menuManager();
    const UIMenuInterface* menu =
        menus != nullptr && m_configTemplate != nullptr ? menus->getUIMenu(m_configTemplate->menuId) : nullptr;
    if (menu == nullptr)
        return;
    static const char* const Names[SlotCount][2] = {{"icon_left", "text_left"},
                                                    {"icon_right", "text_right"},
                                                    {"icon_top_left", "text_top_left"},
                                                    {"icon_top_right", "text_top_right"}};
    UIItemInterface* parts[SlotCount][2] = {};
    for (u32 slot = 0; slot < SlotCount; ++slot)
    {
        for (u32 part = 0; part < 2; ++part)
        {
            parts[slot][part] = menu->getChildComponent(StringID(Names[slot][part]), false);
            if (parts[slot][part] == nullptr)
                return;
        }
    }
    for (u32 slot = 0; slot < SlotCount; ++slot)
        setupIcon(m_slotIcons[slot], parts[slot][0], parts[slot][1]);
}

void ContextIconsManager::setupIcon(i32 icon, UIItemInterface* iconComponent, UIItemInterface* textComponent)
{
    const bool visible = icon != -1;
    const i32 depth = m_useFixedDepth ? m_fixedDepth : 0;
    // The place shows or hides through its actors' display flag (the flag
    // the world update skips an actor by), not through the components' own
    // display with its transitions.
    for (UIItemInterface* component : {iconComponent, textComponent})
    {
        if (component == nullptr)
            continue;
        if (Actor* actor = component->getActor())
            actor->setIsRunning(visible);
        component->setAbsoluteDepth(depth);
    }
}
} // namespace ZOR
