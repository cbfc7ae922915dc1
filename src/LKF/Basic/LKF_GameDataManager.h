#pragma once

#include "core/types.h"
#include "gameplay/GameDataManager.h"

// The game's game-data manager, made by create (memory category 10) in
// GameDataManager::s_instance. It owns the persistent universe and two
// working copies of the current level's record: the level state that
// gameplay changes while the level runs, and the checkpoint copy the level
// state returns to when a checkpoint reloads. It also turns the universe into
// the save game's content and back.

namespace ZOR
{
class Actor;
class LKF_PersistentGameData_Level;
class LKF_PersistentGameData_Universe;
class WikiItem;

class LKF_GameDataManager : public GameDataManager
{
public:
    // The level type that leaves a record's type as it is.
    static constexpr u32 LevelTypeUnset = 6;
    // Written into the universe's profile state at each level-state build.
    static constexpr u32 LevelProfileState = 22;
    // The healing scenes whose perfect runs the universe keeps.
    static constexpr u32 PerfectHealCount = 3;

    // Replaces GameDataManager::s_instance by a new manager (null when it
    // cannot be made).
    static void create();
    // The game's manager when s_instance is one, else null.
    static LKF_GameDataManager* get();
    // The system time in seconds: the process clock a host or test installed
    // (SystemAdapter::setPerformanceClock), else the wall clock.
    static f64 systemTime();

    // Both level records, empty.
    LKF_GameDataManager();
    ~LKF_GameDataManager() override;

    // The engine's init (a new universe), the play-time reference, and the
    // game interface's cut-scene hooks.
    void init() override;
    // A new, empty universe; the play-time reference moves to now.
    void allocGameData() override;
    // The save game's content, with the serializer of the save (options
    // 0x11): the data-version word, then the universe (mode 0x80) in the
    // group "CONTENT". Before writing, the main player's statistics go into
    // the universe and the play time advances by the whole seconds since the
    // reference. False without an archive.
    [[nodiscard]] bool saveUniverseFromArchive(ArchiveMemory* archive) override;
    // Reads the content into a new universe (mode 0x40) that replaces the
    // current one only when the whole read succeeded (every count and
    // length within the bytes, every class known) and the statistics
    // accept its session. False otherwise, the current universe kept.
    [[nodiscard]] bool loadUniverseFromArchive(ArchiveMemory* archive) override;
    // The map's tag, else the StringID of its base name without extension.
    void setCurrentLevelName(const Path& path) override;

    static void cutSceneAlreadySeenCallback(Actor* actor);
    static bool canInterruptCutSceneCallback(Actor* actor);

    // The map's tag from the game manager (invalid without one).
    StringID getLevelNameFromPath(const Path& path) const;
    void prepareCurrentLevelGameData(const Path& path, u32 levelType);
    // Fresh level records, then (with a current level) copies of its
    // universe record, whose level type is set unless the type is unset.
    void makeLevelStateFromPersistentUniverse(u32 levelType);
    void clearCurrentLevelGameData();
    // The level state over the current level's universe record, the record
    // keeping the union of medal bits 0 to 9.
    void commitLevelStateToPersistentUniverse();
    // The item into the universe's record of its map's level and into both
    // working records; nothing when the map has no tag.
    void setWikiMapEarned(const WikiItem& item);
    void setCollectibleWikiMapEarned(const WikiItem& item);
    void saveCheckpointLevelState();
    void loadCheckpointLevelState();
    // The last-checkpoint data of every universe record and of the level
    // state.
    void clearLastCheckPointData();

    LKF_PersistentGameData_Universe* getGameUniverse() const;
    // The perfect-heal flags of the universe (kept in the save game): one
    // per healing scene index below PerfectHealCount; other indices, or no
    // universe, read false and set nothing.
    bool isPerfectHealDone(u32 index) const;
    void setPerfectHealDone(u32 index);
    // How many of the flags are still clear (all of them without a universe).
    u32 getPerfectHealsMissing() const;
    LKF_PersistentGameData_Level* getLevelState() const { return m_levelState; }
    LKF_PersistentGameData_Level* getCheckpointLevelState() const { return m_checkpointLevelState; }
    f64 getPlayTimeReference() const { return m_playTimeReference; }
    void setPlayTimeReference(f64 seconds) { m_playTimeReference = seconds; }

private:
    void setMapEarned(const WikiItem& item, bool collectible);

    LKF_PersistentGameData_Level* m_levelState = nullptr;
    LKF_PersistentGameData_Level* m_checkpointLevelState = nullptr;
    f64 m_playTimeReference = 0.0;
};
} // namespace ZOR
