#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLUT.h"

#include "core/log/Log.h"
#include "platform/soundengine/SoundEngine.h"

#include <cstring>

namespace ZOR
{
namespace
{
u32 readU32(const u8* p)
{
    return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24);
}

u64 readU64(const u8* p)
{
    return u64(readU32(p)) | (u64(readU32(p + 4)) << 32);
}

// A table of 'size' bytes: its count must leave room for its entries.
bool checkTable(const char* what, const u8* table, u32 size, u32 entrySize, u32& count)
{
    count = 0;
    if (size == 0)
        return true;
    if (size < 4)
    {
        ZOR_LOG_ERROR("[sound package] %s table of %u bytes has no count", what, size);
        return false;
    }
    const u32 declared = readU32(table);
    if (u64(declared) * entrySize > u64(size) - 4)
    {
        ZOR_LOG_ERROR("[sound package] %s table: %u entries do not fit in %u bytes", what, declared, size);
        return false;
    }
    count = declared;
    return true;
}
} // namespace

i32 CAkFilePackageLUT::Setup(const u8* header, u64 blockSize)
{
    *this = CAkFilePackageLUT();
    if (!header || blockSize < FixedHeaderSize)
    {
        ZOR_LOG_ERROR("[sound package] header of %llu bytes is too short", (unsigned long long)blockSize);
        return SoundEngine::Result_Fail;
    }
    if (readU32(header + 8) == 0)
    {
        ZOR_LOG_ERROR("[sound package] version 0");
        return SoundEngine::Result_Fail;
    }
    const u32 mapSize = readU32(header + 12);
    const u32 bankSize = readU32(header + 16);
    const u32 streamSize = readU32(header + 20);
    const u32 externalSize = readU32(header + 24);
    // 64-bit sums: four u32 sizes cannot wrap.
    if (u64(FixedHeaderSize) + mapSize + bankSize + streamSize + externalSize > blockSize)
    {
        ZOR_LOG_ERROR("[sound package] tables (%u, %u, %u, %u bytes) exceed the %llu-byte header", mapSize, bankSize,
                      streamSize, externalSize, (unsigned long long)blockSize);
        return SoundEngine::Result_Fail;
    }
    const u8* map = header + FixedHeaderSize;
    const u8* banks = map + mapSize;
    const u8* streams = banks + bankSize;
    const u8* externals = streams + streamSize;
    u32 languages = 0;
    if (!checkTable("language", map, mapSize, 8, languages))
        return SoundEngine::Result_Fail;
    // Every name starts inside the map and ends with a NUL inside it.
    for (u32 i = 0; i < languages; ++i)
    {
        const u32 offset = readU32(map + 4 + i * 8);
        if (offset >= mapSize || !std::memchr(map + offset, 0, mapSize - offset))
        {
            ZOR_LOG_ERROR("[sound package] language name %u at offset %u is outside the %u-byte map", i, offset,
                          mapSize);
            return SoundEngine::Result_Fail;
        }
    }
    u32 bankCount = 0, streamCount = 0, externalCount = 0;
    if (!checkTable("bank", banks, bankSize, 20, bankCount) ||
        !checkTable("stream", streams, streamSize, 20, streamCount) ||
        !checkTable("external", externals, externalSize, 24, externalCount))
        return SoundEngine::Result_Fail;
    m_languageMap = mapSize ? map : nullptr;
    m_languageMapSize = mapSize;
    m_languageCount = languages;
    m_banks = bankSize ? banks : nullptr;
    m_bankCount = bankCount;
    m_streams = streamSize ? streams : nullptr;
    m_streamCount = streamCount;
    m_externals = externalSize ? externals : nullptr;
    m_externalCount = externalCount;
    return SoundEngine::Result_Success;
}

i32 CAkFilePackageLUT::SetCurLanguage(const char* name)
{
    m_curLanguage = 0;
    if (!name || !m_languageMap)
        return SoundEngine::Result_Success;
    char lower[64];
    size_t length = 0;
    for (; name[length] && length + 1 < sizeof(lower); ++length)
    {
        const char c = name[length];
        lower[length] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    lower[length] = 0;
    u32 id = 0;
    i32 low = 0, high = i32(m_languageCount) - 1;
    while (low <= high)
    {
        const i32 mid = (low + high) / 2;
        const u8* pair = m_languageMap + 4 + u32(mid) * 8;
        const int order = std::strcmp(reinterpret_cast<const char*>(m_languageMap + readU32(pair)), lower);
        if (order == 0)
        {
            id = readU32(pair + 4);
            break;
        }
        if (order < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    if ((id & 0xFFFF) != 0 || m_languageCount < 2)
    {
        m_curLanguage = id;
        return SoundEngine::Result_Success;
    }
    return SoundEngine::Result_InvalidLanguage;
}

bool CAkFilePackageLUT::search(const u8* table, u32 count, u32 entrySize, bool wide, u64 id, u32 language,
                               FileEntry& out) const
{
    i32 low = 0, high = i32(count) - 1;
    while (low <= high)
    {
        const i32 mid = (low + high) / 2;
        const u8* entry = table + 4 + u64(mid) * entrySize;
        const u32 at = wide ? 8 : 4;
        const u64 entryId = wide ? readU64(entry) : readU32(entry);
        const u32 entryLanguage = readU32(entry + at + 12);
        if (entryId == id && entryLanguage == language)
        {
            out.fileID = entryId;
            out.blockSize = readU32(entry + at);
            out.fileSize = readU32(entry + at + 4);
            out.startBlock = readU32(entry + at + 8);
            out.languageID = entryLanguage;
            return true;
        }
        if (entryId < id || (entryId == id && entryLanguage < language))
            low = mid + 1;
        else
            high = mid - 1;
    }
    return false;
}

bool CAkFilePackageLUT::LookupFile(u32 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                   FileEntry& out) const
{
    if (!flags)
        return false;
    const u32 language = flags->isLanguageSpecific ? (m_curLanguage & 0xFFFF) : 0;
    // The codec alone picks the table; which companies reach a package at
    // all is the device's choice.
    if (flags->codecID == SoundEngine::StreamMgr::CodecBank && m_bankCount)
        return search(m_banks, m_bankCount, 20, false, fileID, language, out);
    if (m_streamCount)
        return search(m_streams, m_streamCount, 20, false, fileID, language, out);
    return false;
}

bool CAkFilePackageLUT::LookupFile(u64 fileID, const SoundEngine::StreamMgr::FileSystemFlags* flags,
                                   FileEntry& out) const
{
    if (!flags || flags->companyID != SoundEngine::StreamMgr::CompanyExternal || !m_externalCount)
        return false;
    const u32 language = flags->isLanguageSpecific ? (m_curLanguage & 0xFFFF) : 0;
    return search(m_externals, m_externalCount, 24, true, fileID, language, out);
}

u32 CAkFilePackageLUT::GetSoundBankID(const char* name)
{
    if (!name)
        return SoundEngine::GetIDFromString("");
    char cut[256];
    std::strncpy(cut, name, sizeof(cut) - 1);
    cut[sizeof(cut) - 1] = 0;
    if (char* dot = std::strrchr(cut, '.'))
        *dot = 0;
    return SoundEngine::GetIDFromString(cut);
}

u64 CAkFilePackageLUT::GetExternalID(char* name)
{
    u64 hash = 0xCBF29CE484222325ull;
    if (!name)
        return hash;
    for (char* c = name; *c; ++c)
    {
        if (*c >= 'A' && *c <= 'Z')
            *c = char(*c - 'A' + 'a');
        hash *= 0x100000001B3ull;
        hash ^= u8(*c);
    }
    return hash;
}
} // namespace ZOR
