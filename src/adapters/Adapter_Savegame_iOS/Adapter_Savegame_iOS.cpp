#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"

#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "platform/files/PathText.h"
#include "platform/files/SafeFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZOR
{
namespace
{
constexpr char kSaveExtension[] = ".sav";
constexpr u32 kSaveExtensionLength = sizeof(kSaveExtension) - 1;

SystemAdapter_iOS* systemAdapter()
{
    return SystemAdapter::exists() ? dynamic_cast<SystemAdapter_iOS*>(SystemAdapter::getptr()) : nullptr;
}

bool endsWithSaveExtension(const char* name, size_t length)
{
    return length > kSaveExtensionLength &&
           std::memcmp(name + length - kSaveExtensionLength, kSaveExtension, kSaveExtensionLength) == 0;
}

// Reads up to 'size' bytes; the count read (short at the end of the file).
size_t readAll(int fd, void* buffer, size_t size)
{
    u8* bytes = static_cast<u8*>(buffer);
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

// The file name whose opens fail (tests), empty when none.
char s_unopenable[Adapter_Savegame_iOS::FileNameSize] = {};

bool openRefused(const char* path)
{
    if (s_unopenable[0] == 0)
        return false;
    const char* slash = std::strrchr(path, '/');
    return std::strcmp(slash ? slash + 1 : path, s_unopenable) == 0;
}

// Opens a regular file for reading, following no link at the last step.
int openRegularFile(const char* path, struct stat& info)
{
    if (openRefused(path))
    {
        errno = EACCES;
        return -1;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads the header of an open save: Result_Done, or Result_Damaged (logged)
// when it is cut short. 'decoded' tells whether a whole header was read into
// 'header'. The magic is the listing's business: a load reads what it finds.
u32 readHeader(const char* path, int fd, Adapter_Savegame_iOS::SaveHeader& header, bool& decoded)
{
    u8 headerBytes[Adapter_Savegame_iOS::HeaderSize];
    const size_t got = readAll(fd, headerBytes, sizeof(headerBytes));
    decoded = got == sizeof(headerBytes);
    if (!decoded)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: %zu bytes, shorter than a header", PathText::forLog(path).c_str(),
                      got);
        return Adapter_Savegame::Result_Damaged;
    }
    header.decode(headerBytes);
    return Adapter_Savegame::Result_Done;
}

struct FileCloser
{
    int fd;
    ~FileCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};
} // namespace

void Adapter_Savegame_iOS::SaveHeader::encode(u8 (&bytes)[HeaderSize]) const
{
    std::memset(bytes, 0, HeaderSize);
    ByteOrder::storeLE<u32>(bytes + 0, magic);
    std::memcpy(bytes + 4, displayName, DisplayNameSize);
    bytes[4 + DisplayNameSize - 1] = 0;
    ByteOrder::storeLE<u32>(bytes + 260, versionWord);
    ByteOrder::storeLE<u32>(bytes + 264, dataCrc);
    ByteOrder::storeLE<f64>(bytes + 268, saveTime);
    ByteOrder::storeLE<u32>(bytes + 276, dataSize);
}

void Adapter_Savegame_iOS::SaveHeader::decode(const u8 (&bytes)[HeaderSize])
{
    magic = ByteOrder::loadLE<u32>(bytes + 0);
    std::memcpy(displayName, bytes + 4, DisplayNameSize);
    // A name that fills the field is cut so that it always ends.
    displayName[DisplayNameSize - 1] = 0;
    versionWord = ByteOrder::loadLE<u32>(bytes + 260);
    dataCrc = ByteOrder::loadLE<u32>(bytes + 264);
    saveTime = ByteOrder::loadLE<f64>(bytes + 268);
    dataSize = ByteOrder::loadLE<u32>(bytes + 276);
}

void Adapter_Savegame_iOS::init()
{
    // Saves are written on this thread only, so none is under way at start:
    // a temporary file found now was left by a process stopped in a save.
    removeLeftTemporaries();
    CheckiCloudAvailable();
}

void Adapter_Savegame_iOS::removeLeftTemporaries() const
{
    const String8 folder = localFolder();
    if (folder.isEmpty())
        return;
    DIR* dir = ::opendir(folder.cStr());
    if (!dir)
        return; // the listing reports a folder it cannot read
    const size_t suffixLength = std::strlen(SafeFileWrite::TemporarySuffix);
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        if (length <= suffixLength || std::strcmp(name + length - suffixLength, SafeFileWrite::TemporarySuffix) != 0 ||
            !endsWithSaveExtension(name, length - suffixLength))
            continue;
        // The path of the save whose write left it, built as the save's own.
        char savePath[MaxPathSize];
        const int pathLength = std::snprintf(savePath, sizeof(savePath), "%s/%.*s", folder.cStr(),
                                             static_cast<int>(length - suffixLength), name);
        if (pathLength < 0 || static_cast<u32>(pathLength) >= sizeof(savePath))
            continue;
        static_cast<void>(SafeFileWrite::removeLeftTemporary(savePath));
    }
    ::closedir(dir);
}

u32 Adapter_Savegame_iOS::startChooseDevice(u32 player, u32 slot, bool flag)
{
    (void)player, (void)slot, (void)flag;
    return Result_Done;
}

String8 Adapter_Savegame_iOS::localFolder() const
{
    const SystemAdapter* system = SystemAdapter::exists() ? SystemAdapter::getptr() : nullptr;
    return system ? system->getDeviceInfo().documentsDirectory : gDeviceInfo.documentsDirectory;
}

bool Adapter_Savegame_iOS::createSaveFilename(String8& out, const String8& baseName, bool cloud) const
{
    out.clear();
    const char* base = baseName.cStr();
    if (baseName.isEmpty() || std::strchr(base, '/') || std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] refused save name \"%s\"", base);
        return false;
    }
    const String8 folder = cloud ? m_cloudFolder : localFolder();
    if (folder.isEmpty())
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] no %s folder for saves", cloud ? "cloud" : "documents");
        return false;
    }
    char path[MaxPathSize];
    const int length = std::snprintf(path, sizeof(path), "%s/%s%s", folder.cStr(), base, kSaveExtension);
    if (length < 0 || static_cast<u32>(length) >= sizeof(path))
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] save path of \"%s\" too long", base);
        return false;
    }
    out.setText(path, static_cast<u32>(length));
    return true;
}

i32 Adapter_Savegame_iOS::findBasenameAmongEnumerated(const String8& baseName) const
{
    // The whole file name must match: a base name found inside another
    // ("X_1" in "X_10.sav") would report and load another slot's save.
    if (baseName.isEmpty())
        return -1;
    const u32 baseLength = baseName.getLen();
    for (u32 i = 0; i < m_saves.size(); ++i)
    {
        const char* fileName = m_saves[i].fileName;
        const size_t length = std::strlen(fileName);
        if (length == baseLength + kSaveExtensionLength && std::memcmp(fileName, baseName.cStr(), baseLength) == 0 &&
            std::strcmp(fileName + baseLength, kSaveExtension) == 0)
            return static_cast<i32>(i);
    }
    return -1;
}

u32 Adapter_Savegame_iOS::writeSave(bool cloud, const String8& baseName, const String8& displayName, const void* data,
                                    u32 size, u32 reason)
{
    m_saveReason = reason;
    SaveHeader header;
    const u32 nameLength = displayName.getLen() < DisplayNameSize - 1 ? displayName.getLen() : DisplayNameSize - 1;
    std::memcpy(header.displayName, displayName.cStr(), nameLength);
    header.magic = Magic;
    header.versionWord = m_currentVersionWord;
    header.dataCrc = m_currentDataCrc;
    // Without data nothing follows the header, so its size says 0: a size
    // with no bytes behind it would make the file unreadable.
    header.dataSize = data ? size : 0;
    header.saveTime = SystemAdapter_iOS::getSystemTime();
    m_currentHeader = header;

    String8 path;
    if (!createSaveFilename(path, baseName, cloud))
        return Result_CannotWrite;
    if (cloud)
        ::mkdir(m_cloudFolder.cStr(), 0755); // the container may not have its Documents folder yet

    u8 headerBytes[HeaderSize];
    header.encode(headerBytes);
    const SafeFileWrite::Piece pieces[2] = {{headerBytes, HeaderSize}, {data, header.dataSize}};
    // A failed write has logged its path and reason.
    if (!SafeFileWrite::write(path.cStr(), pieces, header.dataSize ? 2u : 1u))
        return Result_CannotWrite;
    return Result_Done;
}

u32 Adapter_Savegame_iOS::startSave(u32 player, u32 slot, const String8& baseName, const String8& displayName,
                                    const void* data, u32 size, bool flag, u32 reason)
{
    (void)player, (void)slot, (void)flag;
    return writeSave(false, baseName, displayName, data, size, reason);
}

u32 Adapter_Savegame_iOS::startiCloudSave(u32 player, u32 slot, const String8& baseName, const String8& displayName,
                                          const void* data, u32 size, bool flag, u32 reason)
{
    (void)player, (void)slot, (void)flag;
    if (!m_cloudAvailable)
        return Result_CloudUnavailable;
    return writeSave(true, baseName, displayName, data, size, reason);
}

u32 Adapter_Savegame_iOS::readSave(const String8& path, vector<u8>& out)
{
    struct stat info
    {
    };
    const int fd = openRegularFile(path.cStr(), info);
    if (fd < 0)
        return Result_NoSuchSave;
    FileCloser closer{fd};

    SaveHeader header;
    bool decoded = false;
    const u32 headerResult = readHeader(path.cStr(), fd, header, decoded);
    if (decoded)
        m_currentHeader = header;
    if (headerResult != Result_Done)
        return headerResult;
    if (m_maxSaveSize != 0 && header.dataSize > m_maxSaveSize)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: %u data bytes, more than the %u a save may hold",
                      PathText::forLog(path.cStr()).c_str(), header.dataSize, m_maxSaveSize);
        return Result_Damaged;
    }
    const u64 fileLength = static_cast<u64>(info.st_size);
    if (fileLength - HeaderSize != header.dataSize)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: %llu bytes, not a header and %u data bytes",
                      PathText::forLog(path.cStr()).c_str(), static_cast<unsigned long long>(fileLength),
                      header.dataSize);
        return Result_Damaged;
    }
    vector<u8> data;
    if (header.dataSize != 0 && !data.resize(header.dataSize))
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: no memory for %u bytes", PathText::forLog(path.cStr()).c_str(),
                      header.dataSize);
        return Result_Damaged;
    }
    // From here the buffer holds this save's bytes, as many as were read.
    const bool whole = readAll(fd, data.data(), header.dataSize) == header.dataSize;
    out = static_cast<vector<u8>&&>(data);
    if (!whole)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: data cut short", PathText::forLog(path.cStr()).c_str());
        return Result_Damaged;
    }
    return Result_Done;
}

u32 Adapter_Savegame_iOS::startLoad(u32 player, u32 slot, const String8& baseName)
{
    (void)player, (void)slot;
    const i32 found = findBasenameAmongEnumerated(baseName);
    String8 path;
    u32 result = Result_NoSuchSave;
    if (found >= 0 && m_saves[static_cast<u32>(found)].unreadable != Result_Done)
        result = m_saves[static_cast<u32>(found)].unreadable;
    else if (found >= 0 && createSaveFilename(path, baseName, false))
        result = readSave(path, m_loadedData);
    return result;
}

u32 Adapter_Savegame_iOS::startiCloudLoadLocal(u32 player, u32 slot, const String8& baseName, vector<u8>& out)
{
    (void)player, (void)slot;
    if (!m_cloudAvailable)
        return Result_CloudUnavailable;
    String8 path;
    if (!createSaveFilename(path, baseName, true))
        return Result_NoSuchSave;
    return readSave(path, out);
}

u32 Adapter_Savegame_iOS::startiCloudLoad(u32 player, u32 slot, const String8& baseName)
{
    return startiCloudLoadLocal(player, slot, baseName, m_loadedData);
}

u32 Adapter_Savegame_iOS::startDelete(u32 player, u32 slot)
{
    (void)player, (void)slot;
    return Result_Done;
}

u32 Adapter_Savegame_iOS::startSavegameEnumerationUpdate(u32 player)
{
    (void)player;
    m_saves.clear();
    const String8 folder = localFolder();
    if (folder.isEmpty())
        return Result_Done;
    DIR* dir = ::opendir(folder.cStr());
    if (!dir)
    {
        const int readErrno = errno;
        ZOR_LOG_WARNING("[Adapter_Savegame_iOS] cannot read %s: %s", PathText::forLog(folder.cStr()).c_str(),
                        std::strerror(readErrno));
        return Result_Done;
    }
    ZOR_LOG_INFO("Content of %s:", PathText::forLog(folder.cStr()).c_str());
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir))
    {
        const char* name = entry->d_name;
        const size_t length = std::strlen(name);
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        ZOR_LOG_INFO("%s", PathText::forLog(name).c_str());
        // Only names ending in ".sav": a save being replaced has its
        // temporary file beside it ("X.sav" and a suffix), which is no save.
        if (!endsWithSaveExtension(name, length))
            continue;
        if (length >= FileNameSize)
        {
            ZOR_LOG_WARNING("[Adapter_Savegame_iOS] %s: name too long, skipped", name);
            continue;
        }
        char path[MaxPathSize];
        const int pathLength = std::snprintf(path, sizeof(path), "%s/%s", folder.cStr(), name);
        if (pathLength < 0 || static_cast<u32>(pathLength) >= sizeof(path))
        {
            ZOR_LOG_WARNING("[Adapter_Savegame_iOS] %s: path too long, skipped", name);
            continue;
        }
        struct stat info
        {
        };
        if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the folder was read
        // Every entry named like a save is listed and left as it is, a file
        // cut under its header too: deleting it here, or leaving it out,
        // would make the player's progress vanish without a word before he
        // is told and can choose. Listed as unreadable, it is told as every
        // other damaged save, and only his answer may replace it.
        iOS_Savegame record;
        std::memcpy(record.fileName, name, length + 1);
        record.unreadable = readListedHeader(path, S_ISREG(info.st_mode), record.header);
        if (record.unreadable != Result_Done)
            record.header = SaveHeader();
        if (!m_saves.push_back(record))
        {
            ZOR_LOG_ERROR("[Adapter_Savegame_iOS] no memory to list %s", name);
            break;
        }
    }
    ::closedir(dir);
    // Name order, so that the list does not depend on the directory's.
    for (u32 i = 1; i < m_saves.size(); ++i)
    {
        for (u32 j = i; j > 0 && std::strcmp(m_saves[j - 1].fileName, m_saves[j].fileName) > 0; --j)
        {
            const iOS_Savegame swapped = m_saves[j];
            m_saves[j] = m_saves[j - 1];
            m_saves[j - 1] = swapped;
        }
    }
    return Result_Done;
}

u32 Adapter_Savegame_iOS::readListedHeader(const char* path, bool regularFile, SaveHeader& header) const
{
    // Only regular files of the folder itself are read: a folder or a link
    // in a save's place is not a save the game wrote, yet it holds the name.
    if (!regularFile)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s is not a file: the save cannot be read",
                      PathText::forLog(path).c_str());
        return Result_NoSuchSave;
    }
    struct stat opened
    {
    };
    const int fd = openRegularFile(path, opened);
    if (fd < 0)
    {
        const int openErrno = errno;
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s cannot be opened: %s", PathText::forLog(path).c_str(),
                      std::strerror(openErrno));
        return Result_NoSuchSave;
    }
    FileCloser closer{fd};
    bool decoded = false;
    if (const u32 result = readHeader(path, fd, header, decoded); result != Result_Done)
        return result;
    if (header.magic != Magic)
    {
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: magic 0x%X is not a save's", PathText::forLog(path).c_str(),
                      header.magic);
        return Result_Damaged;
    }
    if (header.versionWord != m_currentVersionWord)
    {
        // The game has one version of its data and reads no other.
        ZOR_LOG_ERROR("[Adapter_Savegame_iOS] %s: version word %u, this game reads %u", PathText::forLog(path).c_str(),
                      header.versionWord, m_currentVersionWord);
        return Result_Damaged;
    }
    return Result_Done;
}

u32 Adapter_Savegame_iOS::getEnumeratedContentCount(u32 player) const
{
    (void)player;
    return m_saves.size();
}

bool Adapter_Savegame_iOS::getEnumeratedContent(u32 player, u32 index, String8& name, String8& displayName,
                                                bool& isEmpty)
{
    (void)player, (void)index;
    const i32 found = findBasenameAmongEnumerated(name);
    if (found < 0)
        return false;
    const iOS_Savegame& save = m_saves[static_cast<u32>(found)];
    name = save.fileName;
    displayName = save.header.displayName;
    // The game erases a slot by saving no data: such a slot holds nothing to
    // load, so it is reported empty rather than as a save. Told as a save,
    // an erased slot 0 would be loaded by the main menu at every start, read
    // as 0 bytes and shown as a damaged save.
    isEmpty = save.unreadable == Result_Done && save.header.dataSize == 0;
    return true;
}

void Adapter_Savegame_iOS::injectOpenFailure(const char* fileName)
{
    s_unopenable[0] = 0;
    if (fileName != nullptr && std::strlen(fileName) < sizeof(s_unopenable))
        std::strcpy(s_unopenable, fileName);
}

bool Adapter_Savegame_iOS::checkDataCRCForCurrentSave(u32 crc) const
{
    return crc == m_currentHeader.dataCrc;
}

void Adapter_Savegame_iOS::CheckiCloudAvailable()
{
    ++m_cloudChecks;
    SystemAdapter_iOS* system = systemAdapter();
    m_cloudAvailable = system && system->isCloudAvailable(&m_cloudFolder);
    if (m_cloudAvailable)
    {
        if (!m_cloudFolder.strstr("/Documents/"))
            m_cloudFolder += "/Documents/";
        system->retrieveiCloudExistingDocument();
        std::printf("iCloud Folder %s", m_cloudFolder.cStr());
    }
    else
    {
        m_cloudFolder.clear();
        std::fputs("iCloud DEsactiver ", stdout);
    }
}

bool Adapter_Savegame_iOS::IsFileiCloudExist(const String8& baseName) const
{
    if (!m_cloudAvailable)
        return false;
    String8 path;
    if (!createSaveFilename(path, baseName, true))
        return false;
    struct stat info
    {
    };
    const int fd = openRegularFile(path.cStr(), info);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
} // namespace ZOR
