#include "common/db/DemoVfs.h"

#include "common/Init.h"
#include "common/SDKLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace
{
struct DemoFile
{
    sqlite3_file base;
    int fd;
    char* buffer;
    int bufferCount;
    sqlite3_int64 bufferOffset;
    // The key the file was opened with, and its length.
    char* key;
    sqlite3_int64 keyLength;
};

std::atomic<unsigned long long> s_demoVfsWrites{0};
std::atomic<unsigned long long> s_demoVfsBytes{0};
// Tests: every file is on a read-only medium.
std::atomic<bool> s_demoReadOnlyMedium{false};

int demoDirectWrite(DemoFile* file, const void* data, int count, sqlite3_int64 offset)
{
    if (lseek(file->fd, offset, SEEK_SET) != offset)
        return SQLITE_IOERR_WRITE;
    char* scrambled = static_cast<char*>(sqlite3_malloc(count > 0 ? count : 1));
    if (scrambled == nullptr)
        return SQLITE_NOMEM;
    const char* bytes = static_cast<const char*>(data);
    for (int i = 0; i < count; ++i)
        scrambled[i] = xor_data(file->key, static_cast<unsigned long long>(file->keyLength), bytes[i], offset + i);
    ssize_t done = 0;
    while (done < count)
    {
        const ssize_t written = write(file->fd, scrambled + done, static_cast<size_t>(count - done));
        if (written <= 0)
        {
            if (written < 0 && errno == EINTR)
                continue;
            break;
        }
        done += written;
    }
    sqlite3_free(scrambled);
    ++s_demoVfsWrites;
    s_demoVfsBytes += static_cast<unsigned long long>(done);
    return done == count ? SQLITE_OK : SQLITE_IOERR_WRITE;
}

int demoFlushBuffer(DemoFile* file)
{
    int rc = SQLITE_OK;
    if (file->bufferCount > 0)
    {
        rc = demoDirectWrite(file, file->buffer, file->bufferCount, file->bufferOffset);
        file->bufferCount = 0;
    }
    return rc;
}

int demoClose(sqlite3_file* base)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    const int rc = demoFlushBuffer(file);
    sqlite3_free(file->buffer);
    file->buffer = nullptr;
    sqlite3_free(file->key);
    file->key = nullptr;
    close(file->fd);
    return rc;
}

int demoRead(sqlite3_file* base, void* out, int count, sqlite3_int64 offset)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    const int rc = demoFlushBuffer(file);
    if (rc != SQLITE_OK)
        return rc;
    if (lseek(file->fd, offset, SEEK_SET) != offset)
        return SQLITE_IOERR_READ;
    char* bytes = static_cast<char*>(out);
    ssize_t done = 0;
    while (done < count)
    {
        const ssize_t read = ::read(file->fd, bytes + done, static_cast<size_t>(count - done));
        if (read < 0)
        {
            if (errno == EINTR)
                continue;
            return SQLITE_IOERR_READ;
        }
        if (read == 0)
            break;
        done += read;
    }
    for (ssize_t i = 0; i < done; ++i)
        bytes[i] = xor_data(file->key, static_cast<unsigned long long>(file->keyLength), bytes[i], offset + i);
    if (done < count)
    {
        // SQLite requires the rest of a short read to be zero.
        std::memset(bytes + done, 0, static_cast<size_t>(count - done));
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int demoWrite(sqlite3_file* base, const void* data, int count, sqlite3_int64 offset)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    if (file->buffer == nullptr)
        return demoDirectWrite(file, data, count, offset);
    const char* bytes = static_cast<const char*>(data);
    while (count > 0)
    {
        if (file->bufferCount == DEMO_JOURNAL_BUFFER ||
            (file->bufferCount > 0 && offset != file->bufferOffset + file->bufferCount))
        {
            const int rc = demoFlushBuffer(file);
            if (rc != SQLITE_OK)
                return rc;
        }
        if (file->bufferCount == 0)
            file->bufferOffset = offset;
        int copy = DEMO_JOURNAL_BUFFER - file->bufferCount;
        if (copy > count)
            copy = count;
        std::memcpy(file->buffer + file->bufferCount, bytes, static_cast<size_t>(copy));
        file->bufferCount += copy;
        bytes += copy;
        count -= copy;
        offset += copy;
    }
    return SQLITE_OK;
}

int demoTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_OK;
}

int demoSync(sqlite3_file* base, int)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    const int rc = demoFlushBuffer(file);
    if (rc != SQLITE_OK)
        return rc;
    return fsync(file->fd) == 0 ? SQLITE_OK : SQLITE_IOERR_FSYNC;
}

int demoFileSize(sqlite3_file* base, sqlite3_int64* size)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    const int rc = demoFlushBuffer(file);
    if (rc != SQLITE_OK)
        return rc;
    struct stat info;
    if (fstat(file->fd, &info) != 0)
        return SQLITE_IOERR_FSTAT;
    *size = info.st_size;
    return SQLITE_OK;
}

int demoLock(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int demoUnlock(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int demoCheckReservedLock(sqlite3_file*, int* reserved)
{
    *reserved = 0;
    return SQLITE_OK;
}

// No control of its own: SQLite takes an answer of SQLITE_OK to a PRAGMA's
// control as the PRAGMA handled here, which would swallow every PRAGMA.
int demoFileControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}

int demoSectorSize(sqlite3_file*)
{
    return 0;
}

int demoDeviceCharacteristics(sqlite3_file*)
{
    return 0;
}

const sqlite3_io_methods s_demoIoMethods = {1,
                                            &demoClose,
                                            &demoRead,
                                            &demoWrite,
                                            &demoTruncate,
                                            &demoSync,
                                            &demoFileSize,
                                            &demoLock,
                                            &demoUnlock,
                                            &demoCheckReservedLock,
                                            &demoFileControl,
                                            &demoSectorSize,
                                            &demoDeviceCharacteristics,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr,
                                            nullptr};

int demoOpen(sqlite3_vfs*, const char* path, sqlite3_file* base, int flags, int* outFlags)
{
    DemoFile* file = reinterpret_cast<DemoFile*>(base);
    std::memset(file, 0, sizeof(DemoFile));
    file->fd = -1;
    if (path == nullptr)
        return SQLITE_IOERR; // temporary files live in memory
    const char* key = MobileSDKAPI::Init::s_sqliteKey;
    if (key == nullptr || key[0] == 0)
    {
        Common_LogT("DB", MSDK_LOG_ERROR, "no database key: the database cannot be opened");
        return SQLITE_CANTOPEN;
    }
    const size_t keyLength = std::strlen(key);
    file->key = static_cast<char*>(sqlite3_malloc(static_cast<int>(keyLength + 1)));
    if (file->key == nullptr)
        return SQLITE_NOMEM;
    std::memcpy(file->key, key, keyLength + 1);
    file->keyLength = static_cast<sqlite3_int64>(keyLength);
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
    {
        file->buffer = static_cast<char*>(sqlite3_malloc(DEMO_JOURNAL_BUFFER));
        if (file->buffer == nullptr)
        {
            sqlite3_free(file->key);
            file->key = nullptr;
            return SQLITE_NOMEM;
        }
    }
    int posixFlags = (flags & SQLITE_OPEN_READWRITE) ? O_RDWR : O_RDONLY;
    if (flags & SQLITE_OPEN_EXCLUSIVE)
        posixFlags |= O_EXCL;
    if (flags & SQLITE_OPEN_CREATE)
        posixFlags |= O_CREAT;
    const bool refused = s_demoReadOnlyMedium.load() && (posixFlags & O_RDWR) != 0;
    file->fd = refused ? -1 : open(path, posixFlags | O_CLOEXEC, 0600);
    const int openError = refused ? EROFS : errno;
    // A database the system refuses to write (a read-only file or medium) is
    // opened for reading, as SQLite's own file system does: it reads, and its
    // writes fail as read-only instead of the file passing for unreadable.
    if (file->fd < 0 && (flags & SQLITE_OPEN_MAIN_DB) && !(flags & SQLITE_OPEN_CREATE) &&
        (openError == EACCES || openError == EROFS || openError == EPERM))
    {
        file->fd = open(path, O_RDONLY | O_CLOEXEC);
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    }
    char head[6];
    ssize_t headCount = -1;
    if (file->fd >= 0)
        headCount = pread(file->fd, head, sizeof(head), 0);
    // A new, empty file (a fresh journal) reads no bytes, which is fine; an
    // unscrambled database is refused.
    if (file->fd < 0 || headCount < 0 || (headCount == 6 && std::memcmp(head, "SQLite", 6) == 0))
    {
        if (file->fd >= 0)
            close(file->fd);
        file->fd = -1;
        sqlite3_free(file->buffer);
        file->buffer = nullptr;
        sqlite3_free(file->key);
        file->key = nullptr;
        return SQLITE_CANTOPEN;
    }
    if (outFlags)
        *outFlags = flags;
    file->base.pMethods = &s_demoIoMethods;
    return SQLITE_OK;
}

int demoDelete(sqlite3_vfs*, const char* path, int syncDirectory)
{
    if (unlink(path) != 0 && errno != ENOENT)
        return SQLITE_IOERR_DELETE;
    if (syncDirectory)
    {
        const char* slash = std::strrchr(path, '/');
        // The folder of the file: "." for a bare name, "/" for a file at the root.
        const std::string folder = !slash          ? std::string(".")
                                   : slash == path ? std::string("/")
                                                   : std::string(path, static_cast<size_t>(slash - path));
        const int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return SQLITE_IOERR_DELETE;
        const int rc = fsync(fd);
        close(fd);
        if (rc != 0)
            return SQLITE_IOERR_DELETE;
    }
    return SQLITE_OK;
}

int demoAccess(sqlite3_vfs*, const char* path, int kind, int* result)
{
    const int mode = kind == SQLITE_ACCESS_READWRITE ? R_OK | W_OK : kind == SQLITE_ACCESS_READ ? R_OK : F_OK;
    *result = access(path, mode) == 0;
    return SQLITE_OK;
}

int demoFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    char folder[512];
    if (name[0] == '/')
        folder[0] = 0;
    else if (getcwd(folder, sizeof(folder)) == nullptr)
        return SQLITE_IOERR;
    sqlite3_snprintf(size, out, "%s/%s", folder, name);
    out[size - 1] = 0;
    return SQLITE_OK;
}

void* demoDlOpen(sqlite3_vfs*, const char*)
{
    return nullptr;
}

void demoDlError(sqlite3_vfs*, int size, char* out)
{
    sqlite3_snprintf(size, out, "Loadable extensions are not supported");
    out[size - 1] = 0;
}

void (*demoDlSym(sqlite3_vfs*, void*, const char*))(void)
{
    return nullptr;
}

void demoDlClose(sqlite3_vfs*, void*) {}

int demoRandomness(sqlite3_vfs*, int, char*)
{
    return SQLITE_OK;
}

int demoSleep(sqlite3_vfs*, int microseconds)
{
    sleep(static_cast<unsigned>(microseconds / 1000000));
    usleep(static_cast<useconds_t>(microseconds % 1000000));
    return microseconds;
}

int demoCurrentTime(sqlite3_vfs*, double* julianDay)
{
    *julianDay = static_cast<double>(time(nullptr)) / 86400.0 + 2440587.5;
    return SQLITE_OK;
}

int demoGetLastError(sqlite3_vfs*, int, char*)
{
    return 0;
}
} // namespace

char xor_data(const char* key, unsigned long long keyLength, char byte, long long offset)
{
    return static_cast<char>(byte ^ key[static_cast<unsigned long long>(offset) % keyLength]);
}

sqlite3_vfs* sqlite3_demovfs()
{
    static sqlite3_vfs s_demoVfs = {1,
                                    static_cast<int>(sizeof(DemoFile)),
                                    512,
                                    nullptr,
                                    "demo",
                                    nullptr,
                                    &demoOpen,
                                    &demoDelete,
                                    &demoAccess,
                                    &demoFullPathname,
                                    &demoDlOpen,
                                    &demoDlError,
                                    &demoDlSym,
                                    &demoDlClose,
                                    &demoRandomness,
                                    &demoSleep,
                                    &demoCurrentTime,
                                    &demoGetLastError,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};
    return &s_demoVfs;
}

void DemoVfs_Register()
{
    sqlite3_vfs_register(sqlite3_demovfs(), 0);
}

void DemoVfs_SetReadOnlyMedium(bool readOnly)
{
    s_demoReadOnlyMedium.store(readOnly);
}

DemoVfsCounters DemoVfs_Counters()
{
    return DemoVfsCounters{s_demoVfsWrites.load(), s_demoVfsBytes.load()};
}
