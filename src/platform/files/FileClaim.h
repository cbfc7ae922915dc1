#pragma once

#include <string>

// A claim on a file being written, seen by every process: the writer holds an
// exclusive advisory lock (flock) on the file from its creation until it is
// renamed into place or removed. A sweep of the files that stopped writers
// left removes a file only when it can take that lock itself, so the files of
// a write under way (in this process or in another one started on the same
// folder) stay, and those of a writer that was killed (whose lock went with
// it) go.

namespace ZOR
{
class FileClaim
{
public:
    enum class Mode
    {
        // An existing file of the name that no one claims is taken over and
        // emptied.
        TakeOver,
        // The name must be new: an existing file fails the claim (EEXIST).
        New,
    };

    FileClaim() = default;
    ~FileClaim() { release(); }
    FileClaim(const FileClaim&) = delete;
    FileClaim& operator=(const FileClaim&) = delete;

    // Creates the file (0644, never through a link) and claims it; false
    // (errno set: EWOULDBLOCK when another write holds it) when it cannot be.
    // A claim already held is released first.
    [[nodiscard]] bool create(const std::string& path, Mode mode);
    // The claimed file, open for reading and writing (-1 when none).
    int descriptor() const { return m_descriptor; }
    bool held() const { return m_descriptor >= 0; }
    // Gives the claim up; the file stays as it is.
    void release();

    enum class Sweep
    {
        Removed,
        Kept,   // absent, not a regular file, or claimed by a write
        Failed, // it could not be removed (errno set)
    };
    // Removes the regular file at the path unless a write claims it; links
    // and folders of that name are left alone.
    static Sweep removeUnclaimed(const std::string& path);

private:
    int m_descriptor = -1;
};
} // namespace ZOR
