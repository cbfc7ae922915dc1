#include "engine/display/FontTemplate.h"

#include "core/archive/ArchiveMemory.h"
#include "core/archive/ByteOrder.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/UTF8.h"

#include <algorithm>
#include <cstring>

namespace ZOR
{
namespace
{
// Bounded reads over a ".tfn" image; the first failure is kept and every
// later read yields zeros.
class FontReader
{
public:
    FontReader(const u8* bytes, u32 size) : m_bytes(bytes), m_size(size) {}

    bool failed() const { return m_failed; }
    const char* reason() const { return m_reason; }
    u32 left() const { return m_size - m_pos; }

    void fail(const char* reason)
    {
        if (!m_failed)
            m_reason = reason;
        m_failed = true;
    }

    u32 u32be(const char* what)
    {
        if (m_failed || left() < 4)
        {
            fail(what);
            return 0;
        }
        const u32 value = ByteOrder::loadBE<u32>(m_bytes + m_pos);
        m_pos += 4;
        return value;
    }
    i32 i32be(const char* what) { return static_cast<i32>(u32be(what)); }
    bool boolean(const char* what) { return u32be(what) != 0; }

    // A u32 length and that many bytes, at most max of them.
    bool text(const char* what, u32 max, char* out, u32& length)
    {
        length = u32be(what);
        if (m_failed || length > max || length > left())
        {
            fail(what);
            length = 0;
            return false;
        }
        std::memcpy(out, m_bytes + m_pos, length);
        out[length] = 0;
        m_pos += length;
        return true;
    }

    String8 string(const char* what)
    {
        u32 length = u32be(what);
        if (m_failed || length > left())
        {
            fail(what);
            return String8();
        }
        String8 value(reinterpret_cast<const char*>(m_bytes + m_pos), length);
        m_pos += length;
        return value;
    }

    // Directory text, name, id (not trusted), flags.
    Path path(const char* what)
    {
        char full[Path::MaxTextLength + Path::MaxBasenameLength + 2];
        u32 directoryLength = 0;
        u32 nameLength = 0;
        if (!text(what, Path::MaxTextLength, full, directoryLength))
            return Path();
        if (!text(what, Path::MaxBasenameLength, full + directoryLength, nameLength))
            return Path();
        u32be(what);
        const u32 flags = u32be(what);
        if (m_failed)
            return Path();
        return Path(String8(full, directoryLength + nameLength), flags);
    }

private:
    const u8* m_bytes;
    u32 m_size;
    u32 m_pos = 0;
    bool m_failed = false;
    const char* m_reason = "";
};

void putU32(vector<u8>& out, u32 value)
{
    u8 raw[4];
    ByteOrder::storeBE<u32>(raw, value);
    for (u8 b : raw)
        out.push_back(b);
}

void putBytes(vector<u8>& out, const char* bytes, u32 length)
{
    putU32(out, length);
    for (u32 i = 0; i < length; ++i)
        out.push_back(static_cast<u8>(bytes[i]));
}

void putPath(vector<u8>& out, const Path& path)
{
    putBytes(out, path.getDirectoryText(), path.getDirectoryLength());
    putBytes(out, path.getBasename(), static_cast<u32>(std::strlen(path.getBasename())));
    putU32(out, path.isEmpty() ? StringID::InvalidId : path.getStringID().getId());
    putU32(out, path.getFlags());
}
} // namespace

bool FontTemplate::readFile(const u8* bytes, u32 size, const char* where)
{
    return readImage(bytes, size, where, true);
}

bool FontTemplate::readImage(const u8* bytes, u32 size, const char* where, bool withClassId)
{
    m_info = Info();
    m_common = Common();
    m_pages.clear();
    m_chars.clear();
    m_charMap.clear();
    if (bytes == nullptr)
        size = 0;
    FontReader in(bytes, size);

    if (withClassId)
        in.u32be("class id");
    Info info;
    info.face = in.string("face");
    info.size = in.i32be("size");
    info.bold = in.boolean("bold");
    info.italic = in.boolean("italic");
    info.charset = in.string("charset");
    info.unicode = in.boolean("unicode");
    info.stretchH = in.i32be("stretchH");
    info.smooth = in.boolean("smooth");
    info.aa = in.boolean("aa");
    for (u32& p : info.padding)
        p = in.u32be("padding");
    for (u32& s : info.spacing)
        s = in.u32be("spacing");
    info.outline = in.u32be("outline");

    Common common;
    common.lineHeight = in.i32be("common");
    common.base = in.i32be("common");
    common.scaleW = in.i32be("common");
    common.scaleH = in.i32be("common");
    common.pages = in.i32be("common");
    common.packed = in.boolean("common");
    common.alphaChnl = in.i32be("common");
    common.redChnl = in.i32be("common");
    common.greenChnl = in.i32be("common");
    common.blueChnl = in.i32be("common");

    // A page takes at least 20 bytes (id, two empty texts, id, flags).
    const u32 pageCount = in.u32be("page count");
    if (!in.failed() && pageCount > in.left() / 20)
        in.fail("page count past the end of the data");
    vector<Page> pages;
    for (u32 i = 0; i < pageCount && !in.failed(); ++i)
    {
        Page page;
        page.id = in.i32be("page");
        page.file = in.path("page file");
        pages.push_back(page);
    }

    const u32 charCount = in.u32be("character count");
    if (!in.failed() && charCount > in.left() / CharBytes)
        in.fail("character count past the end of the data");
    vector<Char> chars;
    u32 skipped = 0;
    for (u32 i = 0; i < charCount && !in.failed(); ++i)
    {
        Char c;
        i32* fields[] = {&c.id, &c.x, &c.y, &c.width, &c.height, &c.xoffset, &c.yoffset, &c.xadvance, &c.page, &c.chnl};
        for (i32* f : fields)
            *f = in.i32be("character");
        if (in.failed())
            break;
        bool hostile = false;
        for (i32 metric : {c.x, c.y, c.width, c.height, c.xoffset, c.yoffset, c.xadvance})
            hostile = hostile || metric < -MaxGlyphMetric || metric > MaxGlyphMetric;
        if (hostile)
        {
            ZOR_LOG_ERROR("FontTemplate: %s refused: character %d has a place, size, offset or advance beyond "
                          "+-%d (x %d, y %d, width %d, height %d, xoffset %d, yoffset %d, xadvance %d)",
                          where, c.id, MaxGlyphMetric, c.x, c.y, c.width, c.height, c.xoffset, c.yoffset, c.xadvance);
            return false;
        }
        // A glyph on a page the font does not have has nowhere to be drawn.
        if (c.page < 0 || static_cast<u32>(c.page) >= pageCount)
        {
            ++skipped;
            continue;
        }
        chars.push_back(c);
    }
    if (!in.failed() && in.left() != 0)
        in.fail("bytes left after the last character");

    if (in.failed())
    {
        ZOR_LOG_ERROR("FontTemplate: %s is damaged (%s)", where, in.reason());
        return false;
    }
    if (common.lineHeight <= 0 || common.scaleW <= 0 || common.scaleH <= 0)
    {
        ZOR_LOG_ERROR("FontTemplate: %s has unusable metrics (lineHeight %d, scaleW %d, scaleH %d)", where,
                      common.lineHeight, common.scaleW, common.scaleH);
        return false;
    }
    if (skipped != 0)
        ZOR_LOG_WARNING("FontTemplate: %s: %u characters on a page past the %u pages skipped", where, skipped,
                        pageCount);
    m_info = info;
    m_common = common;
    m_pages = pages;
    m_chars = chars;
    return true;
}

void FontTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    (void)flags;
    // The template database reads a ".tfn" file with the binary serializer,
    // past the class id: the rest of the archive is the font.
    CSerializerObjectBinary* binary = dynamic_cast<CSerializerObjectBinary*>(serializer);
    ArchiveMemory* archive = binary != nullptr ? binary->getArchive() : nullptr;
    if (archive == nullptr || serializer->hasFailed())
        return;
    if (serializer->isReading())
    {
        const i32 at = archive->getPosition();
        const u8* data = archive->getData() != nullptr ? archive->getData() + at : nullptr;
        if (!readImage(data, static_cast<u32>(archive->getBytesLeft()), "font data", false))
        {
            serializer->setFailed("font data");
            return;
        }
        archive->setPosition(archive->getLength());
        return;
    }
    vector<u8> image;
    writeFile(image);
    if (image.size() > 4)
        archive->serializeInternalWrite(image.data() + 4, static_cast<i32>(image.size() - 4));
}

void FontTemplate::writeFile(vector<u8>& out) const
{
    out.clear();
    putU32(out, GetClassCRCStatic());
    putBytes(out, m_info.face.cStr(), m_info.face.getLen());
    putU32(out, static_cast<u32>(m_info.size));
    putU32(out, m_info.bold ? 1u : 0u);
    putU32(out, m_info.italic ? 1u : 0u);
    putBytes(out, m_info.charset.cStr(), m_info.charset.getLen());
    putU32(out, m_info.unicode ? 1u : 0u);
    putU32(out, static_cast<u32>(m_info.stretchH));
    putU32(out, m_info.smooth ? 1u : 0u);
    putU32(out, m_info.aa ? 1u : 0u);
    for (u32 p : m_info.padding)
        putU32(out, p);
    for (u32 s : m_info.spacing)
        putU32(out, s);
    putU32(out, m_info.outline);
    const Common& c = m_common;
    for (i32 v : {c.lineHeight, c.base, c.scaleW, c.scaleH, c.pages})
        putU32(out, static_cast<u32>(v));
    putU32(out, c.packed ? 1u : 0u);
    for (i32 v : {c.alphaChnl, c.redChnl, c.greenChnl, c.blueChnl})
        putU32(out, static_cast<u32>(v));
    putU32(out, m_pages.size());
    for (const Page& page : m_pages)
    {
        putU32(out, static_cast<u32>(page.id));
        putPath(out, page.file);
    }
    putU32(out, m_chars.size());
    for (const Char& ch : m_chars)
        for (i32 v : {ch.id, ch.x, ch.y, ch.width, ch.height, ch.xoffset, ch.yoffset, ch.xadvance, ch.page, ch.chnl})
            putU32(out, static_cast<u32>(v));
}

void FontTemplate::buildCharMap()
{
    m_charMap.clear();
    for (u32 i = 0; i < m_chars.size(); ++i)
    {
        if (m_charMap.empty())
            m_charMap.resize(CharMapBuckets);
        const u32 code = static_cast<u32>(m_chars[i].id);
        vector<MapEntry>& bucket = m_charMap[code % CharMapBuckets];
        bool replaced = false;
        for (MapEntry& entry : bucket)
        {
            if (entry.code == code)
            {
                entry.position = i;
                replaced = true;
            }
        }
        if (!replaced)
            bucket.push_back(MapEntry{code, i});
    }
}

bool FontTemplate::onTemplateLoaded(bool keep)
{
    acquireResourceContainer(keep);
    buildCharMap();
    m_pageTextures.clear();
    for (Page& page : m_pages)
    {
        if (page.file.getDepth() == 0 && !page.file.isEmpty() && !m_path.isEmpty())
            page.file = m_path.getDirectory().copyAndAppend(String8(page.file.getBasename()));
        m_pageTextures.push_back(addResource(Resource::ResourceType_Texture, page.file));
    }
    return true;
}

void FontTemplate::onTemplateDelete(bool keep)
{
    m_pageTextures.clear();
    releaseResourceContainer(keep);
}

void FontTemplate::setPageTexture(u32 page, ResourceID texture)
{
    if (page >= m_pages.size())
        return;
    while (m_pageTextures.size() < m_pages.size())
        m_pageTextures.push_back(ResourceID());
    m_pageTextures[page] = texture;
}

const FontTemplate::Char* FontTemplate::findChar(u32 code) const
{
    if (m_charMap.empty())
        return nullptr;
    for (const MapEntry& entry : m_charMap[code % CharMapBuckets])
        if (entry.code == code)
            return &m_chars[entry.position];
    return nullptr;
}

const FontTemplate::Char* FontTemplate::getCharDesc(i32 code) const
{
    if (m_charMap.empty())
        return nullptr;
    if (const Char* found = findChar(static_cast<u32>(code)))
        return found;
    if (code < 32)
        return nullptr;
    return findChar(code == 0xFFE5 ? 0xA5u : static_cast<u32>('?'));
}

u32 FontTemplate::nextCodePoint(const char* text, u32 length, u32& pos)
{
    u32 state = Utf8Accept;
    u32 codePoint = 0;
    const u32 start = pos;
    while (pos < length)
    {
        utf8Decode(state, codePoint, text[pos]);
        if (state == Utf8Reject)
        {
            // The first byte is consumed; a later one starts the next character.
            if (pos == start)
                ++pos;
            return 0xFFFD;
        }
        ++pos;
        if (state == Utf8Accept)
            return codePoint;
    }
    return 0xFFFD;
}

void FontTemplate::getTextSize(const String8& text, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax,
                               f32 charSpacing, f32& width, f32& height) const
{
    getTextSize(text.cStr(), text.getLen(), advanceChar, advanceCharMin, advanceCharMax, charSpacing, width, height);
}

void FontTemplate::getTextSize(const char* text, u32 length, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax,
                               f32 charSpacing, f32& width, f32& height) const
{
    width = 0.0f;
    height = 0.0f;
    i32 fixed = 0;
    if (advanceChar != 0)
        if (const Char* c = getCharDesc(advanceChar))
            fixed = c->xadvance;
    const f32 outline = static_cast<f32>(m_info.outline);
    u32 pos = 0;
    while (pos < length)
    {
        const u32 code = nextCodePoint(text, length, pos);
        const Char* c = getCharDesc(static_cast<i32>(code));
        if (c == nullptr)
            continue;
        i32 advance = c->xadvance;
        if (fixed != 0 && static_cast<i32>(code) >= advanceCharMin &&
            (advanceCharMax == 0 || static_cast<i32>(code) <= advanceCharMax))
            advance = fixed;
        width += static_cast<f32>(advance) + outline + charSpacing;
        height = std::max(height, static_cast<f32>(c->yoffset + c->height) + outline);
    }
}

f32 FontTemplate::getScaledTextSize(const String8& text, f32 size, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax,
                                    f32 charSpacing, f32& width, f32& height) const
{
    getTextSize(text, advanceChar, advanceCharMin, advanceCharMax, charSpacing, width, height);
    const f32 scale = getScale(size);
    width *= scale;
    height *= scale;
    return scale;
}
} // namespace ZOR
