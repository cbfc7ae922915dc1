// Reads arbitrary bytes as a cooked texture file. Whatever is accepted must
// place its platform data inside the file, write back to the same header
// bytes, and give a texture finite, non-negative ratios.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/display/Texture.h"

#include <cmath>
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
    check(header.m_dataOffset >= TextureCookedHeader::SIZE && header.m_dataOffset <= length);
    u8 written[TextureCookedHeader::SIZE];
    header.write(written);
    check(std::memcmp(written, data, sizeof(written)) == 0);
    static Texture s_texture(Path("fuzz.tga"));
    s_texture.setGenericParams(header);
    check(std::isfinite(s_texture.getOpaqueRatio()) && s_texture.getOpaqueRatio() >= 0.0f);
    check(std::isfinite(s_texture.getSecondRatio()) && s_texture.getSecondRatio() >= 0.0f);
    return 0;
}
