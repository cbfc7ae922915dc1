#pragma once

#include "core/file/Path.h"
#include "core/types.h"
#include "engine/file/BundleHeader.h"

#include <string>
#include <unordered_map>
#include <vector>

// Writers of the cooked containers the runtime reads: bundles (".ipk") and
// the global file table ("secure_fat.gf").

namespace ZOR
{
class ArchiveMemory;

namespace Cook
{
// Builds one bundle: boot header, file table, then every file's bytes in
// table order, each stored zlib-compressed when that is smaller (and
// compression is on), raw otherwise. The table lists the files in the
// byte order of their paths' texts, whatever the order they were added in,
// so one set of files always gives the same bytes.
class BundleWriter
{
public:
    // Adds a file under its path (a path added again replaces the earlier
    // content). The runtime finds files by their path's id: a second path
    // with the id of another makes write fail (the runtime would serve one
    // for the other).
    void addFile(const Path& path, const u8* data, u32 size, u64 lastWriteTime = 0);
    void setCompression(bool compress) { m_compress = compress; }
    // Boot header fields to write (magic and baseOffset are set by write).
    BundleBootHeader& getBootHeader() { return m_boot; }

    // The whole bundle into the archive (cleared first); false when the
    // bundle would not fit in 32-bit offsets, compression fails or two paths
    // share an id.
    [[nodiscard]] bool write(ArchiveMemory& out);
    [[nodiscard]] bool write(std::vector<u8>& out);
    [[nodiscard]] bool writeToFile(const std::string& fileName);

    u32 getFileCount() const { return static_cast<u32>(m_files.size()); }
    const std::vector<Path>& getPaths() const { return m_paths; }
    // Whether two different paths added share an id.
    bool hasIdCollision() const { return m_idCollision; }

private:
    struct Entry
    {
        std::vector<u8> content;
        u64 lastWriteTime = 0;
    };
    std::vector<Path> m_paths;
    std::vector<Entry> m_files;
    std::unordered_map<u32, size_t> m_indexById; // path id -> index in m_paths
    BundleBootHeader m_boot;
    bool m_compress = true;
    bool m_idCollision = false;
};

// Builds the global file table: bundle names by id, and per file the ids of
// the bundles holding it, first preferred.
class GlobalFatWriter
{
public:
    // Id of the name, added when new (ids in order of addition); 255 when full.
    u8 addBundle(const std::string& name);
    // Appends the bundle to the file's list (once).
    void addFile(const Path& path, u8 bundleId);
    void addFile(u32 pathId, u8 bundleId);

    void write(std::vector<u8>& out) const;
    [[nodiscard]] bool writeToFile(const std::string& fileName) const;

private:
    std::vector<std::string> m_names;
    std::vector<std::pair<u32, std::vector<u8>>> m_files;
};

// The files one run writes, each first under a temporary name beside its
// final one (".<name>.part"); commit renames them all into place. Files not
// committed are removed when the set ends, with the folders makeFolder made,
// so a run that fails leaves its output folders as they were.
class OutputFiles
{
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles() { discard(); }

    // Makes the folder and its missing parents; false with error naming the
    // folder when it cannot be made or is not a folder.
    bool makeFolder(const std::string& folder, std::string& error);
    // Writes the bytes to the temporary name of fileName (its folder must
    // exist); a file written again replaces its earlier bytes.
    [[nodiscard]] bool write(const std::string& fileName, const std::vector<u8>& bytes, std::string& error);
    // Where fileName's bytes are now: its temporary name when written here
    // and not committed, fileName otherwise.
    std::string current(const std::string& fileName) const;
    // Renames every written file to its final name, all or none: when one
    // cannot be put in place (a folder there, say), the files moved before
    // it are put back and false comes with error naming it.
    [[nodiscard]] bool commit(std::string& error);
    // Removes the temporary files and the folders makeFolder made (when empty).
    void discard();

    size_t fileCount() const { return m_files.size(); }
    u64 byteCount() const;

private:
    struct Staged
    {
        std::string target;
        std::string temporary;
        u64 size = 0;
    };
    std::vector<Staged> m_files;
    std::vector<std::string> m_madeFolders; // deepest last
    bool m_committed = false;
};

// zlib stream of the data (best compression); false on a zlib error.
bool deflateBytes(const u8* data, u32 size, std::vector<u8>& out);
[[nodiscard]] bool writeBytes(const std::string& fileName, const std::vector<u8>& bytes);
// The whole file; false, with errno saying why, when it cannot be opened or
// read.
[[nodiscard]] bool readBytes(const std::string& fileName, std::vector<u8>& bytes);
} // namespace Cook
} // namespace ZOR
