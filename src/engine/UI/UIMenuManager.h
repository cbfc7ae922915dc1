#pragma once

#include "core/container/vector.h"
#include "core/types.h"

// The menus of the game: shown and hidden by id, updated each world update,
// loaded by the boot process. The manager holds the menus added to it
// (addUIMenu; the UI components add theirs), counts its updates and keeps its
// mask-refresh delay.

namespace ZOR
{
class StringID;
class UIMenu;

class UIMenuManager
{
public:
    UIMenuManager() = default;
    // Deletes the menus it holds.
    ~UIMenuManager();

    UIMenuManager(const UIMenuManager&) = delete;
    UIMenuManager& operator=(const UIMenuManager&) = delete;

    void init();
    // Loads the menus of the game (boot process).
    void loadMenus();
    // Once per world update: counts the mask-refresh delay down by dt.
    void update(f32 dt);

    // The menu of that id, shown; null when it does not exist.
    UIMenu* showUIMenu(const StringID& menuId);
    // A new hidden menu of that id (owned by the manager); the existing one
    // when the id is already known.
    UIMenu* addUIMenu(const StringID& menuId);
    void hideUIMenu(const StringID& menuId);
    bool isDisplayUIMenu(const StringID& menuId) const;
    UIMenu* getUIMenu(const StringID& menuId) const;

    bool isInitialized() const { return m_initialized; }
    bool areMenusLoaded() const { return m_menusLoaded; }
    u32 getUpdateCount() const { return m_updateCount; }
    bool isCursorDisabled() const { return m_cursorDisabled; }
    void setCursorDisabled(bool disabled) { m_cursorDisabled = disabled; }
    f64 m_maskRefreshDelay = 0.0;

private:
    u32 m_updateCount = 0;
    bool m_initialized = false;
    bool m_menusLoaded = false;
    bool m_cursorDisabled = false;
    vector<UIMenu*, MemoryId::mId_Vector> m_menus;
};
} // namespace ZOR
