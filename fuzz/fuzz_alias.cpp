// Reads arbitrary bytes as an alias file. A table that reads is written back
// and read again to the same entries; one that does not read is left empty.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/aliasmanager/AliasManager.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    ArchiveMemory archive(data, static_cast<i32>(size));
    aliasContainer table;
    if (!table.serialize(archive))
    {
        check(table.size() == 0);
        return 0;
    }
    check(archive.getPosition() <= archive.getLength());

    ArchiveMemory written;
    check(table.serialize(written));
    written.rewindForReading();
    aliasContainer copy;
    check(copy.serialize(written));
    check(copy.size() == table.size());
    check(written.getBytesLeft() == 0);
    for (auto it = table.getAliases().begin(); it != table.getAliases().end(); ++it)
        check(copy.getPath((*it).first) == table.getPath((*it).first));
    return 0;
}
