#pragma once

#include "core/container/SafeArray.h"
#include "core/container/hashmap.h"
#include "core/string/String8.h"
#include "core/types.h"

// One compiled shader group (one effect file such as "renderPCT.fx"), loaded
// from its ".fxb" file: the vertex and pixel programs of every variant, keyed
// by 64 bits (entry id in the top 8 bits, define bits in the low 56), and the
// names that turn into those ids. A record either holds a device program
// (alias key all bits set) or stands for the record of its alias key.
//
// The ".fxb" file is outside data: every count, size and name length is
// checked against the bytes read, alias chains that loop are rejected, and a
// file that fails any check loads nothing (a log line says why).

namespace ZOR
{
class Path;

class ZOR_shader
{
public:
    static constexpr u64 NoAlias = ~0ull;
    static constexpr u8 InvalidEntry = 255;
    static constexpr u64 InvalidDefine = ~0ull;
    // Entry ids fill the top 8 bits of a key, so define bits stop below them:
    // a group file with more than 56 defines is refused, since its higher
    // define bits would read as entry ids and select other programs.
    static constexpr u32 EntryShift = 56;
    static constexpr u32 MaxDefines = EntryShift;
    static constexpr u32 MaxEntries = InvalidEntry;

    struct Record
    {
        u64 m_alias = NoAlias;
        void* m_handle = nullptr;
    };
    using Table = hashmap<u64, Record>;
    using NameList = SafeArray<String8*>;

    explicit ZOR_shader(const String8& name);
    ~ZOR_shader();

    ZOR_shader(const ZOR_shader&) = delete;
    ZOR_shader& operator=(const ZOR_shader&) = delete;

    // Loads the group file <compiled folder><name>.fxb. With a non-empty
    // source path the adapter may first recompile an out-of-date file. False
    // when the file did not load or a program of it did not compile
    // (getProblem says which).
    bool generateShaders(const Path& source);
    // 1: no group file, 2: the group file is older than the source, 0 else.
    u32 checkShaderDates(const Path& source) const;
    // Reads a whole group file through the file manager; false (with a log
    // line) when it is missing, empty, unreadable or malformed.
    [[nodiscard]] bool loadFxb(const Path& path);
    // Parses a group file held in memory; on any fault nothing stays loaded.
    // A program the adapter cannot make is left out (its key finds nothing)
    // and named by getProblem, without failing the load.
    [[nodiscard]] bool loadFxbFromMemory(const u8* data, u64 size);
    // Why the last load left programs out, naming the group, its file and
    // the entry at fault ("" when every program loaded).
    const String8& getProblem() const { return m_problem; }

    u8 getEntryID(const char* name, bool pixel) const;
    u64 getDefineID(const char* name) const;

    // Follows alias keys from 'key' to the record that holds a program; null
    // when a key on the way is absent. A chain never takes more hops than the
    // table has records.
    static void* getShaderBinaryNoCache(u64 key, const Table& table);
    // key = (defines AND allowed defines) OR (entry << 56), through a
    // one-entry cache per kind.
    void* getVertexShaderBinary(u8 entry, u64 defines);
    void* getPixelShaderBinary(u8 entry, u64 defines);
    u64 makeKey(u8 entry, u64 defines) const { return (defines & m_allowedDefines) | (u64(entry) << EntryShift); }

    // Narrowing: removes one define's id from the allowed set. A name the
    // group does not have has every bit set as its id, so the allowed set
    // becomes empty.
    void removeAllowedDefine(const char* name);
    u64 getAllowedDefines() const { return m_allowedDefines; }
    void setAllowedDefines(u64 mask) { m_allowedDefines = mask; }

    // Frees the names, lets the adapter delete the device programs, empties
    // both tables and the caches.
    void release();

    const String8& getName() const { return m_name; }
    const Table& getVertexTable() const { return m_vertexTable; }
    const Table& getPixelTable() const { return m_pixelTable; }
    const NameList& getVertexEntries() const { return m_vertexEntries; }
    const NameList& getPixelEntries() const { return m_pixelEntries; }
    const NameList& getDefines() const { return m_defines; }

private:
    void* lookup(u64 key, const Table& table, u64& lastKey, void*& lastHandle) const;
    void clearNames();

    Table m_vertexTable;
    Table m_pixelTable;
    u64 m_lastVertexKey = ~0ull;
    void* m_lastVertexHandle = nullptr;
    u64 m_lastPixelKey = ~0ull;
    void* m_lastPixelHandle = nullptr;
    String8 m_name;
    String8 m_file; // the group file last loaded, for messages
    String8 m_problem;
    NameList m_vertexEntries;
    NameList m_pixelEntries;
    NameList m_defines;
    u64 m_allowedDefines = ~0ull;
};
} // namespace ZOR
