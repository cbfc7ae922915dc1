#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Managers/GameManager.h"

// The cheat manager: debug switches read by the frame loop (pause,
// single-step, time scale), the camera controllers, the AI hit handling and
// the character debugger, the checkpoint teleports as one call, one debug
// key chord, and the optional map list "mapfile.txt" loaded at construction.
// The game interface creates it and stores it in the registry; the framework
// adds it to the input adapter as a key listener and the first update adds
// it to the input manager as an action listener (whose actions it ignores).

namespace ZOR
{
class CommandArgs;

class CheatManager : public Interface_InputListener, public IInputListener
{
public:
    struct ActionListener
    {
        void* listener = nullptr;
    };
    struct MapListItem
    {
        Path path;
        String8 name;
    };
    using MapList = vector<MapListItem, MemoryId::mId_Vector>;

    // The debug chord, in the input adapter's key codes (printable keys by
    // their upper-case character code): the letter pressed while both
    // modifiers are held sets debugMode to 2.
    static constexpr int DebugKey = 'D';
    static constexpr int DebugModifierA = 287;
    static constexpr int DebugModifierB = 289;
    static constexpr const char* MapListFile = "mapfile.txt";
    // At most this much of the map list is read (logged when longer).
    static constexpr u64 MaxMapListBytes = 1u << 20;

    // The switches at their defaults, then the map list from "mapfile.txt".
    CheatManager();
    // Leaves the input manager when update registered it there.
    ~CheatManager() override;

    CheatManager(const CheatManager&) = delete;
    CheatManager& operator=(const CheatManager&) = delete;

    // One action-listener slot per local player of the game configuration
    // (5 without a game manager or configuration); the options are not read.
    virtual void init(const CommandArgs& args);
    // The first call that finds an input manager adds the action listener.
    virtual void update(f32 dt);
    void Receive(u32, f32, const StringID&) override {}
    virtual void onReceive(u32, f32, const StringID&) {}
    // Asks the game manager to move the players between checkpoints;
    // nothing without a current checkpoint or for another target.
    virtual void teleportToCheckpoint(GameManager::teleportTarget target);

    bool onMouseButton(InputAdapter::MouseButton, InputAdapter::PressStatus) override { return true; }
    bool onMousePos(int, int) override { return true; }
    bool acceptMouseWheel(String8*) override { return false; }
    bool onMouseWheel(int, int) override { return false; }
    // The debug chord (the letter pressed, status 1, while both modifiers
    // are held) sets debugMode to 2; every key goes on to later listeners.
    bool onKey(int key, InputAdapter::PressStatus status) override;

    // Splits the map list's text into entries (see the .cpp); entries with
    // no name are skipped with a log line.
    static void parseMapList(const char* text, u32 length, MapList& out);
    const MapList& getMapList() const { return m_mapList; }

    bool isPaused() const { return m_paused; }
    void setPause(bool pause) { m_paused = pause; }
    // The single step (stepOneFrame): one frame runs while paused.
    bool isSingleStep() const { return m_stepOneFrame; }
    void setSingleStep(bool step) { m_stepOneFrame = step; }
    f32 getTimeScale() const { return m_timeScale; }
    void setTimeScale(f32 scale) { m_timeScale = scale; }
    bool isNoDamage() const { return m_playerNoDamage; }
    void setNoDamage(bool noDamage) { m_playerNoDamage = noDamage; }
    bool isEnemyNoDamage() const { return m_enemyNoDamage; }
    void setEnemyNoDamage(bool noDamage) { m_enemyNoDamage = noDamage; }
    bool isCharacterDebugDisplay() const { return m_characterDebugDisplay; }
    void setCharacterDebugDisplay(bool display) { m_characterDebugDisplay = display; }
    u32 getDebugMode() const { return m_debugMode; }
    u32 getActionListenerCount() const { return m_actionListeners.size(); }
    bool isRegisteredWithInputManager() const { return m_registeredWithInputManager; }

private:
    void loadMapList();

    f32 m_timeScale = 1.0f;
    bool m_paused = false;
    bool m_stepOneFrame = false;
    bool m_characterDebugDisplay = false;
    bool m_enemyNoDamage = false;
    u32 m_debugMode = 0;
    bool m_playerNoDamage = false;
    vector<ActionListener, MemoryId::mId_Vector> m_actionListeners;
    bool m_registeredWithInputManager = false;
    MapList m_mapList;
};
} // namespace ZOR
