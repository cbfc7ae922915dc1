#pragma once

#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"

// Owner of the persistent game data (the universe). The game derives its own
// manager, which creates its universe in allocGameData and reads and writes
// the save-game content; it stores that manager in s_instance.

namespace ZOR
{
class ArchiveMemory;
class Event;
class Path;
class PersistentGameData_Universe;

class GameDataManager : public IEventListener
{
public:
    static GameDataManager* s_instance;

    GameDataManager() = default;
    // Deletes the universe; forgets s_instance when it is this manager.
    ~GameDataManager() override;
    GameDataManager(const GameDataManager&) = delete;
    GameDataManager& operator=(const GameDataManager&) = delete;

    // Every event is ignored.
    void onEvent(Event* event) override;
    // allocGameData().
    virtual void init();
    // The game's manager creates its universe here; the base creates none.
    virtual void allocGameData() {}
    // Deletes the universe (if any), then allocGameData().
    virtual void clearUniverse();
    // The game's manager reads and writes the save-game content; the base
    // answers false without touching the archive.
    [[nodiscard]] virtual bool loadUniverseFromArchive(ArchiveMemory* archive);
    [[nodiscard]] virtual bool saveUniverseFromArchive(ArchiveMemory* archive);
    // Deletes the universe (if any).
    virtual void destroyInternal();
    // Nothing in the base.
    virtual void setCurrentLevelName(const Path& path);

    PersistentGameData_Universe* getUniverse() const { return m_universe; }
    // The current level's name (invalid while no level is current).
    const StringID& getCurrentLevelName() const { return m_levelId; }

protected:
    PersistentGameData_Universe* m_universe = nullptr;
    StringID m_levelId;
};
} // namespace ZOR
