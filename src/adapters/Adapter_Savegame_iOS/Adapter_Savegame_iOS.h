#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"

// Savegame adapter of the iOS build. One file per save slot, named by the
// caller's base name followed by ".sav", in the application's Documents
// folder or in the Documents folder of the cloud container. A file is a
// 280-byte little-endian header followed by the caller's data:
//
//   offset   0  u32      magic 0x4201
//   offset   4  char[256] display name, NUL-terminated, zero-filled
//   offset 260  u32      version word of the persistent data
//   offset 264  u32      CRC-32 of the data (computed by the caller)
//   offset 268  f64      save time, seconds since 1970 (UTC)
//   offset 276  u32      data size
//   offset 280           data
//
// Every operation runs to completion inside the call on the main thread.
// A save replaces the file in one step (temporary file, sync, rename), so a
// failed or interrupted save leaves the previous one whole; the temporary
// file that a stopped process left beside a save (its name followed by
// ".tmp") goes at the next start (init). The listing looks
// at the entries directly in the Documents folder whose name ends in ".sav"
// and never changes one: an entry that is not a readable save of this
// version (a folder or a link, a file that cannot be opened, one shorter
// than a header, with a wrong magic or another version word) is listed as
// unreadable with a log line, so that the game tells the player and lets
// him choose; loading it answers 4 or 5 (deleting it, or leaving it out so
// that the next save writes over it, would lose the player's progress
// without a word).
// Loads check the size against the
// largest save allowed and the file's length before reading the data.

namespace ZOR
{
class Adapter_Savegame_iOS : public Adapter_Savegame
{
public:
    static constexpr u32 HeaderSize = 280;
    static constexpr u32 Magic = 0x4201;
    static constexpr u32 DisplayNameSize = 256;
    static constexpr u32 FileNameSize = 256;
    static constexpr u32 MaxPathSize = 1024;

    struct SaveHeader
    {
        u32 magic = 0;
        char displayName[DisplayNameSize] = {};
        u32 versionWord = 0;
        u32 dataCrc = 0;
        f64 saveTime = 0.0;
        u32 dataSize = 0;

        // The 280 bytes of the file (little-endian, unaligned fields).
        void encode(u8 (&bytes)[HeaderSize]) const;
        void decode(const u8 (&bytes)[HeaderSize]);
    };

    // One listed save: the file's name, a copy of its header (zero for an
    // unreadable save) and what loading it answers when the listing could
    // not read it (Result_Done for a save of this version).
    struct iOS_Savegame
    {
        char fileName[FileNameSize] = {};
        SaveHeader header;
        u32 unreadable = Result_Done;
    };

    Adapter_Savegame_iOS() = default;
    ~Adapter_Savegame_iOS() override = default;

    // Removes what stopped saves left in the Documents folder, then the
    // cloud check.
    void init() override;
    void term() override {}
    u32 startChooseDevice(u32 player, u32 slot, bool flag) override;
    // Lists and validates the local saves; 0.
    u32 startSavegameEnumerationUpdate(u32 player) override;
    // 0 done, 7 the file could not be written (the previous one is kept).
    u32 startSave(u32 player, u32 slot, const String8& baseName, const String8& displayName, const void* data, u32 size,
                  bool flag, u32 reason) override;
    // Loads a listed save into the loaded data: 0, 4 (not listed or cannot be
    // opened) or 5 (damaged); a load that fails before the data is read
    // leaves the loaded data as they were.
    u32 startLoad(u32 player, u32 slot, const String8& baseName) override;
    // Deletes nothing; 0.
    u32 startDelete(u32 player, u32 slot) override;
    u32 getEnumeratedContentCount(u32 player) const override;
    // Finds the listed save of that base name (the index is ignored): the
    // name becomes the file name, the display name comes from its header and
    // a readable save holding no data is reported empty (an unreadable one
    // is not: something the player must decide about is there).
    bool getEnumeratedContent(u32 player, u32 index, String8& name, String8& displayName, bool& isEmpty) override;
    void update() override {}
    // True when the CRC is the one of the current header (the last save or load).
    bool checkDataCRCForCurrentSave(u32 crc) const override;
    // The cloud save into 'out': 0, 4, 5 or 6 (no cloud).
    u32 startiCloudLoadLocal(u32 player, u32 slot, const String8& baseName, vector<u8>& out) override;
    // 0, 6 (no cloud: nothing changes) or 7.
    u32 startiCloudSave(u32 player, u32 slot, const String8& baseName, const String8& displayName, const void* data,
                        u32 size, bool flag, u32 reason) override;
    // The cloud save into the loaded data: 0, 4, 5 or 6.
    u32 startiCloudLoad(u32 player, u32 slot, const String8& baseName) override;
    void setMainState(u32 state) override { (void)state; }

    // Asks the system adapter whether the cloud container is reachable and
    // where; refreshes the cloud state and, when available, the system
    // adapter's query of the documents already in the cloud.
    void CheckiCloudAvailable();
    // Whether the cloud is available and its save of this base name can be read.
    bool IsFileiCloudExist(const String8& baseName) const;
    // The full path of a save: folder, "/", base name, ".sav". False (path
    // emptied) for a base name that is empty, holds a '/' or is "." or "..",
    // or a path that would not fit.
    bool createSaveFilename(String8& out, const String8& baseName, bool cloud) const;
    // Index of the listed save whose file name is the base name followed by
    // ".sav", or -1.
    i32 findBasenameAmongEnumerated(const String8& baseName) const;

    bool isCloudAvailable() const { return m_cloudAvailable; }
    const String8& getCloudFolder() const { return m_cloudFolder; }
    u32 getCloudCheckCount() const { return m_cloudChecks; }
    const SaveHeader& getCurrentHeader() const { return m_currentHeader; }
    const iOS_Savegame& getEnumerated(u32 index) const { return m_saves[index]; }

    // While set, every save file of this name (e.g. "Larkfall_0.sav") cannot
    // be opened for reading, as when the system refuses it (tests run as
    // root, whom the file system never refuses). Null clears it.
    static void injectOpenFailure(const char* fileName);

private:
    // The local Documents folder of the system adapter's device information.
    String8 localFolder() const;
    // Removes the temporary files of saves ("X.sav" and the safe write's
    // suffix) that no write holds from the local folder; the saves
    // themselves and every other entry stay. The cloud container's are left
    // alone: another device may be writing there.
    void removeLeftTemporaries() const;
    u32 writeSave(bool cloud, const String8& baseName, const String8& displayName, const void* data, u32 size,
                  u32 reason);
    // Steps shared by the loads: open, header, checks, data.
    u32 readSave(const String8& path, vector<u8>& out);
    // The header of a listed folder entry (a regular file or not, links not
    // followed): Result_Done for a save of this version, else what a load of
    // it answers (logged).
    u32 readListedHeader(const char* path, bool regularFile, SaveHeader& header) const;

    SaveHeader m_currentHeader;
    vector<iOS_Savegame> m_saves;
    bool m_cloudAvailable = false;
    String8 m_cloudFolder;
    u32 m_cloudChecks = 0;
};
} // namespace ZOR
