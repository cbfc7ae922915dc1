#include "platform/files/FileClaim.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZOR
{
namespace
{
// A sweep holds a file's lock only while it removes the file, and so does a
// writer whose new file a sweep found before it took the lock: a few short
// waits let either pass. A write of another process that holds the file
// keeps it for longer, and the claim then fails.
constexpr int kFileClaimAttempts = 20;
constexpr useconds_t kFileClaimPauseMicroseconds = 5000;

bool fileClaimSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void fileClaimClose(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}
} // namespace

bool FileClaim::create(const std::string& path, Mode mode)
{
    release();
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (mode == Mode::New ? O_EXCL : 0);
    for (int attempt = 0; attempt < kFileClaimAttempts; ++attempt)
    {
        if (attempt > 0)
            ::usleep(kFileClaimPauseMicroseconds);
        const int fd = ::open(path.c_str(), flags, 0644);
        if (fd < 0)
            return false;
        struct stat opened
        {
        };
        if (::fstat(fd, &opened) != 0)
        {
            fileClaimClose(fd);
            return false;
        }
        if (!S_ISREG(opened.st_mode))
        {
            ::close(fd);
            errno = EINVAL;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            const bool held = errno == EWOULDBLOCK;
            fileClaimClose(fd);
            if (!held)
                return false;
            continue;
        }
        // The name must still lead to the file locked: a sweep may have
        // removed it between the opening and the lock, or a write renamed it
        // into place.
        struct stat named
        {
        };
        if (::lstat(path.c_str(), &named) != 0 || !fileClaimSameFile(named, opened))
        {
            ::close(fd);
            continue;
        }
        if (mode == Mode::TakeOver && ::ftruncate(fd, 0) != 0)
        {
            fileClaimClose(fd);
            return false;
        }
        m_descriptor = fd;
        return true;
    }
    errno = EWOULDBLOCK;
    return false;
}

void FileClaim::release()
{
    if (m_descriptor < 0)
        return;
    fileClaimClose(m_descriptor);
    m_descriptor = -1;
}

FileClaim::Sweep FileClaim::removeUnclaimed(const std::string& path)
{
    struct stat named
    {
    };
    if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
        return Sweep::Kept;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return Sweep::Kept;
    Sweep result = Sweep::Kept;
    struct stat opened
    {
    };
    if (::fstat(fd, &opened) == 0 && fileClaimSameFile(opened, named) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        // Removed under the lock, and only when the name still leads to the
        // file locked (not to one a write made since).
        struct stat again
        {
        };
        if (::lstat(path.c_str(), &again) == 0 && fileClaimSameFile(again, opened))
            result = ::unlink(path.c_str()) == 0 ? Sweep::Removed : Sweep::Failed;
    }
    fileClaimClose(fd);
    return result;
}
} // namespace ZOR
