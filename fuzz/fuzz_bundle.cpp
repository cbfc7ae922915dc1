// Opens arbitrary bytes as a bundle and reads every file it lists: a bad
// bundle must fail to open, never read outside its bytes.
#include "FuzzSupport.h"

#include "core/file/FileMemoryShared.h"
#include "core/memory/Memory.h"
#include "engine/file/BundleFile.h"
#include "engine/file/BundleHeader.h"

#include <cstdint>
#include <cstring>

using namespace ZOR;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    u8* copy = static_cast<u8*>(Memory::malloc(size ? size : 1));
    if (size)
        std::memcpy(copy, data, size);
    FileMemoryShared* file = new FileMemoryShared(copy, size, true);
    SharableBundleHeader header;
    BundleFile bundle;
    u32 build = 0;
    if (bundle.openBundle(Path("fuzz_ios.ipk"), 0, &header, true, build, file))
    {
        const SharableBundleHeader::FileMap& files = header.getMap();
        for (SharableBundleHeader::FileMap::const_iterator it = files.begin(); it != files.end(); ++it)
        {
            const FileHeaderRuntime& record = it->second;
            Fuzz::check(bundle.getBaseOffset() + record.getFirstOffset() + record.getStoredSize() <= size);
            // Records are keyed by id: open through a file whose id is the key.
            Filepack pack(&bundle, bundle.getBaseOffset() + record.getFirstOffset(), record.size, record.compressedSize,
                          Path::EmptyPath);
            if (record.compressedSize != 0)
            {
                // The fuzzer only looks for crashes and leaks.
                static_cast<void>(pack.readFileToBuffer(FilepackMode_Content));
            }
            else
            {
                u8 chunk[512];
                u32 got = 0;
                while (pack.read(chunk, sizeof(chunk), &got) && got != 0)
                {
                }
            }
        }
    }
    return 0;
}
