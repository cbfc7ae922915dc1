#pragma once

#include "core/types.h"

// The lookup tables of a sound file package (".pck"), read in place from the
// package's header block. Little-endian, all u32 but the 64-bit ids of the
// external-file table:
//   0 "AKPK" | 4 header size (bytes after this field) | 8 version (not 0)
//   12 language map size | 16 bank table size | 20 stream table size
//   24 external table size | 28 language map, bank, stream, external tables
// Language map: count, count x {name offset from the map's start, id}, the
// NUL-terminated lower-case names; sorted by name. 32-bit tables: count, then
// {id, block size, file size, start block, language} (20 bytes); the
// external table: count, then {u64 id, block size, file size, start block,
// language} (24 bytes); entries sorted by id then language.
//
// Setup checks every size and count against the block and every name offset
// against the map, so a damaged or hostile header is refused, never read past.

namespace ZOR
{
namespace SoundEngine
{
namespace StreamMgr
{
struct FileSystemFlags;
}
} // namespace SoundEngine

class CAkFilePackageLUT
{
public:
    static constexpr u32 Tag = 0x4B504B41; // "AKPK"
    static constexpr u32 FixedHeaderSize = 28;

    struct FileEntry
    {
        u64 fileID = 0;
        u32 blockSize = 0;
        u32 fileSize = 0;
        u32 startBlock = 0;
        u32 languageID = 0;
    };

    // Points the tables into the header block of blockSize bytes (the whole
    // header, tag included). 1 on success, 2 when the version is 0, a size,
    // count or name offset does not fit. Logs why.
    i32 Setup(const u8* header, u64 blockSize);
    // 1, or 22 when the package has two or more languages and not this one
    // (the current language then stays 0).
    i32 SetCurLanguage(const char* name);
    u32 getCurLanguage() const { return m_curLanguage; }

    // Bank requests (codec 0) in the bank table when it has entries,
    // everything else in the streamed-file table. False when not found.
    bool LookupFile(u32 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags, FileEntry& out) const;
    // External sources (company 1) in the external-file table.
    bool LookupFile(u64 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags, FileEntry& out) const;

    // The bank id of a file name: the name cut at its last '.', hashed by the
    // sound engine.
    static u32 GetSoundBankID(const char* name);
    // 64-bit FNV-1 over the name, lower-cased in place (ASCII letters only).
    static u64 GetExternalID(char* name);

    u32 getLanguageCount() const { return m_languageCount; }
    u32 getBankCount() const { return m_bankCount; }
    u32 getStreamCount() const { return m_streamCount; }
    u32 getExternalCount() const { return m_externalCount; }

private:
    bool search(const u8* table, u32 count, u32 entrySize, bool wide, u64 id, u32 language, FileEntry& out) const;

    const u8* m_languageMap = nullptr;
    u32 m_languageMapSize = 0;
    u32 m_languageCount = 0;
    const u8* m_banks = nullptr;
    u32 m_bankCount = 0;
    const u8* m_streams = nullptr;
    u32 m_streamCount = 0;
    const u8* m_externals = nullptr;
    u32 m_externalCount = 0;
    u32 m_curLanguage = 0;
};
} // namespace ZOR
