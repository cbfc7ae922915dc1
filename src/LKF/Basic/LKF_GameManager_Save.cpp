// The save game: names, the write, the read, the erase and the reset of the
// persistent universe, through the savegame adapter (slot 0 is the game's).

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/archive/CRC.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Base.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/stats/GameStatsManager.h"

#include <cstdio>

namespace ZOR
{
namespace
{
constexpr const char* SaveBaseName = "Larkfall";

Adapter_Savegame* savegameAdapter()
{
    return Singletons::m_this ? Singletons::m_this->m_savegameAdapter : nullptr;
}

bool usableAdapter(const Adapter_Savegame* adapter)
{
    return adapter != nullptr && adapter->canUseSaveSystem();
}

String8 localisedText(u32 id)
{
    const LocalisationManager* texts = Singletons::m_this ? Singletons::m_this->m_localisationManager : nullptr;
    return texts ? texts->getText(LocalisationId(id)) : String8();
}

// The platform's message that a save failed (the cloud page shows it too).
constexpr ErrorContext SaveFailedMessage = 814;

// A save meant to keep the progress was not written: the player is told, so
// that he does not play on believing it kept. The message is queued once
// while it is up; each failure is logged once.
void tellSaveNotWritten(const char* why)
{
    ZOR_LOG_ERROR("[LKF_GameManager] the progress was not saved (%s)", why);
    if (TRCManagerAdapter* messages = TRCManagerAdapter::getptr())
        messages->addMessage(SaveFailedMessage);
}

// An erase that was not written leaves the save the player chose to erase:
// he is told with the same message, its text saying what failed. A message
// already up keeps its text.
void tellSaveNotErased(u32 code)
{
    ZOR_LOG_ERROR("[LKF_GameManager] the save was not erased (%s: code %u)", Adapter_Savegame::resultDescription(code),
                  code);
    TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    if (messages == nullptr || messages->existsMessage(SaveFailedMessage) != nullptr)
        return;
    if (TRCMessage_Base* told = messages->addMessage(SaveFailedMessage))
        told->forceTexts(told->m_title, localisedText(LKF_GameManager::SaveNotErasedTextId));
}
} // namespace

void LKF_GameManager::getFileGameNameWithoutSlot(String8& name) const
{
    name = String8(SaveBaseName);
}

void LKF_GameManager::getFileGameName(String8& name, u32 slot) const
{
    String8 base;
    getFileGameNameWithoutSlot(base);
    char text[64];
    std::snprintf(text, sizeof(text), "%s_%u", base.cStr(), slot);
    name = String8(text);
}

void LKF_GameManager::getSaveDisplayedGameName(String8& name, bool empty) const
{
    (void)empty;
    name = localisedText(SaveDisplayedNameTextId);
}

u32 LKF_GameManager::computeSaveCodeCRC() const
{
    return PersistentGameData_Universe::Version;
}

void LKF_GameManager::onSaveGameInit()
{
    GameManager::onSaveGameInit();
    Adapter_Savegame* adapter = savegameAdapter();
    if (adapter == nullptr)
        return;
    String8 displayed;
    String8 base;
    getSaveDisplayedGameName(displayed, false);
    getFileGameNameWithoutSlot(base);
    adapter->prepareInit(getSavegameMaxSize(), getLatestSavegameVersion(), computeSaveCodeCRC(), base, displayed);
    // Listing keeps only saves of this version word.
    adapter->setCurrentVersionWord(computeSaveCodeCRC());
}

bool LKF_GameManager::saveGameState(u32 tag, u32 slot)
{
    Adapter_Savegame* adapter = savegameAdapter();
    if (!usableAdapter(adapter) || m_mainControllerId == 0xFFFFFFFFu || !m_saveAllowed)
        return false;
    if (m_foreignSaveMark && slot == 0 && tag == SaveTag_Completion)
    {
        ZOR_LOG_INFO("[LKF_GameManager] slot 0 holds a save the player has not agreed to replace: not saved");
        return false;
    }
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Universe* universe = data ? data->getGameUniverse() : nullptr;
    if (universe == nullptr)
        return false;
    // The content carries the progress flag and the play time as they will
    // stand once written; a save that is not written puts them back, and the
    // reference too, so the seconds it would have counted go to the next one.
    const bool progressSavedBefore = universe->m_progressSaved;
    const u32 playTimeBefore = universe->m_playTime;
    const f64 playTimeReferenceBefore = data->getPlayTimeReference();
    auto refused = [&]()
    {
        universe->m_progressSaved = progressSavedBefore;
        universe->m_playTime = playTimeBefore;
        data->setPlayTimeReference(playTimeReferenceBefore);
        return false;
    };
    if (tag == SaveTag_Progress || tag == SaveTag_Erase)
        universe->m_progressSaved = true;

    String8 displayed;
    String8 fileName;
    getSaveDisplayedGameName(displayed, false);
    getFileGameName(fileName, slot);

    ArchiveMemory archive;
    archive.reserve(static_cast<i32>(getSavegameMaxSize()));
    if (!data->saveUniverseFromArchive(&archive) || archive.hasFailed())
        return refused();
    const u32 size = static_cast<u32>(archive.getLength());
    if (size > getSavegameMaxSize())
    {
        // A save the adapter would refuse to read back must not replace the
        // one on disk.
        char why[96];
        std::snprintf(why, sizeof(why), "content of %u bytes exceeds %u", size, getSavegameMaxSize());
        tellSaveNotWritten(why);
        return refused();
    }
    adapter->setCurrentVersionWord(computeSaveCodeCRC());
    adapter->setCurrentDataCrc(CRC::compute32(archive.getData(), archive.getLength()));
    const u32 code =
        adapter->startSave(m_mainControllerId, slot, fileName, displayed, archive.getData(), size, false, tag);
    if (code != Adapter_Savegame::Result_Done && code != Adapter_Savegame::Result_DoneAsync)
    {
        char why[96];
        std::snprintf(why, sizeof(why), "%s: code %u", Adapter_Savegame::resultDescription(code), code);
        tellSaveNotWritten(why);
        return refused();
    }
    return true;
}

bool LKF_GameManager::loadGameState()
{
    // The rewards wait for a loaded game state before they save theirs.
    const bool loaded = readGameState();
    setGameStateLoaded(loaded);
    return loaded;
}

bool LKF_GameManager::readGameState()
{
    clearGameState();
    Adapter_Savegame* adapter = savegameAdapter();
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (adapter == nullptr || data == nullptr)
        return false;
    const vector<u8>& loaded = adapter->getLoadedData();
    if (loaded.size() == 0)
        return false;
    ArchiveMemory archive(loaded.data(), static_cast<i32>(loaded.size()));
    if (data->loadUniverseFromArchive(&archive))
    {
        // Only the bytes read are covered; what trails them stays outside.
        const u32 crc = CRC::compute32(loaded.data(), archive.getPosition());
        if (adapter->checkDataCRCForCurrentSave(crc))
        {
            m_saveAllowed = true;
            return true;
        }
        ZOR_LOG_ERROR("[LKF_GameManager] the save's CRC does not match its content: not loaded");
    }
    clearGameState();
    return false;
}

void LKF_GameManager::clearGameState()
{
    if (LKF_GameDataManager* data = LKF_GameDataManager::get())
    {
        data->clearLastCheckPointData();
        data->clearCurrentLevelGameData();
        data->clearUniverse();
    }
    if (GameStatsManager* stats = GameStatsManager::getptr())
        stats->Reset();
}

bool LKF_GameManager::deleteSaveGame(u32 slot)
{
    Adapter_Savegame* adapter = savegameAdapter();
    if (!usableAdapter(adapter))
        return false;
    String8 displayed;
    String8 fileName;
    getSaveDisplayedGameName(displayed, false);
    getFileGameName(fileName, slot);
    const u32 code =
        adapter->startSave(m_mainControllerId, slot, fileName, displayed, nullptr, 0, false, SaveTag_Erase);
    if (code == Adapter_Savegame::Result_Done)
        return true;
    // An erase still under way has not failed.
    if (code != Adapter_Savegame::Result_DoneAsync)
        tellSaveNotErased(code);
    return false;
}

bool LKF_GameManager::saveOptionsIfChanged(MenuOptionSave& edited)
{
    LKF_GameDataManager* data = LKF_GameDataManager::get();
    LKF_PersistentGameData_Universe* universe = data ? data->getGameUniverse() : nullptr;
    if (universe == nullptr || edited == universe->m_options)
        return false;
    edited.m_saved = true;
    universe->m_options = edited;
    setDisplaySubtitles(edited.m_subtitles);
    return saveGameState(SaveTag_Completion, 0);
}
} // namespace ZOR
