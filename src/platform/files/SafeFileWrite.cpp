#include "platform/files/SafeFileWrite.h"

#include "core/log/Log.h"
#include "platform/files/PathText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ZOR
{
namespace SafeFileWrite
{
namespace
{
std::atomic<u32> g_injected{static_cast<u32>(Step::None)};
BoundaryObserver g_observer = nullptr;
void* g_observerUser = nullptr;

// The temporary files this process is writing, by their identity on the
// disk (a path may be spelt in more than one way): the sweep of a start
// leaves them to their writes. A write creates its file and claims it under
// the lock, so that no sweep runs in between.
struct FileIdentity
{
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};
std::mutex g_claimsLock;
std::vector<FileIdentity> g_claimed;

class TemporaryClaim
{
public:
    TemporaryClaim() = default;
    ~TemporaryClaim()
    {
        if (!m_claimed)
            return;
        std::lock_guard<std::mutex> lock(g_claimsLock);
        const auto found = std::find(g_claimed.begin(), g_claimed.end(), m_identity);
        if (found != g_claimed.end())
            g_claimed.erase(found);
    }
    TemporaryClaim(const TemporaryClaim&) = delete;
    TemporaryClaim& operator=(const TemporaryClaim&) = delete;

    // Creates (or empties) the file for writing and claims it; -1 (errno
    // set) when it cannot be opened.
    int open(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(g_claimsLock);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        struct stat info
        {
        };
        if (fd >= 0 && ::fstat(fd, &info) == 0)
        {
            m_identity = FileIdentity{info.st_dev, info.st_ino};
            g_claimed.push_back(m_identity);
            m_claimed = true;
        }
        return fd;
    }

private:
    FileIdentity m_identity{};
    bool m_claimed = false;
};

void reach(Boundary boundary, u32 piece)
{
    if (g_observer)
        g_observer(boundary, piece, g_observerUser);
}

bool failsAt(Step current, Step injected)
{
    return injected == current;
}

// Writes all of 'size' bytes, going on after partial writes and signals.
[[nodiscard]] bool writeAll(int fd, const u8* bytes, u32 size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0)
        {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<u32>(written);
    }
    return true;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return synced;
}
} // namespace

void injectFailure(Step step)
{
    g_injected = static_cast<u32>(step);
}

void setBoundaryObserver(BoundaryObserver observer, void* user)
{
    g_observer = observer;
    g_observerUser = user;
}

bool write(const char* path, const Piece* pieces, u32 count)
{
    const Step injected = static_cast<Step>(g_injected.exchange(static_cast<u32>(Step::None)));
    if (!path || !path[0] || (count > 0 && !pieces))
    {
        ZOR_LOG_ERROR("[SafeFileWrite] no path or no content given");
        return false;
    }
    const std::string finalPath(path);
    const std::string tempPath = finalPath + TemporarySuffix;
    const std::string shownPath = PathText::forLog(finalPath.c_str());
    TemporaryClaim claim;

    errno = EIO;
    const int fd = failsAt(Step::Open, injected) ? -1 : claim.open(tempPath);
    if (fd < 0)
    {
        const int openErrno = errno;
        ZOR_LOG_ERROR("[SafeFileWrite] cannot create %s: %s", PathText::forLog(tempPath.c_str()).c_str(),
                      std::strerror(openErrno));
        return false;
    }
    reach(Boundary::TemporaryCreated, 0);

    const char* failedStep = nullptr;
    for (u32 i = 0; i < count && !failedStep; ++i)
    {
        const u8* bytes = static_cast<const u8*>(pieces[i].bytes);
        const u32 size = bytes ? pieces[i].size : 0;
        if (failsAt(Step::Write, injected) && i == 0)
        {
            // A short write: part of the content reaches the file, then the
            // device refuses the rest.
            // The half's own result does not matter: the write fails after it.
            static_cast<void>(writeAll(fd, bytes, size / 2));
            errno = ENOSPC;
            failedStep = "write";
            break;
        }
        if (g_observer)
        {
            const u32 half = size / 2;
            if (!writeAll(fd, bytes, half))
                failedStep = "write";
            else
                reach(Boundary::InsidePiece, i);
            if (!failedStep && !writeAll(fd, bytes + half, size - half))
                failedStep = "write";
        }
        else if (!writeAll(fd, bytes, size))
            failedStep = "write";
        if (!failedStep)
            reach(Boundary::PieceWritten, i);
    }
    if (!failedStep && (failsAt(Step::Sync, injected) || ::fsync(fd) != 0))
    {
        if (failsAt(Step::Sync, injected))
            errno = EIO;
        failedStep = "sync";
    }
    if (!failedStep)
        reach(Boundary::Synced, 0);
    const int savedErrno = errno;
    if (::close(fd) != 0 && !failedStep)
        failedStep = "close";
    else
        errno = savedErrno;
    if (!failedStep)
        reach(Boundary::BeforeRename, 0);
    if (!failedStep && (failsAt(Step::Rename, injected) || ::rename(tempPath.c_str(), finalPath.c_str()) != 0))
    {
        if (failsAt(Step::Rename, injected))
            errno = EIO;
        failedStep = "rename";
    }
    if (failedStep)
    {
        ZOR_LOG_ERROR("[SafeFileWrite] %s of %s failed: %s; the previous file is kept", failedStep, shownPath.c_str(),
                      std::strerror(errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    reach(Boundary::AfterRename, 0);
    // The new content is in place; a folder that cannot be synced leaves the
    // rename possibly not yet durable, which the caller hears of.
    if (failsAt(Step::SyncFolder, injected) || !syncFolder(folderOf(finalPath)))
    {
        ZOR_LOG_ERROR("[SafeFileWrite] the folder of %s could not be synced", shownPath.c_str());
        return false;
    }
    return true;
}

bool removeLeftTemporary(const char* path)
{
    if (!path || !path[0])
        return false;
    const std::string tempPath = std::string(path) + TemporarySuffix;
    // Held through the removal, so that no write of this process starts on
    // the file in between.
    std::lock_guard<std::mutex> lock(g_claimsLock);
    struct stat info
    {
    };
    if (::lstat(tempPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        std::find(g_claimed.begin(), g_claimed.end(), FileIdentity{info.st_dev, info.st_ino}) != g_claimed.end())
        return false;
    const std::string shown = PathText::forLog(tempPath.c_str());
    if (::unlink(tempPath.c_str()) != 0)
    {
        ZOR_LOG_WARNING("[SafeFileWrite] cannot remove %s: %s", shown.c_str(), std::strerror(errno));
        return false;
    }
    ZOR_LOG_INFO("[SafeFileWrite] removed %s, left by a write that was stopped", shown.c_str());
    return true;
}
} // namespace SafeFileWrite
} // namespace ZOR
