// Fonts shared through the template database: the ".tfn" files read there
// with the same checks as readFile, and text styles requesting the font of the
// text language, linking its pages under their owner's resources and giving
// it back.

#include "FontTestSupport.h"
#include "LogLineCapture.h"
#include "MemoryFileManager.h"

#include <gtest/gtest.h>

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/FontTemplate.h"
#include "engine/display/FontTextArea.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/resources/ResourceContainer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/subtitles/Subtitles.h"

#include <string>

using namespace ZOR;
using ZOR::Test::readFontFixture;

namespace
{
class FontDatabaseTest : public ::testing::Test
{
protected:
    FontDatabaseTest()
    {
        m_database.addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        Singletons& registry = Singletons::get();
        m_previousDatabase = registry.m_templateDatabase;
        m_previousLocalisation = registry.m_localisationManager;
        registry.m_templateDatabase = &m_database;
        registry.m_localisationManager = &m_localisation;
        m_localisation.setLanguages(ZOR_LANGUAGE_ENGLISH);
    }
    ~FontDatabaseTest() override
    {
        m_database.cleanUnusedTemplates();
        m_database.clear();
        Singletons& registry = Singletons::get();
        registry.m_templateDatabase = m_previousDatabase;
        registry.m_localisationManager = m_previousLocalisation;
    }

    // The fixture served under a font path of the game's data.
    void serve(const char* path, const char* fixture) { m_files.put(Path(path), readFontFixture(fixture)); }

    ZOR::Test::LogLineCapture m_log;
    InMemoryFileManager m_files;
    TemplateDatabase m_database;
    LocalisationManager m_localisation;
    TemplateDatabase* m_previousDatabase = nullptr;
    LocalisationManager* m_previousLocalisation = nullptr;
};
} // namespace

TEST_F(FontDatabaseTest, FontFilesLoadOnceAndDamagedOnesAreRefusedNamingTheFile)
{
    const struct
    {
        const char* fixture;
        u32 pages; // 0: refused
        const char* logged;
    } cases[] = {
        {"twopage.tfn", 2, nullptr},
        {"skippage.tfn", 1, "2 characters on a page"},
        {"bad_truncated.tfn", 0, "is damaged"},
        {"bad_trailing.tfn", 0, "bytes left"},
        {"bad_charcount.tfn", 0, "character count"},
        {"bad_lineheight.tfn", 0, "lineHeight 0"},
        {"bad_empty.tfn", 0, "too short"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fixture);
        m_log.clear();
        const std::string path = std::string("fonts/") + c.fixture;
        serve(path.c_str(), c.fixture);
        const FontTemplate* font = m_database.requestTemplate<FontTemplate>(Path(path.c_str()), ObjectRef());
        if (c.pages == 0)
        {
            EXPECT_EQ(font, nullptr);
            EXPECT_TRUE(m_log.contains(path)) << "the log names the file";
        }
        else
        {
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->m_pages.size(), c.pages);
            ASSERT_NE(font->getCharDesc('A'), nullptr) << "the character map is built";
            // The second request shares the loaded template.
            EXPECT_EQ(m_database.requestTemplate<FontTemplate>(Path(path.c_str()), ObjectRef()), font);
            m_database.releaseTemplate(Path(path.c_str()), ObjectRef());
            m_database.releaseTemplate(Path(path.c_str()), ObjectRef());
        }
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(m_log.contains(c.logged));
        }
    }
}

TEST_F(FontDatabaseTest, AStyleRequestsTheFontOfTheTextLanguageAndGivesItBack)
{
    serve("fonts/default.tfn", "fixed.tfn");
    serve("fonts/jap.tfn", "twopage.tfn");
    serve("fonts/chn.tfn", "skippage.tfn");
    serve("fonts/fallback.tfn", "fixed.tfn");
    const struct
    {
        ZOR_LANGUAGE language;
        bool withSet;
        const char* path; // requested, "" for none
        f32 lineSpacing;  // and the gap between a ruby and its base
    } cases[] = {
        {ZOR_LANGUAGE_ENGLISH, true, "fonts/default.tfn", 0.0f},
        {ZOR_LANGUAGE_JAPANESE, true, "fonts/jap.tfn", 9.0f},
        {ZOR_LANGUAGE_SIMPLIFIEDCHINESE, true, "fonts/chn.tfn", 0.0f},
        // Languages without a font of their own take the default.
        {ZOR_LANGUAGE_TRADITIONALCHINESE, true, "fonts/default.tfn", 0.0f},
        {ZOR_LANGUAGE_RUSSIAN, true, "fonts/default.tfn", 0.0f},
        {ZOR_LANGUAGE_JAPANESE, false, "fonts/fallback.tfn", 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.language) + (c.withSet ? " with a font set" : " fallback only"));
        m_localisation.setLanguages(c.language);
        FontTextArea::Style style;
        style.m_size = 90.0f;
        style.m_fallbackFontPath = Path("fonts/fallback.tfn");
        if (c.withSet)
        {
            style.m_fontSet.m_default = Path("fonts/default.tfn");
            style.m_fontSet.m_japanese = Path("fonts/jap.tfn");
            style.m_fontSet.m_simplifiedChinese = Path("fonts/chn.tfn");
        }
        style.onLoaded(nullptr);
        ASSERT_NE(style.m_font, nullptr);
        EXPECT_EQ(style.m_font, m_database.findTemplate(Path(c.path)));
        EXPECT_FLOAT_EQ(style.m_lineSpacing, c.lineSpacing);
        {
            // The gap between a ruby and its base widens the same way.
            FontTextArea area;
            area.m_screenSpace = true;
            area.setStyle(style);
            area.setText(String8("[ruby:ab]c"));
            area.Update(0.0f);
            ASSERT_EQ(area.getBlocks().size(), 2u);
            const FontTextArea::FontTextBlock& ruby = area.getBlocks()[0];
            const FontTextArea::FontTextBlock& base = area.getBlocks()[1];
            ASSERT_GT(base.m_size.y, 0.0f);
            EXPECT_FLOAT_EQ(-ruby.m_offset.y - base.m_size.y, c.lineSpacing);
        }
        style.onUnLoaded(nullptr);
        EXPECT_EQ(style.m_font, nullptr);
        m_database.cleanUnusedTemplates();
        EXPECT_EQ(m_database.getTemplateCount(), 0u) << "the style gave its font back";
    }
}

TEST_F(FontDatabaseTest, ASubtitleTrackHoldsTheFontOfItsStyleWhileItLives)
{
    serve("EngineData/Misc/Fonts/font02.tfn", "fixed.tfn");
    serve("EngineData/Misc/Fonts/font02_jap.tfn", "twopage.tfn");
    m_localisation.setLanguages(ZOR_LANGUAGE_JAPANESE);
    {
        Subtitles track;
        EXPECT_NE(m_database.findTemplate(Path("EngineData/Misc/Fonts/font02_jap.tfn")), nullptr);
        EXPECT_EQ(m_database.findTemplate(Path("EngineData/Misc/Fonts/font02.tfn")), nullptr);
    }
    m_database.cleanUnusedTemplates();
    EXPECT_EQ(m_database.getTemplateCount(), 0u);
}

// The font's page textures load with the resources of whatever holds the
// style (the text box's actor template): given a container, the style links
// the font's resources under it, and unlinks them when it gives the font
// back. Without the link nothing ever loaded the pages, and no text drew.
TEST_F(FontDatabaseTest, AStyleLinksTheFontsPagesUnderItsOwnersResources)
{
    ResourceManager resources;
    ResourceContainer owner;
    resources.registerResourceContainer(&owner, "owner");
    serve("fonts/two.tfn", "twopage.tfn");
    FontTextArea::Style style;
    style.m_fontSet.m_default = Path("fonts/two.tfn");
    style.onLoaded(&owner);
    ASSERT_NE(style.m_font, nullptr);
    ASSERT_EQ(style.m_font->m_pages.size(), 2u);
    vector<ResourceID, MemoryId::mId_Vector> held;
    owner.getContainedResources(held);
    ASSERT_EQ(held.size(), 2u);
    for (u32 page = 0; page < 2; ++page)
    {
        EXPECT_TRUE(style.m_font->getPageTexture(page).isValid());
        EXPECT_TRUE(held[0] == style.m_font->getPageTexture(page) || held[1] == style.m_font->getPageTexture(page))
            << "page " << page;
    }

    style.onUnLoaded(&owner);
    held.clear();
    owner.getContainedResources(held);
    EXPECT_EQ(held.size(), 0u);
    m_database.cleanUnusedTemplates();
    EXPECT_EQ(m_database.getTemplateCount(), 0u);
    resources.unregisterResourceContainer(&owner);
}

// A page file named without a directory sits beside the font file; one with
// a directory is used as written.
TEST_F(FontDatabaseTest, PageFilesWithoutADirectorySitBesideTheFont)
{
    auto font = ZOR::Test::loadFontFixture("twopage.tfn");
    ASSERT_NE(font, nullptr);
    font->m_pages[1].file = Path("Textures/Fonts/page1.png");
    vector<u8> bytes;
    font->writeFile(bytes);
    m_files.put(Path("EngineData/Misc/Fonts/two.tfn"), std::string(bytes.begin(), bytes.end()));

    const FontTemplate* loaded =
        m_database.requestTemplate<FontTemplate>(Path("EngineData/Misc/Fonts/two.tfn"), ObjectRef());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->m_pages.size(), 2u);
    EXPECT_TRUE(loaded->m_pages[0].file == Path("EngineData/Misc/Fonts/page0.png"));
    EXPECT_TRUE(loaded->m_pages[1].file == Path("Textures/Fonts/page1.png"));
    m_database.releaseTemplate(Path("EngineData/Misc/Fonts/two.tfn"), ObjectRef());
}
