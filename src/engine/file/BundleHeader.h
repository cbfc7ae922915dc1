#pragma once

#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The in-memory forms of a bundle's boot header and file table (".ipk" files),
// and the shared runtime table that every open handle on one bundle uses.
//
// Bundle layout: a 56-byte boot header of 14 big-endian u32 words, then the
// file table (u32 count, then per file a record and its path), then from
// baseOffset on the data area holding every file's stored bytes.

namespace ZOR
{
class ArchiveMemory;

struct BundleBootHeader
{
    static constexpr u32 Magic = 0x50EC12BAu;
    static constexpr u32 Size = 56;

    u32 magic = Magic;
    u32 headerWord1 = 0;
    u32 headerWord2 = 0;
    u32 baseOffset = Size; // start of the data area; also boot header plus file table
    u32 headerWord4 = 0;
    bool headerFlag1 = false;
    bool headerFlag2 = false;
    bool headerFlag3 = false;
    bool headerFlag4 = false;
    u32 dataBuildNumber = 0;
    u32 engineSignature = 0;
    u32 headerWord11 = 0;
    u32 headerWord12 = 0;
    u32 headerWord13 = 0;

    // Reads or writes the 56 bytes; false when the archive ran short.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);
};

// One file of a bundle.
struct FileHeaderRuntime
{
    // Bytes of one record before its offsets: three u32 and the u64 time.
    static constexpr u32 FixedSize = 20;

    u32 offsetCount = 0;                       // offsets stored (at least 1 in a valid table)
    u32 size = 0;                              // content size (after inflation)
    u32 compressedSize = 0;                    // 0: stored raw; else the stored zlib stream's size
    vector<u64, MemoryId::mId_Vector> offsets; // relative to baseOffset; the first one is read
    u64 lastWriteTime = 0;

    // Size of the stored bytes.
    u32 getStoredSize() const { return compressedSize != 0 ? compressedSize : size; }
    u64 getFirstOffset() const { return offsets.size() != 0 ? offsets[0] : 0; }

    // Writing stores offsetCount = offsets.size(). Reading checks the count
    // against what the archive holds; false on a short or invalid record.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);
};

// The file table as stored, keyed by path.
class FilePackMaster
{
public:
    using FileMap = map<Path, FileHeaderRuntime>;

    // Reading fills the table (a path listed again overwrites its record);
    // writing emits the count and every entry in map order. False when the
    // table is truncated or a count or record is invalid.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

    FileMap& getFiles() { return m_files; }
    const FileMap& getFiles() const { return m_files; }

private:
    FileMap m_files;
};

// A file table keyed by path id.
class FileHeaderMap
{
public:
    using FileMap = map<StringID, FileHeaderRuntime>;

    // The record under the path's id, inserted empty when absent.
    FileHeaderRuntime& operator[](const Path& path) { return m_map[path.getStringID()]; }

    const FileMap& getMap() const { return m_map; }
    u32 getFileCount() const { return m_map.size(); }

protected:
    FileMap m_map;
};

// One bundle's file table as shared by all its handles.
class SharableBundleHeader : public FileHeaderMap
{
public:
    // Copies every record of the table under its path's id (a later path with
    // the same id overwrites an earlier one).
    void build(const FilePackMaster& table);
    // Clears ids and appends every path id in map order.
    void getFiles(vector<StringID, MemoryId::mId_Vector>& ids) const;

    const FileHeaderRuntime* getHeaderRuntime(const Path& path) const;
    bool fileExists(const Path& path) const { return getHeaderRuntime(path) != nullptr; }
    // First offset, relative to baseOffset; 0xFFFFFFFF when absent.
    u64 fileGetPosition(const Path& path) const;
    // 0xFFFFFFFF when absent.
    u32 fileGetCompressedSize(const Path& path) const;
    // 0 when absent.
    u32 fileGetSize(const Path& path) const;
    // 0 when absent.
    u64 fileGetLastTimeWriteAccess(const Path& path) const;

    u8 inMemory = 0; // opened whole into memory: never freed by release or cleaning
    u8 toClean = 0;  // its bundle was unregistered while handles were open
    u32 refCount = 0;
    u32 priority = 0;
    u32 baseOffset = 0;
    u32 dataBuildNumber = 0;
    u32 engineSignature = 0;
};
} // namespace ZOR
