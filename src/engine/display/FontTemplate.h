#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/resources/ResourceID.h"

// One bitmap font: generation settings, common metrics, texture pages and a
// record per character. Cooked as a ".tfn" file: the big-endian form of the
// object with no magic and no version (u32 class id, Info, Common, u32 page
// count + pages, u32 char count + chars; i32, u32 and bool take 4 bytes, a
// String8 is a u32 length and its bytes, a Path the archive path form).
// Fonts are shared through the template database, which reads the file with
// the binary serializer: SerializeImpl hands the bytes after the class id to
// the same checked reader as readFile.
//
// The file comes from outside: every count and length is checked against
// what is left, a font whose lineHeight, scaleW or scaleH is not positive is
// refused (they divide sizes and texture coordinates), and a character whose
// page is not one of the font's pages is dropped.

namespace ZOR
{
class FontTemplate : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(FontTemplate, TemplateObj, 0x433A0C96u)
    ZOR_DECLARE_SERIALIZE()

public:
    struct Info
    {
        String8 face;
        i32 size = -1;
        bool bold = false;
        bool italic = false;
        String8 charset;
        bool unicode = false;
        i32 stretchH = -1;
        bool smooth = false;
        bool aa = false;
        u32 padding[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        u32 spacing[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
        u32 outline = 0xFFFFFFFFu;
    };

    struct Common
    {
        i32 lineHeight = -1;
        i32 base = -1;
        i32 scaleW = -1;
        i32 scaleH = -1;
        i32 pages = -1;
        bool packed = false;
        i32 alphaChnl = -1;
        i32 redChnl = -1;
        i32 greenChnl = -1;
        i32 blueChnl = -1;
    };

    struct Page
    {
        i32 id = -1;
        Path file;
    };

    struct Char
    {
        i32 id = -1;
        i32 x = -1;
        i32 y = -1;
        i32 width = -1;
        i32 height = -1;
        i32 xoffset = -1;
        i32 yoffset = -1;
        i32 xadvance = -1;
        i32 page = -1;
        i32 chnl = -1;
    };

    static constexpr u32 CharMapBuckets = 37;
    // Bytes of one Common block and of one character record.
    static constexpr u32 CommonBytes = 40;
    static constexpr u32 CharBytes = 40;
    // A glyph's place, size, offsets and advance lie within
    // [-MaxGlyphMetric, MaxGlyphMetric]: sums of them stay far from the i32
    // limits. A font with a glyph outside is refused.
    static constexpr i32 MaxGlyphMetric = 65535;

    FontTemplate() = default;
    ~FontTemplate() override = default;

    // Reads a ".tfn" image into this template (replacing what it held).
    // False, with a log line naming `where`, on truncated data, a count or
    // length past the data left, bytes left over, or unusable metrics; the
    // template is then left empty. Characters on a missing page are skipped.
    [[nodiscard]] bool readFile(const u8* bytes, u32 size, const char* where);
    // The ".tfn" image of this template.
    void writeFile(vector<u8>& out) const;

    // Builds the character map and, with a resource container, resolves the
    // page files (a bare name sits beside the font file) and requests their
    // textures. True.
    bool onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    // Builds the character map alone (later records of a code win).
    void buildCharMap();

    // The record of a code; a missing code of 32 or more falls back to the
    // yen sign (for U+FFE5) or "?". Null without a record, and for a
    // missing code below 32 (negative ones too: an advance character of a
    // byte above 127 names nothing).
    const Char* getCharDesc(i32 code) const;
    // Unscaled width and height of a UTF-8 text in font units.
    void getTextSize(const String8& text, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax, f32 charSpacing,
                     f32& width, f32& height) const;
    void getTextSize(const char* text, u32 length, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax,
                     f32 charSpacing, f32& width, f32& height) const;
    // getTextSize times getScale(size); the scale is returned too.
    f32 getScaledTextSize(const String8& text, f32 size, i8 advanceChar, i8 advanceCharMin, i8 advanceCharMax,
                          f32 charSpacing, f32& width, f32& height) const;
    f32 getScale(f32 size) const { return size < 0.0f ? 1.0f : size / static_cast<f32>(m_common.lineHeight); }
    f32 getScaledHeight(f32 size) const { return size >= 0.0f ? size : static_cast<f32>(m_common.lineHeight); }

    // The texture of a page (invalid before loading or past the last page).
    ResourceID getPageTexture(u32 page) const
    {
        return page < m_pageTextures.size() ? m_pageTextures[page] : ResourceID();
    }
    // Hands a page its texture without the resource manager (tools, tests).
    void setPageTexture(u32 page, ResourceID texture);

    // Decodes the code point at pos and moves pos past it. An invalid
    // sequence gives U+FFFD: the byte that starts it is consumed, a byte
    // that breaks a started sequence starts the next character.
    static u32 nextCodePoint(const char* text, u32 length, u32& pos);

    Info m_info;
    Common m_common;
    vector<Page> m_pages;
    vector<Char> m_chars;
    vector<ResourceID> m_pageTextures;

private:
    [[nodiscard]] bool readImage(const u8* bytes, u32 size, const char* where, bool withClassId);

    struct MapEntry
    {
        u32 code;
        u32 position;
    };
    const Char* findChar(u32 code) const;

    // Empty until the first insertion (an empty font has no map).
    vector<vector<MapEntry>> m_charMap;
};
} // namespace ZOR
