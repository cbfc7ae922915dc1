#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/memory/Memory.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/zinput/ZActionMap.h"

// The input manager turns the state of the input devices (the game pad, the
// touch screen) into named actions and hands them, once per frame, to the
// listeners of each enabled category. What counts as an action is data: the
// action maps (ZActionMap.h), loaded once by init through the alias "zinput".
//
// Per frame (update): the removal queue is applied; every valid device
// refreshes its control states and matches the actions of every active map
// for its player (the device index) with the frame number as the firing
// mark; then every active map is dispatched: each listener of the map's
// category receives, per player, the actions whose inputs all triggered in
// the frame. The per-player state is sized when a map loads, to the input
// adapter's controller count at that time; a device whose index is not below
// that count matches nothing of the map. Main thread only.

namespace ZOR
{
class IInputDevice;

class IInputListener
{
public:
    virtual ~IInputListener() = default;
    virtual void Receive(u32 player, f32 value, const StringID& action) = 0;
    // True takes the whole frame of the map for this player (no Receive).
    virtual bool ReceiveAll(u32 player, vector<ZAction, MemoryId::mId_Vector>& actions, StringID& exclusiveMap)
    {
        (void)player, (void)actions, (void)exclusiveMap;
        return false;
    }
    virtual bool canReceive(u32 player) const
    {
        (void)player;
        return registered;
    }

    // Set when the listener is added, cleared when it is removed.
    bool registered = false;
};

class ZInputManager : public TemplateSingleton<ZInputManager>
{
public:
    enum Category : u32
    {
        Category_Gameplay = 0,
        Category_Debug = 1,
        Category_Menu = 2,
        Category_Spare = 3,
        Category_Count = 4,
    };

    using ActionList = vector<ZAction, MemoryId::mId_Vector>;

    struct ActionMapInternal
    {
        ActionList actions;
        StringID exclusiveId;
        u32 category = 0;
        bool active = false;
        u32 playerCount = 0; // players the per-player state was sized for
    };

    // Becomes the instance; enables the gameplay and menu categories.
    ZInputManager();
    // Deletes every device and releases the used templates.
    virtual ~ZInputManager();

    ZInputManager(const ZInputManager&) = delete;
    ZInputManager& operator=(const ZInputManager&) = delete;

    // Loads every action map of the "zinput" configuration.
    virtual void init();
    // The per-frame step; nothing while no map is loaded.
    virtual void update();

    // Loads one map file (skipped when absent or of the debug category).
    void load_configFile(const Path& path);
    // Adds a map built from the template, replacing a map of the same name in
    // place; the per-player state is sized to playerCount. On a system whose
    // select and back buttons are swapped, the menu actions' buttons are
    // swapped too (adjustSelectAndBackAction).
    void addActionMap(const ZInputManager_Template& map, u32 playerCount);

    // The menu actions whose select and back buttons trade places on such a
    // system (MENU_VALID, MENU_VALID_RELEASE and MENU_BACK among them).
    static const StringID ActionsToInvert[8];
    // Pairs of controls that trade places: cross and circle, A and B.
    struct InputInvertPair
    {
        StringID from;
        StringID to;
    };
    static const InputInvertPair InputInvert[4];
    // When the action is one of ActionsToInvert, every input's control found
    // in InputInvert becomes its partner (first match). False when the
    // action is not one of them (nothing changed).
    static bool adjustSelectAndBackAction(ZAction& action);

    void AddListener(IInputListener* listener, Category category);
    // Clears the listener's registered byte and queues its removal from every
    // category (applied before the next device step and after each map's
    // dispatch). A null listener is ignored.
    void RemoveListener(IInputListener* listener);
    // Counts enables and disables of a category; its maps become active when
    // the counter reaches 1 by an enable and inactive when it reaches 0 by a
    // disable.
    void setInputMode(Category category, bool enable);

    // Pad devices with indices 0 to count-1.
    void addPad_device(u32 count);
    template <typename T>
    T* addDevice(u32 index)
    {
        T* device = new (MemoryId::mId_File) T(index);
        if (device && !appendDevice(device))
        {
            delete device;
            device = nullptr;
        }
        return device;
    }
    // Deletes the touch devices of that index.
    void removeTouchDevice(u32 index);
    // Whether the i-th device of the list is valid (false past the list).
    virtual bool isDeviceValid(u32 i) const;
    u32 getDeviceCount() const { return m_devices.size(); }
    IInputDevice* getDevice(u32 i) const { return m_devices[i]; }

    u32 getMapCount() const { return m_maps.size(); }
    const ActionMapInternal& getMap(u32 i) const { return m_maps[i]; }
    // The index of a map by name, or -1.
    i32 findMap(StringID name) const;
    i32 getCategoryCounter(Category category) const { return m_counters[category]; }
    u32 getListenerCount(Category category) const { return m_listeners[category].size(); }
    StringID getExclusiveMap(u32 player) const;

private:
    struct MapName
    {
        StringID name;
        u32 index = 0;
    };

    bool appendDevice(IInputDevice* device);
    void applyRemovals();
    void update_actionMap(ActionMapInternal& map);

    SafeArray<IInputListener*, 8, MemoryId::mId_SafeArray> m_listeners[Category_Count];
    SafeArray<IInputListener*, 8, MemoryId::mId_SafeArray> m_removals;
    vector<ActionMapInternal, MemoryId::mId_Vector> m_maps;
    vector<MapName, MemoryId::mId_Vector> m_mapNames;
    vector<IInputDevice*, MemoryId::mId_Vector> m_devices;
    TemplateClientHandler m_usedTemplates;
    vector<StringID, MemoryId::mId_Vector> m_exclusiveMaps;
    i32 m_counters[Category_Count] = {0, 0, 0, 0};
};
} // namespace ZOR
