#pragma once

#include "core/container/vector.h"
#include "core/file/File.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/thread/Mutex.h"
#include "core/types.h"

// Open bundle handles, their forward read cache, and the files read out of a
// bundle (Filepack).
//
// A BundleFile is one thread's handle on one ".ipk" bundle: it owns the
// platform file and a 128 KiB read cache, and points at the bundle's shared
// file table. A Filepack reads its bytes through its bundle, or from a buffer
// of its own once a compressed file has been read (and inflated).

namespace ZOR
{
class ArchiveMemory;
class BundleManager;
class SharableBundleHeader;
class BundleFile;
class Filepack;

// Open modes of packed files: read the content (inflated at once), or keep a
// compressed file's stored bytes for a later inflation.
constexpr u32 FilepackMode_Content = 0;
constexpr u32 FilepackMode_Stored = 1;

// The unit of load ordering.
struct FilesPosition
{
    static constexpr u64 UnknownOffset = 0xFFFFFFFFu;

    BundleFile* bundle = nullptr;
    u64 globalPosition = 0;
    u64 offset = UnknownOffset;  // absolute position of the stored bytes in the bundle file
    const void* owner = nullptr; // what is being loaded
    Path cookedPath;             // the owner's cooked path, looked up in the bundles
    u64 size = 0;                // stored size
    bool compressed = false;
};

// Forward read cache over a file: the bytes from position to end sit in the
// buffer at (absolute position & (size - 1)); the file is positioned at end.
class BundleCache
{
public:
    static constexpr u32 CacheSize = 0x20000;
    static constexpr u32 ReadFailed = 0xFFFFFFFFu;

    explicit BundleCache(File* file);
    ~BundleCache();

    BundleCache(const BundleCache&) = delete;
    BundleCache& operator=(const BundleCache&) = delete;

    bool isValid() const { return m_buffer != nullptr; }
    // Copies length bytes from position on, refilling from the file as
    // needed. Answers the bytes copied (short at the end of the file), 0 for
    // a null destination or length 0, ReadFailed when the file read fails.
    u32 read(void* destination, u32 length);
    // Drops the held bytes: position = end = offset.
    void reset(u64 offset) { m_position = m_end = offset; }

    u64 getPosition() const { return m_position; }
    u64 getEnd() const { return m_end; }
    void setPosition(u64 position) { m_position = position; }

private:
    File* m_file;
    u32 m_size = CacheSize;
    u8* m_buffer = nullptr;
    u64 m_position = 0;
    u64 m_end = 0;
};

class BundleFile
{
public:
    BundleFile();
    virtual ~BundleFile();

    BundleFile(const BundleFile&) = delete;
    BundleFile& operator=(const BundleFile&) = delete;

    // Opens the bundle of that path with the type; reads the boot header and
    // file table into the header when readHeader is set (a new header), and
    // checks every record against the bundle's length. Uses the given open
    // file when there is one (taken over). False, with a log line, when the
    // file cannot be opened or read or its tables are invalid.
    [[nodiscard]] bool openBundle(const Path& path, u32 type, SharableBundleHeader* header, bool readHeader,
                                  u32& buildNumber, File* openedFile = nullptr);
    // After a failed openBundle: the part of the bundle at fault ("boot
    // header", "file table", "entry <name>"), or empty when the file could
    // not be opened or read at all.
    const String8& getProblemPart() const { return m_problemPart; }
    // The entry's stored bytes cannot be read or inflated: told to the
    // manager (see BundleManager::getOpenProblem).
    void noteDamagedEntry(const Path& entry);

    // A new packed file, or null when the path is not in this bundle (or its
    // stored bytes cannot be read).
    Filepack* fileOpen(const Path& path, u32 mode);
    // Reads length bytes at the absolute offset through the cache; count is
    // the bytes read. False when the underlying read fails.
    [[nodiscard]] bool fileRead(u64 offset, void* destination, u32 length, u32& count);

    bool fileExists(const Path& path) const;
    u32 fileGetSize(const Path& path) const;
    u32 fileGetCompressedSize(const Path& path) const;
    u64 fileGetLastTimeWriteAccess(const Path& path) const;
    // Global position, absolute offset and stored size of the file; false
    // when absent (offset unknown).
    bool fileGetPosition(const Path& path, FilesPosition* position) const;

    // Packed files are created and destroyed on different threads (a cached
    // file is destroyed by whichever thread takes it out of its cache), so the
    // set of open files and the to-delete decision are guarded by one lock,
    // and exactly one caller ever deletes the handle.
    void TrackReference(Filepack* file);
    // Removes the file; may delete this handle (checkNeedDeletion).
    void UntrackReference(Filepack* file);
    // When flagged to-delete with nothing open, asks the bundle manager to
    // delete this handle.
    void checkNeedDeletion();
    // Sets the to-delete flag and, in the same step, tells whether nothing is
    // open on the handle: true hands the deletion to the caller (no later
    // file release will delete it); false leaves it to the last open file.
    bool flagForDeletion();
    // Sets the to-delete flag and deletes the handle at once when nothing is
    // open on it.
    void requestDeletion();

    const Path& getPath() const { return m_path; }
    SharableBundleHeader* getHeader() const { return m_header; }
    void setHeader(SharableBundleHeader* header) { m_header = header; }
    u64 getBaseOffset() const { return m_baseOffset; }
    u64 getLength() const { return m_length; }
    u64 getGlobalPosition() const { return m_globalPosition; }
    u32 getEngineSignature() const { return m_engineSignature; }
    u32 getPriority() const { return m_priority; }
    void setPriority(u32 priority) { m_priority = priority; }
    u32 getType() const { return m_type; }
    void setType(u32 type) { m_type = type; }
    bool getToDelete() const { return m_toDelete; }
    void setToDelete(bool toDelete)
    {
        ScopeLock<Mutex> lock(m_trackLock);
        m_toDelete = toDelete;
    }
    u32 getOpenFileCount()
    {
        ScopeLock<Mutex> lock(m_trackLock);
        return m_openFiles.size();
    }
    File* getFile() const { return m_file; }
    // The manager that deletes this handle and gives its global position
    // (without one the handle deletes itself).
    void setManager(BundleManager* manager) { m_manager = manager; }

private:
    [[nodiscard]] bool readHeaderTables(SharableBundleHeader* header);
    void closeFile();
    // Under the tracking lock: whether the caller is the one to delete the
    // handle now (flagged, nothing open, not already being deleted).
    bool takeDeletion();
    void deleteSelf();

    File* m_file = nullptr;
    u64 m_baseOffset = 0;
    u64 m_filePosition = 0;
    bool m_toDelete = false;
    Path m_path;
    String8 m_problemPart;
    SharableBundleHeader* m_header = nullptr;
    u32 m_engineSignature = 0;
    u64 m_length = 0;
    BundleCache* m_cache = nullptr;
    u64 m_globalPosition = 0;
    u32 m_priority = 1;
    u32 m_type = 0;                                      // BundleType: 0 read from disk, 1 whole in memory
    vector<Filepack*, MemoryId::mId_Vector> m_openFiles; // the packed files open on this handle
    BundleManager* m_manager = nullptr;
    Mutex m_trackLock;       // guards m_openFiles, m_toDelete and m_deleting
    bool m_deleting = false; // one caller has taken the deletion
};

// A file read out of a bundle.
class Filepack : public File
{
public:
    // Registers itself on the bundle; position 0, no buffer.
    Filepack(BundleFile* bundle, u64 absoluteOffset, u32 size, u32 compressedSize, const Path& path);
    // Unregisters from the bundle (which may delete it) and frees the buffer.
    ~Filepack() override;

    using File::open;
    // Copies at most what is left of the content from the position on;
    // false (count 0 or the bytes read) when the bundle read fails.
    [[nodiscard]] bool read(void* destination, u32 length, u32* count) override;
    [[nodiscard]] bool read(void* destination, u32 length) override;
    // Reads the stored bytes into the buffer when not yet there; in mode 0
    // inflates a compressed file. False on a read or inflate failure.
    [[nodiscard]] bool readFileToBuffer(u32 mode);
    // Inflates the buffer; false (the file keeps its stored bytes) when the
    // stream does not inflate to exactly the content size.
    [[nodiscard]] bool uncompress();
    // The whole content in the archive, ready for reading (the buffer is
    // handed over when the content is held). False on a read failure.
    [[nodiscard]] bool fullReadInArchive(ArchiveMemory& archive);
    // Hands the caller the buffer when it holds the whole (inflated) content;
    // the file is then spent: reads of any byte, refills and archive reads
    // fail. The block comes from Memory::mallocCategory and is released with
    // Memory::free. Null, with the file unchanged, when the content is not
    // held.
    u8* takeContent(u32& size);
    // Origin 0 sets the position, 1 adds to it; others leave it.
    u64 seek(i64 offset, u16 origin) override;
    bool close() override { return true; }
    u64 getLength() override { return m_length; }

    bool isCached() const { return m_cached; }
    void setCached(bool cached) { m_cached = cached; }
    u32 getCompressedSize() const { return m_compressedSize; }
    // Holds stored (not yet inflated) compressed bytes.
    bool isCompressed() const { return m_compressedSize != 0; }
    u64 getPosition() const { return m_position; }
    u64 getAbsoluteOffset() const { return m_absoluteOffset; }
    const u8* getBuffer() const { return m_buffer; }
    BundleFile* getBundle() const { return m_bundle; }
    const Path& getPath() const { return m_path; }

private:
    bool m_cached = false;
    bool m_contentTaken = false;
    u32 m_compressedSize;
    u32 m_length;
    u64 m_position = 0;
    u64 m_absoluteOffset;
    u8* m_buffer = nullptr;
    u32 m_bufferSize = 0;
    BundleFile* m_bundle;
    Path m_path;
};
} // namespace ZOR
