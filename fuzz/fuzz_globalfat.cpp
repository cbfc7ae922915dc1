// Reads arbitrary bytes as a global file table, then looks names up in it.
#include "FuzzSupport.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "engine/file/GlobalFat.h"

#include <cstdint>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > 0x7FFFFFFF)
        return 0;
    GlobalFat fat;
    ArchiveMemory archive(data, static_cast<i32>(size));
    if (fat.serialize(archive))
    {
        const GlobalFat::FileBundles& files = fat.getFileBundles();
        for (GlobalFat::FileBundles::const_iterator it = files.begin(); it != files.end(); ++it)
            (void)it->second.size();
        fat.getUnusedBundleId();
        fat.registerBundle(Path("bundle"));
        fat.findBundleContaining(Path("cache/zor_cooked/ios/a.txt.ckd"));
    }
    return 0;
}
