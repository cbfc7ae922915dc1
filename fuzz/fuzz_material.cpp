// Reads arbitrary bytes as a cooked material. Whatever is read completely is
// written back and read again to the same fields.
#include "FuzzCooked.h"
#include "FuzzSupport.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/display/material/GFXMaterialSerializable.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    static const bool threads = (String8::createThreadsData(), true);
    (void)threads;
    if (size > 1 << 16)
        return 0;
    GFXMaterialSerializable material;
    if (!Fuzz::readCooked(data, size, material))
        return 0;
    GFXMaterialSerializable again;
    Fuzz::rereadCooked(material, again);
    for (u32 i = 0; i < GFXMaterialTexturePathSet::PathCount; ++i)
        check(again.getTexturePathSet().m_paths[i] == material.getTexturePathSet().m_paths[i]);
    check(again.getShaderPath() == material.getShaderPath());
    check(again.getAlphaTestOverride() == material.getAlphaTestOverride());
    check(again.getAlphaRefOverride() == material.getAlphaRefOverride());
    check(again.getTwoSided() == material.getTwoSided());
    return 0;
}
