#include "engine/zinput/ZInputManager.h"

#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/ZInputDevice.h"
#include "engine/zinput/iOS/ZPadiOS_common.h"

namespace ZOR
{
namespace
{
u32 controllerCount()
{
    const InputAdapter* input = InputAdapter::getptr();
    return input ? input->getControllerCount() : 0u;
}

bool backAndSelectInverted()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    return system && system->isBackAndSelectButtonsInverted();
}

u32 currentFrame()
{
    return Singletons::m_this ? Singletons::m_this->m_frameNumber : 0u;
}
} // namespace

const StringID ZInputManager::ActionsToInvert[8] = {
    StringID(0x872499C2u), StringID(0xFCFC379Cu),
    StringID(0x40A15156u), // MENU_VALID
    StringID(0xAD7BE6E7u), // MENU_VALID_RELEASE
    StringID(0x0B12DD20u),
    StringID(0x93ACE78Cu), // MENU_BACK
    StringID(0xEAEDB1ACu), StringID(0x372DAA4Au),
};

const ZInputManager::InputInvertPair ZInputManager::InputInvert[4] = {
    {StringID(0x799B1B9Cu), StringID(0x48CDFD62u)}, // BUTTON_CROSS -> BUTTON_CIRCLE
    {StringID(0x48CDFD62u), StringID(0x799B1B9Cu)}, // BUTTON_CIRCLE -> BUTTON_CROSS
    {StringID(0xDC0CB76Du), StringID(0x8CDACCC2u)}, // BUTTON_A -> BUTTON_B
    {StringID(0x8CDACCC2u), StringID(0xDC0CB76Du)}, // BUTTON_B -> BUTTON_A
};

bool ZInputManager::adjustSelectAndBackAction(ZAction& action)
{
    bool listed = false;
    for (const StringID& id : ActionsToInvert)
        listed = listed || id == action.action;
    if (!listed)
        return false;
    for (u32 i = 0; i < action.inputs.size(); ++i)
    {
        ZInput& input = action.inputs[i];
        for (const InputInvertPair& pair : InputInvert)
        {
            if (input.control == pair.from)
            {
                input.control = pair.to;
                break;
            }
        }
    }
    return true;
}

ZInputManager::ZInputManager()
{
    _instance = this;
    registerInputTemplateClasses();
    setInputMode(Category_Gameplay, true);
    setInputMode(Category_Menu, true);
}

ZInputManager::~ZInputManager()
{
    for (u32 i = 0; i < m_devices.size(); ++i)
        delete m_devices[i];
    m_devices.clear();
    m_usedTemplates.freeUsedTemplates();
}

void ZInputManager::init()
{
    const u32 players = controllerCount();
    m_exclusiveMaps.clear();
    if (!m_exclusiveMaps.resize(players, StringID::Invalid))
        ZOR_LOG_ERROR("[ZInputManager] no memory for %u players", players);

    const AliasManager* aliases = AliasManager::getptr();
    TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
    if (!aliases || !database)
        return;
    const Path& path = aliases->getContainer().getPath(String8(ZInputConfig_Template::Alias));
    if (path.isEmpty())
        return;
    const ZInputConfig_Template* config = database->requestTemplate<ZInputConfig_Template>(path, ObjectRef());
    if (!config)
        return;
    m_usedTemplates.addUsedTemplate(path);
    for (u32 i = 0; i < config->configFiles.size(); ++i)
        load_configFile(config->configFiles[i]);
}

void ZInputManager::load_configFile(const Path& path)
{
    TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
    if (!database)
        return;
    const ZInputManager_Template* map = database->requestTemplate<ZInputManager_Template>(path, ObjectRef());
    if (!map)
        return;
    m_usedTemplates.addUsedTemplate(path);
    addActionMap(*map, controllerCount());
}

void ZInputManager::addActionMap(const ZInputManager_Template& map, u32 playerCount)
{
    // Debug maps are never loaded.
    if (map.category == Category_Debug || map.category >= Category_Count)
        return;
    ActionMapInternal built;
    built.exclusiveId = map.exclusiveId;
    built.category = map.category;
    built.active = m_counters[map.category] > 0;
    built.playerCount = playerCount;
    if (!built.actions.resize(map.actions.size()))
    {
        ZOR_LOG_ERROR("[ZInputManager] no memory for the %u actions of map 0x%08X", map.actions.size(),
                      map.mapName.getId());
        return;
    }
    const bool inverted = backAndSelectInverted();
    for (u32 i = 0; i < map.actions.size(); ++i)
    {
        if (!built.actions[i].copyForPlayers(map.actions[i], playerCount))
        {
            ZOR_LOG_ERROR("[ZInputManager] no memory for action %u of map 0x%08X", i, map.mapName.getId());
            return;
        }
        if (inverted)
            adjustSelectAndBackAction(built.actions[i]);
    }

    const i32 known = findMap(map.mapName);
    if (known >= 0)
    {
        m_maps[static_cast<u32>(known)] = built;
        return;
    }
    MapName name;
    name.name = map.mapName;
    name.index = m_maps.size();
    if (!m_maps.push_back(built) || !m_mapNames.push_back(name))
        ZOR_LOG_ERROR("[ZInputManager] no memory for map 0x%08X", map.mapName.getId());
}

i32 ZInputManager::findMap(StringID name) const
{
    for (u32 i = 0; i < m_mapNames.size(); ++i)
    {
        if (m_mapNames[i].name == name)
            return static_cast<i32>(m_mapNames[i].index);
    }
    return -1;
}

StringID ZInputManager::getExclusiveMap(u32 player) const
{
    return player < m_exclusiveMaps.size() ? m_exclusiveMaps[player] : StringID::Invalid;
}

void ZInputManager::update()
{
    if (m_maps.empty())
        return;
    applyRemovals();
    const u32 frame = currentFrame();
    for (u32 d = 0; d < m_devices.size(); ++d)
    {
        IInputDevice* device = m_devices[d];
        if (!device->IsDeviceValid())
            continue;
        device->Update();
        for (u32 m = 0; m < m_maps.size(); ++m)
        {
            ActionMapInternal& map = m_maps[m];
            // The map keeps state for the players it was loaded with only.
            if (map.active && device->getIndex() < map.playerCount)
                device->ProcessActions(map.actions, frame);
        }
    }
    for (u32 m = 0; m < m_maps.size(); ++m)
    {
        if (m_maps[m].active)
            update_actionMap(m_maps[m]);
    }
}

void ZInputManager::update_actionMap(ActionMapInternal& map)
{
    SafeArray<IInputListener*, 8, MemoryId::mId_SafeArray>& listeners = m_listeners[map.category];
    for (u32 l = 0; l < listeners.size(); ++l)
    {
        IInputListener* listener = listeners[l];
        for (u32 player = 0; player < map.playerCount; ++player)
        {
            if (!listener->canReceive(player))
                continue;
            StringID scratchExclusive;
            StringID& exclusive = player < m_exclusiveMaps.size() ? m_exclusiveMaps[player] : scratchExclusive;
            if (listener->ReceiveAll(player, map.actions, exclusive))
                continue;
            if (exclusive.isValid() && exclusive != map.exclusiveId)
                continue;
            for (u32 a = 0; a < map.actions.size(); ++a)
            {
                const ZAction& action = map.actions[a];
                const ZAction::PlayerStruct& state = action.players[player];
                if (state.count != 0 && state.count == action.inputs.size())
                    listener->Receive(player, state.value, action.action);
            }
        }
    }
    for (u32 a = 0; a < map.actions.size(); ++a)
    {
        ZAction& action = map.actions[a];
        for (u32 p = 0; p < action.players.size(); ++p)
            action.players[p] = ZAction::PlayerStruct();
    }
    applyRemovals();
}

void ZInputManager::AddListener(IInputListener* listener, Category category)
{
    if (!listener || category >= Category_Count)
        return;
    if (!m_listeners[category].push_back(listener))
    {
        ZOR_LOG_ERROR("[ZInputManager] no memory for a listener of category %u", category);
        return;
    }
    listener->registered = true;
}

void ZInputManager::RemoveListener(IInputListener* listener)
{
    if (!listener)
        return;
    listener->registered = false;
    if (!m_removals.push_back(listener))
        ZOR_LOG_ERROR("[ZInputManager] no memory to queue a listener's removal");
}

void ZInputManager::applyRemovals()
{
    for (u32 r = 0; r < m_removals.size(); ++r)
    {
        for (u32 c = 0; c < Category_Count; ++c)
        {
            SafeArray<IInputListener*, 8, MemoryId::mId_SafeArray>& list = m_listeners[c];
            for (u32 i = list.size(); i > 0; --i)
            {
                if (list[i - 1] == m_removals[r])
                    list.removeAt(i - 1);
            }
        }
    }
    m_removals.clear();
}

void ZInputManager::setInputMode(Category category, bool enable)
{
    if (category >= Category_Count)
        return;
    i32& counter = m_counters[category];
    counter += enable ? 1 : -1;
    bool change = false;
    bool active = false;
    if (enable && counter == 1)
        change = active = true;
    else if (!enable && counter == 0)
        change = true;
    if (!change)
        return;
    for (u32 m = 0; m < m_maps.size(); ++m)
    {
        if (m_maps[m].category == category)
            m_maps[m].active = active;
    }
}

void ZInputManager::addPad_device(u32 count)
{
    for (u32 i = 0; i < count; ++i)
        addDevice<ZPad_iOS>(i);
}

bool ZInputManager::appendDevice(IInputDevice* device)
{
    if (m_devices.push_back(device))
        return true;
    ZOR_LOG_ERROR("[ZInputManager] no memory for input device %u", device->getIndex());
    return false;
}

void ZInputManager::removeTouchDevice(u32 index)
{
    for (u32 i = m_devices.size(); i > 0; --i)
    {
        IInputDevice* device = m_devices[i - 1];
        if (device->isTouchDevice() && device->getIndex() == index)
        {
            delete device;
            m_devices.erase(m_devices.begin() + (i - 1));
        }
    }
}

bool ZInputManager::isDeviceValid(u32 i) const
{
    return i < m_devices.size() && m_devices[i]->IsDeviceValid();
}
} // namespace ZOR
