#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// Savegame adapter: the platform's storage of saves. The game serializes its
// persistent data, stores the data's CRC-32 and version word here, and asks
// the adapter to write, list, load and compare. Every operation of a start
// family answers a result code (see Result); the callers count 0 and 10 as
// success. The defaults below are what a platform without the operation
// does; a platform class overrides what it supports.
//
// The framework marks the adapter initialized once its init has run (when
// the engine configuration allows saving); until then the save system is
// not usable.

namespace ZOR
{
class Adapter_Savegame
{
public:
    enum Result : u32
    {
        Result_Done = 0,
        Result_NoSuchSave = 4,
        Result_Damaged = 5,
        Result_CloudUnavailable = 6,
        Result_CannotWrite = 7,
        Result_DoneAsync = 10,
    };

    // What a start operation's code means, as a log line says it ("the save
    // file cannot be written" for 7); an unknown code reads as such.
    static const char* resultDescription(u32 code);

    using OperationCompleteCallback = void (*)();
    using AvailabilityCallback = void (*)(bool available);

    Adapter_Savegame() = default;
    virtual ~Adapter_Savegame() = default;

    Adapter_Savegame(const Adapter_Savegame&) = delete;
    Adapter_Savegame& operator=(const Adapter_Savegame&) = delete;

    virtual void init() {}
    virtual void term() {}
    virtual u32 startChooseDevice(u32 player, u32 slot, bool flag);
    virtual u32 startSavegameEnumerationUpdate(u32 player);
    // The enumeration of the player's saves; when it started (0) and the
    // enumeration is not blocked, tells the availability callback and marks
    // the save system usable.
    virtual u32 startSavegameEnumerationUpdateOnEveryDevice(u32 player);
    virtual u32 startSave(u32 player, u32 slot, const String8& baseName, const String8& displayName, const void* data,
                          u32 size, bool flag, u32 reason);
    virtual u32 startLoad(u32 player, u32 slot, const String8& baseName);
    virtual u32 startDelete(u32 player, u32 slot);
    virtual u32 getEnumeratedContentCount(u32 player) const;
    virtual bool getEnumeratedContent(u32 player, u32 index, String8& name, String8& displayName, bool& isEmpty);
    virtual void update() {}
    virtual bool isSaving() const { return m_isSaving != 0; }
    virtual void preLoad(u32 player, u32 slot, bool flag);
    virtual bool isPreLoadingFailed() const { return false; }
    virtual void setCurrentOperationCompleteCallback(OperationCompleteCallback callback)
    {
        m_operationCompleteCallback = callback;
    }
    OperationCompleteCallback getCurrentOperationCompleteCallback() const { return m_operationCompleteCallback; }
    virtual void signalAnswerWhenUserNotSignedIn(u32 choice) { (void)choice; }
    virtual void checkForSaveStateValidity(u32 player) { (void)player; }
    // Keeps the largest save size and the latest version; the rest is ignored.
    virtual void prepareInit(u32 maxSize, u32 latestVersion, u32 engineVersion, const String8& baseName,
                             const String8& displayName);
    // Whether the CRC matches the current save's (the default answers true).
    virtual bool checkDataCRCForCurrentSave(u32 crc) const;
    virtual bool IsSaveProcessEnable() const { return canUseSaveSystem(); }
    virtual bool IsInitialized() const { return true; }
    virtual void cancelAllOperations() {}
    virtual void GetSelectedDeviceName(String8& name) const { (void)name; }
    virtual bool IsNotOwnerOfTheSave() const { return false; }
    virtual u32 SaveProfileSettings(u32 player, u32 kind, void* buffer, u32 size);
    virtual u32 LoadProfileSettings(u32 player, u32 kind, void* buffer, u32 size);
    virtual u32 startiCloudLoadLocal(u32 player, u32 slot, const String8& baseName, vector<u8>& out);
    virtual u32 startiCloudSave(u32 player, u32 slot, const String8& baseName, const String8& displayName,
                                const void* data, u32 size, bool flag, u32 reason);
    virtual u32 startiCloudLoad(u32 player, u32 slot, const String8& baseName);
    virtual String8 getSaveFilePath(const String8& name) const { return name; }
    virtual void setMainState(u32 state) { (void)state; }
    // Usable once initialized, marked usable, allowed by the engine
    // configuration, and while no operation runs.
    virtual bool canUseSaveSystem() const;

    // ---- State the framework, the game and the system messages use.
    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool initialized) { m_initialized = initialized; }
    // Non-zero while an asynchronous operation runs.
    u32 getBusy() const { return m_busy; }
    // Non-zero when an asynchronous save failed.
    u32 getAsyncError() const { return m_asyncError; }

    u32 getMaxSaveSize() const { return m_maxSaveSize; }
    u32 getLatestSaveVersion() const { return m_latestSaveVersion; }
    // The data of the latest successful load.
    const vector<u8>& getLoadedData() const { return m_loadedData; }
    u32 getFoundSaveVersion() const { return m_foundSaveVersion; }
    // Set by the caller before each save (CRC-32 of exactly the data saved).
    void setCurrentDataCrc(u32 crc) { m_currentDataCrc = crc; }
    u32 getCurrentDataCrc() const { return m_currentDataCrc; }
    // Set by the caller before a save and before listing.
    void setCurrentVersionWord(u32 version) { m_currentVersionWord = version; }
    u32 getCurrentVersionWord() const { return m_currentVersionWord; }
    void setAvailabilityCallback(AvailabilityCallback callback) { m_availabilityCallback = callback; }
    void setEnumerationBlocked(bool blocked) { m_enumerationBlocked = blocked ? 1 : 0; }
    bool isSaveSystemUsable() const { return m_saveSystemUsable != 0; }
    // The reason given to the latest save (all bits set before any).
    u32 getSaveReason() const { return m_saveReason; }

protected:
    bool m_initialized = false;
    u32 m_busy = 0;
    u8 m_isSaving = 0;
    u32 m_asyncError = 0;
    u32 m_maxSaveSize = 0;
    vector<u8> m_loadedData;
    u32 m_foundSaveVersion = 0;
    OperationCompleteCallback m_operationCompleteCallback = nullptr;
    AvailabilityCallback m_availabilityCallback = nullptr;
    u8 m_saveSystemUsable = 1;
    u32 m_latestSaveVersion = 0;
    u32 m_currentDataCrc = 0;
    u32 m_currentVersionWord = 0;
    u8 m_enumerationBlocked = 0;
    u32 m_saveReason = 0xFFFFFFFFu;
};
} // namespace ZOR
