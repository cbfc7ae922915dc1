#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The scene configurations known to the game, keyed by StringID, read from
// scene-configuration container files: "sgscontainer" at start-up, then the
// container of each downloaded episode, merged in. Created and deleted by
// the engine's registry; it is its TemplateSingleton instance while it
// exists.
//
// Container file (big-endian u32 words): a leading word (written 0, not
// looked at), the data version (1), the entry count, then per entry in
// ascending key order: the configuration's class id (0xFFFFFFFF for none),
// the key, and the configuration's content (its game mode parameter count,
// then each parameter's class id and fields).
//
// Files may come from downloads: a file whose counts the bytes left cannot
// hold, that ends early, or that names a configuration class that
// "sceneConfigs" does not hold is refused whole, with a log line, and the
// map keeps what it held.

namespace ZOR
{
class ArchiveMemory;
class CSerializerObject;
class Path;
class SceneConfig;

class SceneConfigManager : public TemplateSingleton<SceneConfigManager>
{
public:
    // The configuration map; owns its configurations (a key may map to
    // null: an entry stored as absent).
    class SgsKey
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(SgsKey)

    public:
        using ConfigMap = map<StringID, SceneConfig*>;

        SgsKey() = default;
        // Deletes every configuration.
        ~SgsKey();
        SgsKey(const SgsKey&) = delete;
        SgsKey& operator=(const SgsKey&) = delete;

        // Deletes every configuration and empties the map.
        void clear();
        // Moves every entry of other into this map (other ends empty). A key
        // present in both takes other's configuration; the one it held is
        // deleted.
        void takeEntriesOf(SgsKey& other);

        ConfigMap& getMap() { return m_map; }
        const ConfigMap& getMap() const { return m_map; }
        // The configuration stored under the key (null when absent or stored
        // as absent).
        SceneConfig* find(StringID key) const;

    private:
        ConfigMap m_map;
    };

    SceneConfigManager();
    virtual ~SceneConfigManager();

    SceneConfigManager(const SceneConfigManager&) = delete;
    SceneConfigManager& operator=(const SceneConfigManager&) = delete;

    // Start-up: enables loading unless the file manager serves remote files,
    // then loads "sgscontainer" in place of the map's content.
    void loadDefault();

    // Reads one container file; merge false replaces the map's content,
    // true adds to it (a key already present takes the file's
    // configuration). False, with the map unchanged, while loading is
    // disabled, for a missing file, and for a refused file (logged).
    [[nodiscard]] bool load(const Path& path, bool merge);

    // Reads (archive reading) or writes one container in the archive. A
    // refused read is logged, answers false and leaves key empty.
    [[nodiscard]] static bool serialize(ArchiveMemory& archive, SgsKey& key);

    const SgsKey& getConfigs() const { return m_configs; }
    u32 getConfigCount() const { return m_configs.getMap().size(); }
    bool isLoadingEnabled() const { return m_loadingEnabled; }

    static constexpr const char* DefaultContainerPath = "sgscontainer";

private:
    SgsKey m_configs;
    bool m_loadingEnabled = false;
};
} // namespace ZOR
