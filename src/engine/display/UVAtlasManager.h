#pragma once

#include "core/TemplateSingleton.h"
#include "core/container/map.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/display/UVAtlas.h"

// The atlases of all textures (numbered sub-images by UV), keyed by the id
// of the texture's path. Read at start-up from the one container file,
// "atlascontainer", and extended by downloaded content, which merges its own
// container. With a remote file manager each texture's atlas is read from its
// own cooked ".atl" file when asked for.
//
// Container form (big-endian): u32 0; u32 atlas count; per atlas the u32 id
// of the texture path and the atlas record.

namespace ZOR
{
class ArchiveMemory;
class Path;
class String8;
class Platform;

class UVAtlasManager : public TemplateSingleton<UVAtlasManager>
{
public:
    using AtlasMap = map<StringID, UVAtlas>;

    // The data path of the container read at start-up.
    static constexpr const char* ContainerPath = "atlascontainer";

    // Becomes the singleton instance; the destructor forgets it.
    UVAtlasManager();
    ~UVAtlasManager();

    // Container mode when the file manager is not remote; then loads
    // "atlascontainer" without merging.
    void loadDefault();
    // Container mode only: reads the container at the path's cooked name.
    // Without merge it replaces the whole map; with merge its atlases replace
    // the ones under the same keys, others staying. A file that cannot be
    // opened or is refused leaves the map as it was.
    void load(const Path& path, bool merge);
    // The atlas of the texture path, or null (see the remote mode above).
    const UVAtlas* getAtlas(const Path& texturePath);
    // The atlas source path (base name + ".atl" beside the texture) and its
    // cooked name for the platform.
    static void getCookedNamePlatform(const Path& texturePath, const Platform& platform, Path& atlasPath,
                                      Path& cookedPath);
    // Reads or writes the container form. Reading fills atlases (emptied
    // first) and fails on a truncated file or a count that cannot fit; an
    // atlas record that is refused is left out, the others are kept.
    [[nodiscard]] static bool serialize(ArchiveMemory& archive, AtlasMap& atlases);

    bool isContainerMode() const { return m_containerMode; }
    void setContainerMode(bool containerMode) { m_containerMode = containerMode; }
    u32 getAtlasCount() const { return m_atlases.size(); }
    const AtlasMap& getAtlases() const { return m_atlases; }

private:
    AtlasMap m_atlases;
    bool m_containerMode = false;
};
} // namespace ZOR
