#pragma once

#include "core/archive/ArchiveMemory.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/object/ObjectPath.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/stats/GameStatsManager.h"

// The content of the save game: one record per level (with the persistent
// actor data of its last checkpoint), the statistics session and the
// sequences already seen. These are the base classes; the game derives its
// own universe and level record and writes the universe into its save file.
// Both are made through the factory "persistentGameData".

namespace ZOR
{
class Actor;
class ObjectFactory;

class PersistentGameData_Level : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PersistentGameData_Level, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // Persistent actor data by actor id (as the game manager records it).
    using CheckpointActorData = map<StringID, ArchiveMemory>;

    PersistentGameData_Level() = default;
    ~PersistentGameData_Level() override = default;
    PersistentGameData_Level(const PersistentGameData_Level&) = delete;
    PersistentGameData_Level& operator=(const PersistentGameData_Level&) = delete;

    // Copies the id, the checkpoint text and the actor data (the archives
    // themselves); nothing when other is this record.
    virtual void copyFrom_Base(const PersistentGameData_Level* other);
    // Empties the checkpoint text and the actor data.
    void clearLastCheckPointData();

    StringID m_levelId;
    String8 m_lastCheckpointText;
    // Stored only by binary serializers on data passes (condition 0x400).
    CheckpointActorData m_checkpointActorData;
};

class PersistentGameData_Universe : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(PersistentGameData_Universe, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // Owned level records by level id.
    using LevelMap = map<StringID, PersistentGameData_Level*>;
    using SequenceList = vector<ObjectPath, MemoryId::mId_Vector>;

    // The version word of the persistent data: the save code that travels
    // with every save and must match for a save to be listed.
    static constexpr u32 Version = 30;

    PersistentGameData_Universe() = default;
    // Deletes every level record.
    ~PersistentGameData_Universe() override;
    PersistentGameData_Universe(const PersistentGameData_Universe&) = delete;
    PersistentGameData_Universe& operator=(const PersistentGameData_Universe&) = delete;

    // A new level record of the game's class; the base makes none.
    virtual PersistentGameData_Level* createNewLevel() { return nullptr; }

    // The record of the level, made with createNewLevel and inserted when
    // absent. Null, with nothing inserted, when createNewLevel makes none.
    PersistentGameData_Level* getLevel(const StringID& levelId);
    // Lists (seen) or unlists (not seen) the actor's absolute path, keeping
    // the order of the others; nothing for a null actor.
    void setSequenceAlreadySeen(const Actor* actor, bool seen);

    const LevelMap& getLevels() const { return m_levels; }
    const SequenceList& getSequencesAlreadySeen() const { return m_sequencesAlreadySeen; }
    GameStatsManager::SaveSession& getSaveSession() { return m_saveSession; }

protected:
    LevelMap m_levels;
    GameStatsManager::SaveSession m_saveSession;
    SequenceList m_sequencesAlreadySeen;
};

// The factory "persistentGameData": the game interface's once it has
// installed it; before that a factory of its own, made with the universe and
// the level record on first use.
ObjectFactory* getPersistentGameDataFactory();
// Installs the game interface's factory (null: none, back to the own one).
void setPersistentGameDataFactory(ObjectFactory* factory);
} // namespace ZOR
