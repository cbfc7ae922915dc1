#include "platform/files/SafeFileWrite.h"

#include "core/log/Log.h"
#include "platform/files/FileClaim.h"
#include "platform/files/PathText.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace ZOR
{
namespace SafeFileWrite
{
namespace
{
std::atomic<u32> g_injected{static_cast<u32>(Step::None)};
BoundaryObserver g_observer = nullptr;
void* g_observerUser = nullptr;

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
    // The temporary file is claimed from its creation to its rename, so that
    // the sweep of a start (of this process or of another game on the same
    // folder) leaves it to this write.
    FileClaim claim;

    errno = EIO;
    const int fd = failsAt(Step::Open, injected) || !claim.create(tempPath, FileClaim::Mode::TakeOver)
                       ? -1
                       : ::fcntl(claim.descriptor(), F_DUPFD_CLOEXEC, 0);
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
    const FileClaim::Sweep swept = FileClaim::removeUnclaimed(tempPath);
    if (swept == FileClaim::Sweep::Kept)
        return false;
    const std::string shown = PathText::forLog(tempPath.c_str());
    if (swept == FileClaim::Sweep::Failed)
    {
        ZOR_LOG_WARNING("[SafeFileWrite] cannot remove %s: %s", shown.c_str(), std::strerror(errno));
        return false;
    }
    ZOR_LOG_INFO("[SafeFileWrite] removed %s, left by a write that was stopped", shown.c_str());
    return true;
}
} // namespace SafeFileWrite
} // namespace ZOR
