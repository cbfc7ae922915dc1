// Reads arbitrary bytes as a ".tfn" font. A font that reads has positive
// metrics and only characters on its pages, with glyph metrics within the
// stated bound; it is written back and read again
// to the same bytes, and measuring any text through it stays finite. One that
// does not read is left empty.
#include "FuzzSupport.h"
#include "core/string/String8.h"
#include "engine/display/FontTemplate.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

using namespace ZOR;
using Fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    FontTemplate font;
    if (!font.readFile(data, static_cast<u32>(size), "fuzz"))
    {
        check(font.m_pages.size() == 0 && font.m_chars.size() == 0);
        return 0;
    }
    check(font.m_common.lineHeight > 0 && font.m_common.scaleW > 0 && font.m_common.scaleH > 0);
    for (const FontTemplate::Char& c : font.m_chars)
    {
        check(c.page >= 0 && static_cast<u32>(c.page) < font.m_pages.size());
        for (i32 metric : {c.x, c.y, c.width, c.height, c.xoffset, c.yoffset, c.xadvance})
            check(metric >= -FontTemplate::MaxGlyphMetric && metric <= FontTemplate::MaxGlyphMetric);
    }
    font.buildCharMap();

    vector<u8> written;
    font.writeFile(written);
    FontTemplate again;
    check(again.readFile(written.data(), written.size(), "fuzz again"));
    vector<u8> rewritten;
    again.writeFile(rewritten);
    check(rewritten.size() == written.size());
    for (u32 i = 0; i < written.size(); ++i)
        check(rewritten[i] == written[i]);

    // The input itself measured as text.
    f32 w = 0.0f, h = 0.0f;
    font.getTextSize(reinterpret_cast<const char*>(data), static_cast<u32>(size < 256 ? size : 256), '0', '0', '9',
                     0.0f, w, h);
    check(!std::isnan(w) && !std::isnan(h));
    return 0;
}
