// Reads arbitrary bytes as a UV atlas container and, from the same bytes, as
// a single atlas record. Whatever is accepted is asked for its corners,
// written back and read again to the same entries.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/display/UVAtlas.h"
#include "engine/display/UVAtlasManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
void exercise(const UVAtlas& atlas)
{
    check(atlas.getEntryCount() != 0);
    for (auto it = atlas.m_uvData.begin(); it != atlas.m_uvData.end(); ++it)
    {
        const u32 points = it->second.m_uvs.size();
        check(points >= 2);
        Vec2d uv[4];
        atlas.get4UVAt(it->first, uv);
        if (const UVparameters* shape = atlas.getUvParameterByIndex(it->first))
        {
            for (u32 t = 0; t < shape->m_triangles.size(); ++t)
                for (u32 corner : shape->m_triangles[t].index)
                    check(corner < points);
            (void)shape->getParametersFor(points);
        }
    }
    Vec2d uv[4];
    atlas.get4UVAt(-12345, uv); // absent: answered by the lowest entry
}

void roundTrip(UVAtlas& atlas)
{
    ArchiveMemory written;
    check(atlas.serialize(written));
    written.rewindForReading();
    UVAtlas copy;
    check(copy.serialize(written));
    check(written.getBytesLeft() == 0);
    check(copy.getEntryCount() == atlas.getEntryCount());
    check(copy.m_uvParams.size() == atlas.m_uvParams.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    {
        ArchiveMemory archive(data, static_cast<i32>(size));
        UVAtlasManager::AtlasMap atlases;
        if (UVAtlasManager::serialize(archive, atlases))
        {
            check(archive.getPosition() <= archive.getLength());
            for (auto it = atlases.begin(); it != atlases.end(); ++it)
            {
                exercise(it->second);
                roundTrip(it->second);
            }
        }
        else
        {
            check(atlases.size() == 0);
        }
    }
    {
        ArchiveMemory archive(data, static_cast<i32>(size));
        UVAtlas atlas;
        if (atlas.serialize(archive))
        {
            exercise(atlas);
            roundTrip(atlas);
        }
        else
        {
            check(atlas.getEntryCount() == 0 && atlas.m_uvParams.size() == 0);
        }
    }
    return 0;
}
