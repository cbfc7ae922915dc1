// Reads arbitrary bytes as the header of a cooked texture file. Whatever is
// accepted is written back to the same bytes and handed to a texture, whose
// ratios must stay within 0..1.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/display/Texture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    TextureCookedHeader header;
    const u32 length = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(size);
    if (!TextureCookedHeader::read(data, length, header))
        return 0;
    u8 written[TextureCookedHeader::CookedSize];
    header.write(written);
    check(std::memcmp(written, data, sizeof(written)) == 0);
    static Texture s_texture(Path("fuzz.tga"));
    s_texture.setGenericParams(header);
    check(s_texture.getOpaqueRatio() >= 0.0f && s_texture.getOpaqueRatio() <= 1.0f);
    check(s_texture.getSecondRatio() >= 0.0f && s_texture.getSecondRatio() <= 1.0f);
    return 0;
}
