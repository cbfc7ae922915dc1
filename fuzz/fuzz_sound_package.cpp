// Reads arbitrary bytes as the header block of a sound file package. Setup
// either refuses the block or leaves tables that every lookup reads inside
// the block; language selection and lookups by id never read past it.
#include "FuzzSupport.h"
#include "adapters/Adapter_WWISE/LowLevelIO/AkFilePackageLUT.h"
#include "platform/soundengine/SoundEngine.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past it is caught.
    std::vector<u8> block(data, data + size);
    CAkFilePackageLUT lut;
    if (lut.Setup(block.data(), block.size()) != SoundEngine::Result_Success)
        return 0;
    check(28 + u64(lut.getLanguageCount()) * 8 + u64(lut.getBankCount()) * 20 + u64(lut.getStreamCount()) * 20 +
              u64(lut.getExternalCount()) * 24 <=
          size);
    for (const char* language : {"english(us)", "French(France)", "", "zzzz"})
    {
        const i32 result = lut.SetCurLanguage(language);
        check(result == SoundEngine::Result_Success || result == SoundEngine::Result_InvalidLanguage);
        CAkFilePackageLUT::FileEntry entry;
        for (const u32 codec : {0u, 2u})
        {
            for (const bool specific : {false, true})
            {
                const SoundEngine::StreamMgr::FileSystemFlags flags{0, codec, specific};
                for (const u32 id : {0u, 77u, 1234u, 0xFFFFFFFFu})
                    lut.LookupFile(id, &flags, entry);
                const SoundEngine::StreamMgr::FileSystemFlags external{1, codec, specific};
                for (const u64 id : {0ull, 0x4FCB18E96BA72D52ull, ~0ull})
                    lut.LookupFile(id, &external, entry);
            }
        }
    }
    return 0;
}
