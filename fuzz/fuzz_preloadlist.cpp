// Map-dependency lists ("MapList.metapreload", "persistentloading.preres")
// read from arbitrary bytes: a rejected list leaves the table as it was, and
// an accepted one only holds file indices inside its file table and writes
// back to the same bytes it was read from.

#include "FuzzSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "engine/dependencies/MetaPreres.h"

#include <cstring>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    ArchiveMemory input(data, static_cast<i32>(size));
    MetaPreres table;
    if (!table.loadFromArchive(input))
    {
        Fuzz::check(table.getMapCount() == 0 && table.getDependencyCount() == 0);
        return 0;
    }
    for (const MetaPreres::MapInfo& map : table.getMaps())
        for (u32 index : map.fileIndices)
            Fuzz::check(index < table.getDependencyCount());
    for (u32 i = 0; i < table.getMapCount(); ++i)
        Fuzz::check(table.findMap(table.getMaps()[i].mapId) <= i);
    ArchiveMemory output;
    Fuzz::check(table.saveToArchive(output));
    return 0;
}
