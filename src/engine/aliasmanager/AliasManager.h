#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/types.h"

// The alias table: short names ("gameconfig", "rewardlist", ...) that stand
// for template paths, loaded once at start-up from "enginedata/common.alias8".
// AliasManager is the registry's holder of the table.
//
// Alias file (big-endian): u32 version, u32 entry count, then per entry the
// alias name (u32 length + bytes), the slot's text (same form), the slot's
// path (its archive form) and, when the version is not 0, the slot's number.
// Names are stored as the file gives them; lookups lower-case the name asked
// for, so names in the file are expected in lower case.

namespace ZOR
{
class ArchiveMemory;

class aliasSlot
{
public:
    // One slot in the archive form; the number only under a file version
    // other than 0. Reading returns false on damaged data.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);

    String8 m_text;
    Path m_path;
    u32 m_number = 0xFFFFFFFFu;
};

class aliasContainer
{
public:
    // Version written by serialize.
    static constexpr u32 FileVersion = 1;
    // Least bytes of one entry: name and text lengths, the path's two
    // lengths, id and flags.
    static constexpr u32 MinEntryBytes = 24;

    // Empties the table and reads the file under its own path. A file that
    // does not open leaves the table empty; damaged data empties it too,
    // with a log line. True when the file was read whole.
    [[nodiscard]] bool load(const Path& path);
    // Reads or writes the whole table, according to the archive's direction.
    // A count or a length that the data cannot hold fails the read: the
    // table is then empty and false is returned.
    [[nodiscard]] bool serialize(ArchiveMemory& archive);
    // The path of the alias (looked up in lower case), or the empty path.
    const Path& getPath(const String8& alias) const;
    // Adds or replaces an entry under the name as given (as the file stores
    // it); lookups lower-case the name asked for.
    void setSlot(const String8& alias, const aliasSlot& slot) { m_aliases[alias] = slot; }
    void clear() { m_aliases.clear(); }
    u32 size() const { return m_aliases.size(); }
    const map<String8, aliasSlot>& getAliases() const { return m_aliases; }

    // The version of the last file read (1 before any), which decides
    // whether slots carry their number.
    static u32 getFileVersion();

private:
    map<String8, aliasSlot> m_aliases;
};

class AliasManager : public TemplateSingleton<AliasManager>
{
public:
    static constexpr const char* DefaultAliasFile = "enginedata/common.alias8";

    // Becomes the instance; the table and the file path are empty.
    AliasManager() { _instance = this; }
    ~AliasManager() = default;

    AliasManager(const AliasManager&) = delete;
    AliasManager& operator=(const AliasManager&) = delete;

    // Sets the alias file to "enginedata/common.alias8" and loads the table.
    void loadDefault();

    aliasContainer& getContainer() { return m_container; }
    const aliasContainer& getContainer() const { return m_container; }
    const Path& getAliasFile() const { return m_aliasFile; }

private:
    aliasContainer m_container;
    Path m_aliasFile;
};
} // namespace ZOR
