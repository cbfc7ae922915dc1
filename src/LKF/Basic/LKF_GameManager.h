#pragma once

#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "gameplay/Managers/GameManager.h"

// The game's own game manager. So far it answers what the camera asks of it
// (whether a page sequence plays and which players take part in it) and
// what the game's events ask (the veteran option).

namespace ZOR
{
class Adapter_Savegame;
class MenuOptionSave;

class LKF_GameManager : public GameManager
{
public:
    // Replaces GameManager::s_instance by a new game manager, memory
    // category 18 (null when it cannot be made).
    static void create();

    LKF_GameManager();
    ~LKF_GameManager() override;

    // The game manager when it is the game's own, else null.
    static LKF_GameManager* getInstance() { return s_lkfInstance; }

    // Whether the veteran option is set in the persistent game data; false
    // while there is no game data.
    static bool GetOptionVeteran();

    bool isPlayingPageSequence() const { return m_playingPageSequence; }
    bool isPlayerInSequence(ObjectRef player) const;
    // Starts (with its players) or ends the page sequence state.
    void setPageSequence(bool playing, const vector<ObjectRef, MemoryId::mId_Vector>& players);

    // Save game
    // Tags passed with every save: a progress save, a save after a level's
    // completion or an options change, an erase.
    static constexpr u32 SaveTag_Progress = 0x80000000u;
    static constexpr u32 SaveTag_Completion = 0x80000001u;
    static constexpr u32 SaveTag_Erase = 0xFFFFFFFFu;
    // The largest content announced to the savegame adapter.
    static constexpr u32 SavegameMaxSize = 0x40000u;
    // Localisation id of the displayed save name.
    static constexpr u32 SaveDisplayedNameTextId = 1211u;

    // "Larkfall", and its slot's file name "Larkfall_<slot>".
    void getFileGameNameWithoutSlot(String8& name) const override;
    void getFileGameName(String8& name, u32 slot) const override;
    // The localised text 1211 (the same for every slot; the flag changes
    // nothing).
    void getSaveDisplayedGameName(String8& name, bool empty) const override;
    u32 getSavegameMaxSize() const override { return SavegameMaxSize; }
    // Announces the size, versions and names to the savegame adapter.
    void onSaveGameInit() override;
    // The save code: the persistent data's version word (30).
    u32 computeSaveCodeCRC() const;
    // Writes the persistent universe to the slot. Refused (false, nothing
    // written) when the save system cannot be used, without a main player
    // controller, while saving is not allowed, while the slot holds a save
    // the player has not agreed to replace (tag SaveTag_Completion), or when
    // the content exceeds the announced size. True when the adapter answers
    // 0 or 10.
    bool saveGameState(u32 tag, u32 slot) override;
    // Reads the adapter's loaded save into a fresh universe; true, and
    // saving allowed, when it reads whole and its CRC over the bytes read
    // matches. Otherwise the game state is reset and false.
    bool loadGameState() override;
    // Fresh universe, level records and statistics.
    void clearGameState() override;
    // Writes an empty save (no content) under the slot's name.
    bool deleteSaveGame(u32 slot) override;
    bool isSaveAllowed() const { return m_saveAllowed; }
    void setSaveAllowed(bool allowed) { m_saveAllowed = allowed; }
    // Set by the main menu while slot 0 holds another user's or a newer
    // version's save, cleared once the player agrees to replace it or starts
    // a new game: options and completion saves leave such a save alone.
    void setForeignSaveMark(bool marked) { m_foreignSaveMark = marked; }
    bool hasForeignSaveMark() const { return m_foreignSaveMark; }
    // When the edited options differ from the saved ones (m_saved aside):
    // marks them saved, makes them the universe's, applies the subtitles
    // and saves (SaveTag_Completion, slot 0). False when equal or not saved.
    bool saveOptionsIfChanged(MenuOptionSave& edited);

private:
    bool m_saveAllowed = false;
    bool m_foreignSaveMark = false;
    // End of save game

    bool m_playingPageSequence = false;
    vector<ObjectRef, MemoryId::mId_Vector> m_sequencePlayers;
    static LKF_GameManager* s_lkfInstance;
};
} // namespace ZOR
