// Bitmap fonts drawn as glyph rows in a level description, and the level's
// localisation file: the font reads back through the font's own reader, its
// page through the texture loader's, and every glyph read off the page at
// its character record is the glyph as drawn; the localisation file through
// the localisation reader. The game's menus are drawn with the game's own
// font: every character of its texts has a glyph.

#include "cook/FontWriter.h"
#include "cook/JsonReader.h"
#include "cook/LevelCooker.h"

#include "TestData.h"
#include "adapters/GFXAdapter_OpenGLES2/TexturePlatformData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/Texture.h"
#include "engine/localisation/LocalisationManager.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct BitmapFontCook : ::testing::Test
{
    // The game's factories a cook handed the engine go with the case.
    void TearDown() override
    {
        Cook::releaseGameFactories();
        String8::deleteThreadsData();
    }

    static const Cook::CookedFile* file(const Cook::LevelDescription& level, const std::string& path)
    {
        for (const Cook::CookedFile& f : level.files)
            if (f.path == path)
                return &f;
        return nullptr;
    }
};

// A cooked page: its size and the alpha of each texel, top row first.
struct Page
{
    u32 width = 0, height = 0;
    std::vector<u8> alpha;
    std::vector<u8> firstColour; // red, green, blue of the first texel
};

Page readPage(const std::vector<u8>& file)
{
    Page page;
    TextureCookedHeader header;
    DDSSurfaceDesc surface;
    if (!readCookedTexture(file.data(), file.size(), header, surface))
    {
        ADD_FAILURE() << "the page does not read as a cooked texture";
        return page;
    }
    page.width = surface.width;
    page.height = surface.height;
    const u8* pixels = file.data() + TextureCookedHeader::SIZE + DDSSurfaceDesc::HEADER_SIZE;
    for (u32 i = 0; i < page.width * page.height; ++i)
        page.alpha.push_back(pixels[i * 4 + 3]);
    page.firstColour = {pixels[2], pixels[1], pixels[0]}; // stored blue, green, red, alpha
    return page;
}

// The glyph of a character record read off the page, one row per drawn
// pixel row ('#' where the scale x scale block is ink, '.' where it is
// empty, '?' where it is mixed), followed by whether the texel column on its
// right and the row below it are empty.
std::vector<std::string> glyphOnPage(const Page& page, const FontTemplate::Char& c, u32 scale, bool& emptyAround)
{
    std::vector<std::string> rows;
    const auto alpha = [&](u32 x, u32 y) -> int
    { return x < page.width && y < page.height ? page.alpha[y * page.width + x] : -1; };
    for (u32 row = 0; row < static_cast<u32>(c.height) / scale; ++row)
    {
        std::string line;
        for (u32 column = 0; column < static_cast<u32>(c.width) / scale; ++column)
        {
            u32 ink = 0, empty = 0;
            for (u32 y = 0; y < scale; ++y)
                for (u32 x = 0; x < scale; ++x)
                {
                    const int a = alpha(c.x + column * scale + x, c.y + row * scale + y);
                    ink += a == 255;
                    empty += a == 0;
                }
            line += ink == scale * scale ? '#' : empty == scale * scale ? '.' : '?';
        }
        rows.push_back(line);
    }
    emptyAround = true;
    for (u32 y = 0; y <= static_cast<u32>(c.height); ++y)
        emptyAround = emptyAround && alpha(c.x + c.width, c.y + y) == 0;
    for (u32 x = 0; x <= static_cast<u32>(c.width); ++x)
        emptyAround = emptyAround && alpha(c.x + x, c.y + c.height) == 0;
    return rows;
}

const char* const kFontLevel = R"({
  "fonts": [ { "path": "w/fonts/small.tfn", "height": 4, "base": 3, "lineHeight": 5, "spacing": 2, "scale": 3,
               "colour": [200, 100, 50],
               "glyphs": { "A": [".#.", "#.#", "###", "#.#"],
                           "g": ["..", "##", "##", ".#"],
                           "\u00e9": [".#", "##", "#.", "##"],
                           "!": ["#", "#", ".", "#"],
                           " ": [".."] } } ],
  "localisation": { "path": "w/text.loc", "texts": { "0": { "7": "Play" }, "1": { "7": "Jouer" } } },
  "aliases": { "localisation": "w/text.loc" }
})";
} // namespace

TEST_F(BitmapFontCook, TheFontItsPageAndTheLocalisationFileReadBack)
{
    Cook::LevelDescription level;
    std::string error;
    ASSERT_TRUE(Cook::cookLevelDescription(kFontLevel, "fonts", level, error)) << error;
    const Cook::CookedFile* fontFile = file(level, "w/fonts/small.tfn");
    const Cook::CookedFile* pageFile = file(level, "w/fonts/small.tga");
    ASSERT_NE(fontFile, nullptr);
    ASSERT_NE(pageFile, nullptr);

    FontTemplate font;
    ASSERT_TRUE(font.readFile(fontFile->bytes.data(), static_cast<u32>(fontFile->bytes.size()), "small.tfn"));
    ASSERT_EQ(font.m_pages.size(), 1u);
    EXPECT_TRUE(font.m_pages[0].file == Path("small.tga")); // beside the font
    EXPECT_EQ(font.m_common.lineHeight, 15);
    EXPECT_EQ(font.m_common.base, 9);
    EXPECT_EQ(font.m_info.size, 15);
    // The text's pen moves by the outline after every character.
    EXPECT_EQ(font.m_info.outline, 0u);

    const Page page = readPage(pageFile->bytes);
    ASSERT_EQ(page.alpha.size(), static_cast<size_t>(page.width) * page.height);
    EXPECT_EQ(font.m_common.scaleW, static_cast<i32>(page.width));
    EXPECT_EQ(font.m_common.scaleH, static_cast<i32>(page.height));
    for (u32 side : {page.width, page.height})
        EXPECT_EQ(side & (side - 1), 0u) << side << " is not a power of two";
    EXPECT_EQ(page.firstColour, (std::vector<u8>{200, 100, 50}));

    font.buildCharMap();
    const std::map<u32, std::vector<std::string>> drawn = {
        {'A', {".#.", "#.#", "###", "#.#"}}, {'g', {"..", "##", "##", ".#"}}, {0xE9u, {".#", "##", "#.", "##"}},
        {'!', {"#", "#", ".", "#"}},         {' ', {"..", "..", "..", ".."}},
    };
    ASSERT_EQ(font.m_chars.size(), drawn.size());
    for (const auto& [code, rows] : drawn)
    {
        const FontTemplate::Char* c = font.getCharDesc(static_cast<i32>(code));
        ASSERT_NE(c, nullptr) << code;
        EXPECT_EQ(c->id, static_cast<i32>(code));
        EXPECT_EQ(c->height, 12) << code; // every cell the font's height
        EXPECT_EQ(c->xadvance, c->width + 6) << code;
        EXPECT_EQ(c->xoffset, 0);
        EXPECT_EQ(c->yoffset, 0);
        EXPECT_EQ(c->page, 0);
        bool emptyAround = false;
        EXPECT_EQ(glyphOnPage(page, *c, 3, emptyAround), rows) << code;
        EXPECT_TRUE(emptyAround) << code << ": filtering would bleed a neighbour into the glyph";
    }
    f32 width = 0.0f, height = 0.0f;
    font.getTextSize(String8("A g!"), 0, 0, 0, 0.0f, width, height);
    EXPECT_EQ(width, 15.0f + 12.0f + 12.0f + 9.0f);
    EXPECT_EQ(height, 12.0f);

    const Cook::CookedFile* texts = file(level, "w/text.loc");
    ASSERT_NE(texts, nullptr);
    ArchiveMemory archive;
    archive.serializeInternalWrite(texts->bytes.data(), static_cast<i32>(texts->bytes.size()));
    archive.rewindForReading();
    Localisation_Template localisation;
    ASSERT_TRUE(localisation.serialize(archive));
    EXPECT_STREQ(localisation.getText(LocalisationId(7), ZOR_LANGUAGE_ENGLISH).cStr(), "Play");
    EXPECT_STREQ(localisation.getText(LocalisationId(7), ZOR_LANGUAGE_FRENCH).cStr(), "Jouer");
}

TEST_F(BitmapFontCook, BadFontsAndLocalisationFilesAreRefusedWithTheirCause)
{
    struct Case
    {
        const char* description;
        const char* cause; // part of the error
    };
    const Case cases[] = {
        {R"({"fonts": {}})", "\"fonts\" must be an array"},
        {R"({"fonts": [7]})", "font 0: a font entry must be an object"},
        {R"({"fonts": [{"height": 2, "glyphs": {"a": ["#"]}}]})", "font 0: \"path\" must be"},
        {R"({"fonts": [{"path": "f.tfn", "glyphs": {"a": ["#"]}}]})", "\"height\" is missing"},
        {R"({"fonts": [{"path": "f.tfn", "height": 0, "glyphs": {"a": ["#"]}}]})", "\"height\" must be a whole"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "base": 3, "glyphs": {"a": ["#"]}}]})",
         "\"base\" must be a whole number in 0..2"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "scale": 1.5, "glyphs": {"a": ["#"]}}]})",
         "\"scale\" must be a whole"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "colour": [1, 2], "glyphs": {"a": ["#"]}}]})",
         "\"colour\" must be 3 numbers"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyph": {"a": ["#"]}}]})", "unknown key \"glyph\""},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {}}]})", "at least one glyph"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"ab": ["#"]}}]})",
         "glyph \"ab\": a glyph's key must be one character"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"\u00e9": ["#"], "\u00e9": ["."]}}]})",
         "the character is drawn twice"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"a": ["#", "#", "#"]}}]})",
         "glyph \"a\": must be an array of 1 to 2 rows"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"a": ["##", "#"]}}]})", "rows must be strings of one"},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"a": ["#x"]}}]})", "other than '#' and '.'"},
        {R"({"fonts": [{"path": "f.tga", "height": 2, "glyphs": {"a": ["#"]}}]})", "must not end in \".tga\""},
        {R"({"fonts": [{"path": "f.tfn", "height": 2, "glyphs": {"a": ["#"]}}],
             "textures": [{"path": "f.tga", "palette": {"x": [1, 2, 3]}, "rows": ["x"]}]})",
         "\"f.tga\" is described twice"},
        {R"({"localisation": []})", "localisation: must be an object"},
        {R"({"localisation": {"texts": {}}})", "localisation: \"path\" is missing"},
        {R"({"localisation": {"path": "t.loc", "texts": {"19": {}}}})", "is not a language value"},
        {R"({"localisation": {"path": "t.loc", "text": {}}})", "unknown section \"text\""},
    };
    for (const Case& c : cases)
    {
        Cook::LevelDescription level;
        std::string error;
        EXPECT_FALSE(Cook::cookLevelDescription(c.description, "desc", level, error)) << c.description;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.description << "\n  gave: " << error;
        EXPECT_EQ(error.rfind("desc", 0), 0u) << error;
    }
}

// The game's data (data/game/game.json with its includes): the alias
// "localisation" names its cooked localisation file, and every character of
// its English texts is drawn by the menu font its text boxes use (a missing
// one would show as "?").
TEST_F(BitmapFontCook, TheGameFontDrawsEveryCharacterOfTheGameTexts)
{
    const std::string description = ZOR::Test::testDataFolder() + "/../../data/game/game.json";
    std::string text;
    std::string error;
    ASSERT_TRUE(Cook::resolveIncludes(description, text, error)) << error;
    Cook::LevelDescription level;
    ASSERT_TRUE(Cook::cookLevelDescription(text, "game", level, error)) << error;

    const Cook::CookedFile* table = file(level, AliasManager::DefaultAliasFile);
    ASSERT_NE(table, nullptr);
    ArchiveMemory aliasArchive;
    aliasArchive.serializeInternalWrite(table->bytes.data(), static_cast<i32>(table->bytes.size()));
    aliasArchive.rewindForReading();
    aliasContainer aliases;
    ASSERT_TRUE(aliases.serialize(aliasArchive));
    const Path localisationPath = aliases.getPath(String8(LocalisationManager::Alias));
    const Cook::CookedFile* texts = nullptr;
    for (const Cook::CookedFile& f : level.files)
        if (Path(f.path.c_str()) == localisationPath)
            texts = &f;
    ASSERT_NE(texts, nullptr) << "the alias \"localisation\" names no cooked file";
    ArchiveMemory archive;
    archive.serializeInternalWrite(texts->bytes.data(), static_cast<i32>(texts->bytes.size()));
    archive.rewindForReading();
    Localisation_Template localisation;
    ASSERT_TRUE(localisation.serialize(archive));
    ASSERT_NE(localisation.texts.find(0u), localisation.texts.end());

    const Cook::CookedFile* fontFile = file(level, "world/game/fonts/menu.tfn");
    ASSERT_NE(fontFile, nullptr);
    FontTemplate font;
    ASSERT_TRUE(font.readFile(fontFile->bytes.data(), static_cast<u32>(fontFile->bytes.size()), "menu.tfn"));
    font.buildCharMap();
    u32 characters = 0;
    const Localisation_Template::TextTable& english = (*localisation.texts.find(0u)).second;
    for (auto it = english.begin(); it != english.end(); ++it)
    {
        const String8& line = (*it).second.text;
        for (u32 pos = 0; pos < line.getLen();)
        {
            const u32 code = FontTemplate::nextCodePoint(line.cStr(), line.getLen(), pos);
            const FontTemplate::Char* c = font.getCharDesc(static_cast<i32>(code));
            EXPECT_TRUE(c != nullptr && c->id == static_cast<i32>(code))
                << "text " << (*it).first << " \"" << line.cStr() << "\": no glyph for " << code;
            ++characters;
        }
    }
    EXPECT_GT(characters, 0u);
}
