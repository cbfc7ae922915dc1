#include "common/FileSystem.h"

#include "common/SDKLog.h"
#include "common/SDKMemory.h"
#include "common/SDKUtils.h"
#include "common/ios/Device.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct msdk_File
{
    char* path;
    msdk_FileArea area;
    FILE* stream;
};

struct msdk_Directory
{
    char* path;
    uint32_t spare;
    DIR* stream;
    dirent* last;
};

bool (*msdk_FileExist)(const char*, msdk_FileArea) = &FileExist;
msdk_File* (*msdk_FileOpen)(const char*, int32_t, msdk_FileArea) = &FileOpen;
long long (*msdk_FileSize)(msdk_File*) = &FileSize;
long long (*msdk_FileRead)(msdk_File*, void*, unsigned long long) = &FileRead;
long long (*msdk_FileSeek)(msdk_File*, long long, int32_t) = &FileSeek;
long long (*msdk_FileWrite)(msdk_File*, const void*, unsigned long long) = &FileWrite;
bool (*msdk_FileClose)(msdk_File*) = &FileClose;
bool (*msdk_DirectoryExist)(const char*, msdk_FileArea) = &DirectoryExist;
bool (*msdk_DirectoryCreate)(const char*, msdk_FileArea, uint32_t) = &DirectoryCreate;
msdk_Directory* (*msdk_DirectoryOpen)(const char*, msdk_FileArea) = &DirectoryOpen;
bool (*msdk_DirectoryClose)(msdk_Directory*) = &DirectoryClose;
bool (*msdk_DirectoryGetFirst)(msdk_Directory*, msdk_DirectoryEntry*) = &DirectoryGetFirst;
bool (*msdk_DirectoryGetNext)(msdk_Directory*, msdk_DirectoryEntry*) = &DirectoryGetNext;

namespace
{
msdk_FileSystem* m_fileInterface = nullptr;
msdk_Permissions* m_permissions = nullptr;

std::vector<const void*>& replacedFileRecords()
{
    static std::vector<const void*>& records = *new std::vector<const void*>;
    return records;
}

// The full path of a name in an area; false without a folder.
bool fileSystemPath(const char* name, msdk_FileArea area, std::string& path)
{
    const char* prefix = PathPrefix(area);
    if (prefix == nullptr || name == nullptr)
        return false;
    path = std::string(prefix) + name;
    return true;
}
} // namespace

const char* PathPrefix(msdk_FileArea area)
{
    switch (area)
    {
    case MSDK_AREA_PUBLIC_GAME_DATA:
        return DevicePublicGameDataFolder();
    case MSDK_AREA_PUBLIC_USER_DATA:
        return DevicePublicUserDataFolder();
    case MSDK_AREA_PRIVATE_USER_DATA:
        return DevicePrivateUserDataFolder();
    case MSDK_AREA_PUBLIC_CACHE:
        return DevicePublicCacheFolder();
    default:
        return DevicePrivateCacheFolder();
    }
}

const char* FileModeText(int32_t mode)
{
    static const char* const s_texts[32] = {"",    "r",  "r+",  "r+", "a",   "a+",  "a",  "a+",  "",    "rb", "wb",
                                            "r+b", "ab", "a+b", "ab", "a+b", "w",   "",   "w",   "w+",  "ab", "a+b",
                                            "a",   "a+", "wb",  "",   "wb",  "w+b", "ab", "a+b", "a+b", "a+b"};
    if (mode <= 0 || mode > 31)
        return "";
    return s_texts[mode];
}

bool FileExist(const char* name, msdk_FileArea area)
{
    std::string path;
    struct stat info;
    return fileSystemPath(name, area, path) && lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

msdk_File* FileOpen(const char* name, int32_t mode, msdk_FileArea area)
{
    if (name == nullptr || mode == 0)
        return nullptr;
    const char* prefix = PathPrefix(area);
    if (prefix == nullptr)
    {
        Common_Log(MSDK_LOG_DEBUG, "[FileOpen] Prefix is NULL. Unable to get path for area : %ld",
                   static_cast<long>(area));
        return nullptr;
    }
    const char* modeText = FileModeText(mode);
    if (modeText[0] == 0)
        return nullptr;
    const std::string path = std::string(prefix) + name;
    FILE* stream = std::fopen(path.c_str(), modeText);
    if (stream == nullptr)
        return nullptr;
    msdk_File* file = static_cast<msdk_File*>(msdk_Alloc(sizeof(msdk_File)));
    if (file == nullptr)
    {
        std::fclose(stream);
        return nullptr;
    }
    file->path = allocAndCopyStr(path.c_str());
    file->area = area;
    file->stream = stream;
    return file;
}

long long FileSize(msdk_File* file)
{
    struct stat info;
    if (file == nullptr || file->path == nullptr)
        return -1;
    std::fflush(file->stream);
    if (stat(file->path, &info) != 0)
        return -1;
    return static_cast<long long>(info.st_size);
}

long long FileRead(msdk_File* file, void* buffer, unsigned long long count)
{
    if (file == nullptr || (buffer == nullptr && count != 0))
        return -1;
    const size_t read = std::fread(buffer, 1, static_cast<size_t>(count), file->stream);
    if (read == 0 && std::ferror(file->stream))
        return -1;
    return static_cast<long long>(read);
}

long long FileSeek(msdk_File* file, long long offset, int32_t origin)
{
    if (file == nullptr)
        return -1;
    const int whence = origin == 2 ? SEEK_END : origin == 3 ? SEEK_CUR : SEEK_SET;
    if (fseeko(file->stream, static_cast<off_t>(offset), whence) != 0)
        return -1;
    return static_cast<long long>(ftello(file->stream));
}

long long FileWrite(msdk_File* file, const void* data, unsigned long long count)
{
    if (file == nullptr || (data == nullptr && count != 0))
        return -1;
    const size_t written = std::fwrite(data, 1, static_cast<size_t>(count), file->stream);
    // Nothing written is -1, also when nothing was asked: a caller with
    // nothing to write does not call.
    if (written == 0)
        return -1;
    return static_cast<long long>(written);
}

bool FileClose(msdk_File* file)
{
    if (file == nullptr)
        return false;
    if (std::fclose(file->stream) != 0)
        return false;
    msdk_Free(file->path);
    msdk_Free(file);
    return true;
}

bool DirectoryExist(const char* name, msdk_FileArea area)
{
    std::string path;
    struct stat info;
    return fileSystemPath(name, area, path) && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DirectoryCreate(const char* name, msdk_FileArea area, uint32_t permissions)
{
    std::string path;
    return fileSystemPath(name, area, path) && mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0;
}

msdk_Directory* DirectoryOpen(const char* name, msdk_FileArea area)
{
    std::string path;
    if (!fileSystemPath(name, area, path))
        return nullptr;
    DIR* stream = opendir(path.c_str());
    if (stream == nullptr)
        return nullptr;
    msdk_Directory* directory = static_cast<msdk_Directory*>(msdk_Alloc(sizeof(msdk_Directory)));
    if (directory == nullptr)
    {
        closedir(stream);
        return nullptr;
    }
    directory->path = allocAndCopyStr(path.c_str());
    directory->stream = stream;
    return directory;
}

bool DirectoryClose(msdk_Directory* directory)
{
    if (directory == nullptr)
        return false;
    const bool closed = closedir(directory->stream) == 0;
    msdk_Free(directory->path);
    msdk_Free(directory);
    return closed;
}

bool DirectoryGetNext(msdk_Directory* directory, msdk_DirectoryEntry* entry)
{
    if (entry != nullptr)
    {
        entry->name = nullptr;
        entry->kind = 0;
    }
    if (directory == nullptr || entry == nullptr)
        return false;
    directory->last = readdir(directory->stream);
    if (directory->last == nullptr)
        return false;
    entry->name = directory->last->d_name;
    bool isDirectory = directory->last->d_type == DT_DIR;
    if (directory->last->d_type == DT_UNKNOWN)
    {
        struct stat info;
        const std::string path = std::string(directory->path) + "/" + directory->last->d_name;
        isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    entry->kind = isDirectory ? 2 : 1;
    return true;
}

bool DirectoryGetFirst(msdk_Directory* directory, msdk_DirectoryEntry* entry)
{
    if (directory != nullptr)
        rewinddir(directory->stream);
    return DirectoryGetNext(directory, entry);
}

msdk_FileSystem* GetDefaultFileSystem()
{
    msdk_FileSystem* table = static_cast<msdk_FileSystem*>(msdk_Alloc(sizeof(msdk_FileSystem)));
    if (table == nullptr)
        return nullptr;
    *table = msdk_FileSystem{&FileExist,      &FileOpen,          &FileSize,        &FileRead,        &FileSeek,
                             &FileWrite,      &FileClose,         &DirectoryExist,  &DirectoryCreate, &DirectoryOpen,
                             &DirectoryClose, &DirectoryGetFirst, &DirectoryGetNext};
    return table;
}

msdk_Permissions* GetDefaultPermissions()
{
    msdk_Permissions* permissions = static_cast<msdk_Permissions*>(msdk_Alloc(sizeof(msdk_Permissions)));
    if (permissions != nullptr)
        *permissions = msdk_Permissions{{9, 31, 31, 0, 31}};
    return permissions;
}

void FileSystem_Register(msdk_FileSystem* table, msdk_Permissions* permissions)
{
    if (table == nullptr)
        return;
    // A replaced record is not freed: it may be the caller's own, static or
    // still in use. It stays listed, since the SDK's start-up hands over
    // fresh default records at each initialisation.
    if (m_fileInterface != nullptr && m_fileInterface != table)
        replacedFileRecords().push_back(m_fileInterface);
    m_fileInterface = table;
    if (permissions != nullptr)
    {
        if (m_permissions != nullptr && m_permissions != permissions)
            replacedFileRecords().push_back(m_permissions);
        m_permissions = permissions;
    }
    if (table->fileExist)
        msdk_FileExist = table->fileExist;
    if (table->fileOpen)
        msdk_FileOpen = table->fileOpen;
    msdk_FileSize = table->fileSize;
    if (table->fileRead)
        msdk_FileRead = table->fileRead;
    if (table->fileSeek)
        msdk_FileSeek = table->fileSeek;
    if (table->fileWrite)
        msdk_FileWrite = table->fileWrite;
    if (table->fileClose)
        msdk_FileClose = table->fileClose;
    if (table->directoryExist)
        msdk_DirectoryExist = table->directoryExist;
    if (table->directoryCreate)
        msdk_DirectoryCreate = table->directoryCreate;
    if (table->directoryOpen)
        msdk_DirectoryOpen = table->directoryOpen;
    if (table->directoryClose)
        msdk_DirectoryClose = table->directoryClose;
    if (table->directoryGetFirst)
        msdk_DirectoryGetFirst = table->directoryGetFirst;
    if (table->directoryGetNext)
        msdk_DirectoryGetNext = table->directoryGetNext;
}

namespace
{
// Flushes a file's bytes (or a folder's entries) to the storage; false when
// the system refused.
bool fileSystemSync(const std::string& path, bool folder)
{
    const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
} // namespace

bool PrepareFile(const char* source, msdk_FileArea area, const char* target)
{
    if (source == nullptr || target == nullptr || !msdk_FileExist(source, MSDK_AREA_PUBLIC_GAME_DATA))
        return false;
    msdk_File* in = msdk_FileOpen(source, MSDK_FILE_READ | MSDK_FILE_BINARY, MSDK_AREA_PUBLIC_GAME_DATA);
    if (in == nullptr)
        return false;
    const long long size = msdk_FileSize ? msdk_FileSize(in) : -1;
    // At least one byte, so that an empty file has a block too.
    void* block = size >= 0 ? msdk_Alloc(static_cast<size_t>(size) + 1) : nullptr;
    const bool read =
        block != nullptr && (size == 0 || msdk_FileRead(in, block, static_cast<unsigned long long>(size)) == size);
    msdk_FileClose(in);
    if (!read)
    {
        msdk_Free(block);
        return false;
    }
    // The copy is written beside the target, flushed, then renamed over it:
    // a stop or a full disk midway leaves the target as it was.
    const std::string partName = std::string(target) + ".part";
    std::string partPath;
    std::string targetPath;
    bool written = fileSystemPath(partName.c_str(), area, partPath) && fileSystemPath(target, area, targetPath);
    const int32_t writeMode = MSDK_FILE_WRITE | MSDK_FILE_BINARY | MSDK_FILE_CREATE;
    msdk_File* out = written ? msdk_FileOpen(partName.c_str(), writeMode, area) : nullptr;
    written = out != nullptr;
    if (written && size > 0)
        written = msdk_FileWrite(out, block, static_cast<unsigned long long>(size)) == size;
    if (out != nullptr && !msdk_FileClose(out))
        written = false;
    msdk_Free(block);
    if (written && !fileSystemSync(partPath, false))
        written = false;
    if (written && std::rename(partPath.c_str(), targetPath.c_str()) != 0)
        written = false;
    if (!written)
    {
        if (!partPath.empty())
            std::remove(partPath.c_str());
        return false;
    }
    const size_t slash = targetPath.rfind('/');
    if (slash != std::string::npos && slash > 0)
        fileSystemSync(targetPath.substr(0, slash), true);
    return true;
}
