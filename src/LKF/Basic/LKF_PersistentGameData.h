#pragma once

#include "LKF/Basic/CharactersDiariesSave.h"
#include "LKF/Wiki/WikiItem.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "gameplay/PersistentGameData.h"

// The game's persistent universe: what the save game keeps between sessions.
// Serialization is positional, every field below in declaration order after
// the engine part; the save game writes it whole with the binary serializer.

namespace ZOR
{
class ObjectFactory;

// The player's options.
class MenuOptionSave
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MenuOptionSave)

public:
    static constexpr u32 ReservedTextCount = 3;

    // Every field but m_saved (whether the options were ever saved).
    bool operator==(const MenuOptionSave& other) const;
    bool operator!=(const MenuOptionSave& other) const { return !(*this == other); }

    bool m_saved = false;
    bool m_subtitles = true;
    bool m_veteran = false;
    bool m_spareOption = false;
    // The voice language and the text language (the engine's language
    // numbers), chosen on the language page.
    u32 m_spareWord0 = 0;
    u32 m_spareWord1 = 0;
    String8 m_reservedTexts[ReservedTextCount];
};

class LKF_PersistentGameData_Level : public PersistentGameData_Level
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PersistentGameData_Level, PersistentGameData_Level)
    ZOR_DECLARE_SERIALIZE()

public:
    using WikiList = vector<WikiItem, MemoryId::mId_Vector>;
    // The engine's "unset" level type: never written over a set type.
    static constexpr u32 LevelTypeUnset = 6;
    static constexpr u32 CounterCount = 11;

    LKF_PersistentGameData_Level() = default;

    // copyFrom_Base(other).
    void setFrom(const LKF_PersistentGameData_Level* other) { copyFrom_Base(other); }
    // The engine part, the flags, the medal and found bits, the counters and
    // both item lists; the level type stays. Another class's record gives
    // only its engine part.
    void copyFrom_Base(const PersistentGameData_Level* other) override;
    // Medal bits set in other and clear here.
    u32 getDiffMedals(const LKF_PersistentGameData_Level* other) const;
    // Every listed item of the same first id and map takes the item's
    // values; without one, the item is appended.
    void setWikiEarned(const WikiItem& item) { setEarned(m_wikiEarned, item); }
    void setCollectibleWikiEarned(const WikiItem& item) { setEarned(m_collectiblesEarned, item); }

    u32 m_foundBits = 0;
    u32 m_medals = 0;
    bool m_completed = false;
    bool m_visited = false;
    u32 m_levelType = LevelTypeUnset;
    WikiList m_wikiEarned;
    WikiList m_collectiblesEarned;
    // Copied with the record, never saved.
    u32 m_counters[CounterCount] = {};

private:
    static void setEarned(WikiList& list, const WikiItem& item);
};

class LKF_PersistentGameData_Universe : public PersistentGameData_Universe
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_PersistentGameData_Universe, PersistentGameData_Universe)
    ZOR_DECLARE_SERIALIZE()

public:
    // A node record, kept and saved.
    class NodeData
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(NodeData)

    public:
        StringID m_id;
        bool m_flags[3] = {false, false, false};
    };

    // The analytics profile; never saved.
    struct RichProfile
    {
        String8 m_name;
        String8 m_detail;
        u32 m_profileState = 0;
    };

    static constexpr u32 SpareFlagCount = 8;
    static constexpr u32 HealSceneCount = 3;

    LKF_PersistentGameData_Universe() = default;

    PersistentGameData_Level* createNewLevel() override;
    // The collectibles earned in every level of type 0 (duplicates count).
    u32 getAllItemEarned() const;
    // The game's record of the level (made when missing), or null.
    LKF_PersistentGameData_Level* getGameLevel(const StringID& levelId);

    bool m_spareFlag = false;
    u32 m_spareCount = 0;
    u32 m_playTime = 0;
    u32 m_globalPlayTime = 0;
    u32 m_cluesOpened = 0;
    bool m_spareFlags[SpareFlagCount] = {};
    bool m_healDone[HealSceneCount] = {};
    Path m_mapToContinue;
    u32 m_sessionNumber = 1;
    u32 m_progression = 0;
    u32 m_reservedWord = 0;
    vector<NodeData, MemoryId::mId_Vector> m_nodes;
    MenuOptionSave m_options;
    bool m_progressSaved = false;
    u32 m_reservedValue = 0;
    f32 m_reservedTime = 0.0f;
    bool m_reservedFlag = false;
    CharactersDiariesSave m_diaries;
    bool m_spareFlag2 = true;
    bool m_friendsInvited = false;

    RichProfile m_richProfile;
};

// Registers the engine's and the game's universe and level classes in a
// factory of persistent data (for programs without the game's interface).
void registerPersistentGameDataClasses(ObjectFactory& factory);
} // namespace ZOR
