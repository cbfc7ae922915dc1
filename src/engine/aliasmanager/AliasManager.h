#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/types.h"

// The alias table: short names ("gameconfig", "rewardlist", ...) that stand
// for template paths, loaded once at start-up from "enginedata/common.alias8".
// AliasManager is the registry's holder of the table. Lookups work on the
// table it holds; reading the alias file comes with the alias table format,
// so the table loaded at start-up is empty and every lookup yields the empty
// path.

namespace ZOR
{
class aliasSlot
{
public:
    String8 m_text;
    Path m_path;
    u32 m_number = 0xFFFFFFFFu;
};

class aliasContainer
{
public:
    // Empties the table and reads the file.
    void load(const Path& path);
    // The path of the alias (looked up in lower case), or the empty path.
    const Path& getPath(const String8& alias) const;
    // Adds or replaces an entry (its name as given).
    // Stored under the lower-case alias, as looked up.
    void setSlot(const String8& alias, const aliasSlot& slot)
    {
        String8 key(alias);
        key.toLower();
        m_aliases[key] = slot;
    }
    void clear() { m_aliases.clear(); }
    u32 size() const { return m_aliases.size(); }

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
