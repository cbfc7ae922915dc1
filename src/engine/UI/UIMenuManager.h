#pragma once

#include "core/types.h"

// The menus of the game: shown and hidden by id, updated each world update,
// loaded by the boot process. The menus (UI components) come with the UI;
// until then the manager holds none, counts its updates and keeps its
// mask-refresh delay.

namespace ZOR
{
class StringID;
class UIMenu;

class UIMenuManager
{
public:
    UIMenuManager() = default;

    void init();
    // Loads the menus of the game (boot process).
    void loadMenus();
    // Once per world update: counts the mask-refresh delay down by dt.
    void update(f32 dt);

    // The menu of that id, shown; null when it does not exist.
    UIMenu* showUIMenu(const StringID& menuId);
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
};
} // namespace ZOR
