#include "LocalisationTestSupport.h"

#include <gtest/gtest.h>

#include "core/archive/ArchiveMemory.h"
#include "core/file/FileMemoryShared.h"
#include "core/file/FileServer.h"
#include "core/system/Platform.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;
using ZOR::Test::LocalisationFiles;
using ZOR::Test::readLocalisationFixture;

namespace
{
std::vector<i32> supportedLanguages(const Localisation_Template& data)
{
    ZOR_LANGUAGE out[Localisation_Template::LanguageCount];
    u32 count = 0;
    data.getSupportedLanguages(out, count);
    return std::vector<i32>(out, out + count);
}

std::string pathText(const Path& path)
{
    char buffer[Path::TextBufferSize];
    path.toBuffer(buffer);
    return buffer;
}

bool decode(const std::string& bytes, Localisation_Template& data)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.setReading(true);
    return data.serialize(archive, true);
}

void expectUnloaded(const Localisation_Template& data)
{
    EXPECT_EQ(data.texts.size(), 0u);
    EXPECT_EQ(data.audioEntries.size(), 0u);
    EXPECT_EQ(data.audioPaths.size(), 0u);
    for (u32 mask : data.regionMasks)
        EXPECT_EQ(mask, Localisation_Template::MaskBeforeLoad);
}

class LocalisationTest : public ::testing::Test
{
protected:
    LocalisationFiles m_env;
};

TEST_F(LocalisationTest, LookupsAnswerTextsOrPlaceholders)
{
    m_env.serveFixture("texts.loc");
    LocalisationManager manager;
    manager.init(ZOR_LANGUAGE_FRENCH, false);
    ASSERT_EQ(manager.getTextLanguage(), ZOR_LANGUAGE_FRENCH);
    const Localisation_Template& data = manager.localisation;

    struct Case
    {
        u32 id;
        i32 language;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {100, 1, "Bonjour", true},
        {0x80000001u, 1,
         "Grand \xC3\xA9"
         "cart",
         true},
        {101, 1, "<EMPTY:101>", false},
        {2048, 1, "<MISSING:2048>", false},
        {0x80000002u, 1, "<MISSING:-2147483646>", false},
        {102, 0, "Only in English", true},
        {100, 5, "Ciao", true},
        {100, 7, "<MISSING:100>", false}, // a language the file does not hold
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        bool found = !c.found;
        EXPECT_STREQ(data.getText(LocalisationId(c.id), static_cast<ZOR_LANGUAGE>(c.language), &found).cStr(), c.text);
        EXPECT_EQ(found, c.found);
    }
    // The invalid id answers before any table is looked at, in every language
    // and without touching the found flag.
    bool untouched = true;
    EXPECT_STREQ(data.getText(LocalisationId::Invalid, ZOR_LANGUAGE_FRENCH, &untouched).cStr(), "<INVALID>");
    EXPECT_TRUE(untouched);
    EXPECT_STREQ(LocalisationManager().getText(LocalisationId::Invalid).cStr(), "<INVALID>");
    EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "Bonjour");
}

TEST_F(LocalisationTest, EnglishFallbackOfAnEmptyText)
{
    m_env.serveFixture("texts.loc");
    XMLConfig config;
    XMLConfig* previous = Singletons::m_this->m_config;
    Singletons::m_this->m_config = &config;

    LocalisationManager all;
    all.init(ZOR_LANGUAGE_FRENCH, false);
    EXPECT_STREQ(all.getText(LocalisationId(101)).cStr(), "<EMPTY:101>");
    config.englishFallback = true;
    // English's own text of 101 is empty too.
    EXPECT_STREQ(all.getText(LocalisationId(101)).cStr(), "<EMPTY:101>");
    all.localisation.texts[0][101].text = String8("Empty in French");
    bool found = true;
    EXPECT_STREQ(all.localisation.getText(LocalisationId(101), ZOR_LANGUAGE_FRENCH, &found).cStr(), "Empty in French");
    EXPECT_FALSE(found);

    // With only French kept the English table is empty.
    LocalisationManager french;
    french.init(ZOR_LANGUAGE_FRENCH, true);
    EXPECT_STREQ(french.getText(LocalisationId(101)).cStr(), "<MISSING:101>");
    Singletons::m_this->m_config = previous;
}

TEST_F(LocalisationTest, AudioPathsAndRegionMasksOfTheFixture)
{
    m_env.serveFixture("texts.loc");
    LocalisationManager manager;
    manager.init(ZOR_LANGUAGE_ENGLISH, false);
    const Localisation_Template& data = manager.localisation;

    // The entry's name replaces the path's name, lower-cased.
    EXPECT_EQ(pathText(data.getAudioPath(LocalisationId(100))), "sound/voice/english/line_100");
    EXPECT_EQ(pathText(data.getAudioPath(LocalisationId(103))), "sound/voice/french/line_103");
    EXPECT_TRUE(data.getAudioPath(LocalisationId(101)).isEmpty()); // path index 2 of 2 paths
    EXPECT_TRUE(data.getAudioPath(LocalisationId(104)).isEmpty());
    EXPECT_EQ(data.audioEntries.getValue(100)->extraValue, 7u);

    EXPECT_EQ(data.regionMasks[1], 6u);
    EXPECT_EQ(data.regionMasks[5], 0u);
    EXPECT_EQ(data.regionMasks[18], 0xFFFFFFFFu);

    // Region 0 offers every language whose mask is not 0; another region
    // only those whose mask holds its bit. Italian (mask 0) never shows.
    const struct
    {
        int region;
        std::vector<i32> languages;
    } regions[] = {{0, {0, 1}}, {1, {0, 1}}, {2, {0, 1}}, {3, {0}}};
    for (const auto& r : regions)
    {
        m_env.m_system.m_region = r.region;
        EXPECT_EQ(supportedLanguages(data), r.languages) << "region " << r.region;
    }
}

TEST_F(LocalisationTest, MaskCountsAndRepeatedEntries)
{
    Localisation_Template two;
    ASSERT_TRUE(decode(readLocalisationFixture("masks2.loc"), two));
    EXPECT_EQ(two.regionMasks[0], 1u);
    EXPECT_EQ(two.regionMasks[1], 3u);
    for (u32 language = 2; language < Localisation_Template::LanguageCount; ++language)
        EXPECT_EQ(two.regionMasks[language], 0xFFu) << language;
    // A language or id given twice keeps what was read last.
    EXPECT_STREQ(two.getText(LocalisationId(1), ZOR_LANGUAGE_FRENCH).cStr(), "Un");
    EXPECT_STREQ(two.getText(LocalisationId(2), ZOR_LANGUAGE_FRENCH).cStr(), "Deux");
    EXPECT_STREQ(two.getText(LocalisationId(3), ZOR_LANGUAGE_SPANISH).cStr(), "Tres");
    EXPECT_EQ(two.texts.getValue(4)->size(), 2u);

    Localisation_Template many;
    ASSERT_TRUE(decode(readLocalisationFixture("masks25.loc"), many));
    for (u32 mask : many.regionMasks)
        EXPECT_EQ(mask, 0xFFu);
    EXPECT_STREQ(many.getText(LocalisationId(7), ZOR_LANGUAGE_JAPANESE).cStr(), "Nana");
}

TEST_F(LocalisationTest, LanguageChoice)
{
    struct Case
    {
        const char* name;
        const char* fixture; // null: no file
        i32 requested;
        i32 systemLanguage;
        i32 chosen;
    };
    const Case cases[] = {
        {"requested and present", "texts.loc", 1, 0, 1},
        {"absent: English", "texts.loc", 3, 0, 0},
        {"present but offered in no region: English", "texts.loc", 5, 0, 0},
        {"absent, no English: the lowest language", "masks2.loc", 3, 0, 1},
        {"no English, requested present", "masks2.loc", 4, 0, 4},
        {"unknown: the system's answer", "texts.loc", 18, 11, 11},
        {"no file: English", nullptr, 1, 0, 0},
        {"no file, unknown: the system's answer", nullptr, 18, 2, 2},
        {"empty file: English", "", 4, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LocalisationFiles env;
        if (c.fixture && *c.fixture)
            env.serveFixture(c.fixture);
        else if (c.fixture)
            env.serve("");
        env.m_system.m_language = static_cast<ZOR_LANGUAGE>(c.systemLanguage);
        LocalisationManager manager;
        manager.init(static_cast<ZOR_LANGUAGE>(c.requested), true);
        EXPECT_EQ(manager.getTextLanguage(), c.chosen);
        EXPECT_EQ(manager.getSubtitleLanguage(), c.chosen);
        EXPECT_EQ(manager.getVideoLanguage(), c.chosen);
    }
}

TEST_F(LocalisationTest, LoadHappensOnceAndInitKeepsOneLanguage)
{
    m_env.serveFixture("texts.loc");
    LocalisationManager manager;
    manager.init(ZOR_LANGUAGE_FRENCH, true);
    EXPECT_STREQ(manager.getLocalisationPath().getBasename(), "localisation.loc");
    // The other languages' tables are emptied, their keys stay.
    EXPECT_EQ(manager.localisation.texts.size(), 3u);
    EXPECT_EQ(manager.localisation.texts.getValue(0)->size(), 0u);
    EXPECT_STREQ(manager.localisation.getText(LocalisationId(102), ZOR_LANGUAGE_ENGLISH).cStr(), "<MISSING:102>");

    // A second load reads nothing and keeps the language.
    m_env.serveFixture("masks2.loc");
    manager.load(ZOR_LANGUAGE_SPANISH);
    EXPECT_EQ(manager.getTextLanguage(), ZOR_LANGUAGE_FRENCH);
    EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "Bonjour");
}

// With a file server, the game's data is read under its cooked names: so is
// the file the alias names (read under the alias's path, the game's cooked
// localisation file was never found and every text showed as missing).
TEST_F(LocalisationTest, TheFileIsReadUnderItsCookedName)
{
    FileServer* const previous = FileServer::getptr();
    {
        FileServer server;
        server.rebuildCookDepot(Platform(Platform::IOS));
        const Path cooked = server.getCookedName(Path(LocalisationFiles::FilePath));
        ASSERT_FALSE(cooked == Path(LocalisationFiles::FilePath));
        m_env.m_files.put(cooked, readLocalisationFixture("texts.loc"));
        LocalisationManager manager;
        manager.init(ZOR_LANGUAGE_FRENCH, true);
        EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "Bonjour");
    }
    FileServer::_instance = previous;

    // Without a file server nothing is served under the alias's path: the
    // markers show the missing texts, and nothing is logged.
    m_env.m_log.clear();
    LocalisationManager manager;
    manager.init(ZOR_LANGUAGE_ENGLISH, true);
    EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "<MISSING:100>");
    EXPECT_FALSE(m_env.m_log.contains("localisation.loc"));
    EXPECT_EQ(m_env.m_log.errors, 0);
}

namespace
{
// A file that opens with its length but whose reads fail.
class UnreadableFile : public FileMemoryShared
{
public:
    using FileMemoryShared::FileMemoryShared;
    bool read(void*, u32, u32* got) override
    {
        if (got)
            *got = 0;
        return false;
    }
    bool read(void*, u32) override { return false; }
};

class UnreadableFiles : public InMemoryFileManager
{
public:
    File* openFile(const Path& path, u32 mode) override
    {
        File* whole = InMemoryFileManager::openFile(path, mode);
        if (whole == nullptr)
            return nullptr;
        const u64 length = whole->getLength();
        closeFile(whole);
        return new UnreadableFile(Memory::malloc(length + 1), length, true);
    }
};
} // namespace

// A file that opens but cannot be read leaves no texts, like one that does
// not open, and says nothing: the markers show the missing texts.
TEST_F(LocalisationTest, AnUnreadableFileLeavesTheTextsMissingAndLogsNothing)
{
    {
        UnreadableFiles files;
        files.put(Path(LocalisationFiles::FilePath), readLocalisationFixture("texts.loc"));
        m_env.m_log.clear();
        LocalisationManager manager;
        manager.init(ZOR_LANGUAGE_FRENCH, true);
        EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "<MISSING:100>");
        EXPECT_STREQ(manager.getText(LocalisationId(2048)).cStr(), "<MISSING:2048>");
        EXPECT_EQ(manager.getTextLanguage(), ZOR_LANGUAGE_ENGLISH);
        expectUnloaded(manager.localisation);
        EXPECT_TRUE(m_env.m_log.lines.empty());
    }
    FileManager::_instance = &m_env.m_files;
}

TEST(LocaleCodes, ByLanguage)
{
    const std::pair<i32, const char*> cases[] = {{0, "en-US"},  {7, "zh-CHT"}, {9, "zh-CHS"},
                                                 {17, "pt-BR"}, {18, "en-US"}, {-1, "en-US"}};
    for (const auto& c : cases)
        EXPECT_STREQ(LocalisationManager::getLocaleCode(static_cast<ZOR_LANGUAGE>(c.first)), c.second) << c.first;
}

// Damaged files: every failure leaves the data as before loading (no texts,
// masks 0xFFFFFFFF), as a missing file would, and says so in the log.
TEST_F(LocalisationTest, EveryTruncationLeavesNoTexts)
{
    const std::string bytes = readLocalisationFixture("texts.loc");
    ASSERT_FALSE(bytes.empty());
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        Localisation_Template data;
        data.texts[3][1].text = String8("stale");
        m_env.m_log.clear();
        EXPECT_FALSE(decode(bytes.substr(0, length), data));
        expectUnloaded(data);
        EXPECT_FALSE(m_env.m_log.lines.empty());
    }
}

TEST_F(LocalisationTest, CountsBeyondTheDataAreRefused)
{
    // Patches one count of the fixture; the data after it stays.
    const std::string good = readLocalisationFixture("texts.loc");
    auto patched = [&](size_t offset, u32 value)
    {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (24 - 8 * i));
        return bytes;
    };
    // Offsets of the counts in texts.loc (see make_localisation.py).
    const size_t languageCount = 0;
    const size_t firstTextCount = 8;
    const size_t maskCount = good.size() - 4 * 20;
    const size_t pathCount = maskCount - 4 - 2 * 16 - (20 + 15) - (19 + 5);
    ASSERT_EQ(std::memcmp(good.data() + pathCount, "\0\0\0\2", 4), 0);
    const struct
    {
        const char* name;
        size_t offset;
        u32 value;
    } cases[] = {
        {"language count", languageCount, 0x20000000},
        {"text count", firstTextCount, 0xFFFFFFFF},
        {"path count", pathCount, 0x7FFFFFFF},
        {"mask count within 19 but past the end", maskCount, 19},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string bytes = patched(c.offset, c.value);
        if (c.offset == maskCount)
            bytes.resize(bytes.size() - 4); // 18 masks left for a count of 19
        m_env.m_log.clear();
        m_env.serve(bytes);
        LocalisationManager manager;
        manager.init(ZOR_LANGUAGE_FRENCH, false);
        expectUnloaded(manager.localisation);
        EXPECT_FALSE(m_env.m_log.lines.empty());
        // As with a missing file: English, and marker texts only.
        EXPECT_EQ(manager.getTextLanguage(), ZOR_LANGUAGE_ENGLISH);
        EXPECT_STREQ(manager.getText(LocalisationId(100)).cStr(), "<MISSING:100>");
    }
}

// Every count is held against the bytes after it, records of their smallest
// size (8 bytes a language or a text, 16 an audio entry or path, 4 a mask):
// one record more than the bytes can hold is refused by the count.
TEST_F(LocalisationTest, CountOnePastTheBytesLeftIsRefused)
{
    auto words = [](std::initializer_list<u32> values)
    {
        std::string bytes;
        for (u32 v : values)
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>(v >> shift));
        return bytes;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refused; // nullptr: the data loads
    } cases[] = {
        // Languages, each with its texts; audio entries; paths; masks.
        {"languages", words({3, 0, 0, 0, 0, 0}), "localisation: 3 languages do not fit in the 20 bytes left"},
        {"texts", words({1, 0, 3, 1, 0, 0, 0, 0}), "localisation: 3 texts do not fit in the 20 bytes left"},
        {"audio entries", words({0, 2, 1, 0, 0, 0, 0, 0}),
         "localisation: 2 audio entries do not fit in the 24 bytes left"},
        {"audio paths", words({0, 0, 2, 0, 0, 0, 0, 0}), "localisation: 2 audio paths do not fit in the 20 bytes left"},
        {"region masks", words({0, 0, 0, 2, 1}), "localisation: 2 region masks do not fit in the 4 bytes left"},
        {"one mask filling the bytes", words({0, 0, 0, 1, 1}), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_env.m_log.clear();
        Localisation_Template data;
        EXPECT_EQ(decode(c.bytes, data), c.refused == nullptr);
        const bool logged = c.refused != nullptr && m_env.m_log.contains(c.refused);
        EXPECT_EQ(logged, c.refused != nullptr);
    }
}

TEST_F(LocalisationTest, LanguagesBeyondTheMasksAreSkipped)
{
    m_env.serveFixture("language19.loc");
    LocalisationManager manager;
    manager.init(ZOR_LANGUAGE_ENGLISH, false);
    const Localisation_Template& data = manager.localisation;
    EXPECT_EQ(data.texts.size(), 1u);
    EXPECT_EQ(data.texts.getValue(19), nullptr);
    EXPECT_EQ(data.texts.getValue(40), nullptr);
    EXPECT_STREQ(data.getText(LocalisationId(1), ZOR_LANGUAGE_ENGLISH).cStr(), "kept");
    EXPECT_EQ(supportedLanguages(data), std::vector<i32>{0});
    EXPECT_TRUE(m_env.m_log.contains("language 19"));
}

TEST(LocalisationArchive, WrittenDataReadsBackInBothMaskForms)
{
    if (!String8::threadsDataExist())
        String8::createThreadsData();
    Localisation_Template data;
    data.texts[2][5].text = String8("go");
    data.texts[0][0xFFFFFFFE].text = String8("");
    LocAudio audio;
    audio.pathIndex = 0;
    audio.baseName = String8("five");
    audio.extraValue = 3;
    data.audioEntries[5] = audio;
    data.audioPaths.push_back(Path("voice/jp/a.wem"));
    for (u32 i = 0; i < Localisation_Template::LanguageCount; ++i)
        data.regionMasks[i] = i * 3;

    for (bool counted : {true, false})
    {
        SCOPED_TRACE(counted);
        ArchiveMemory archive;
        ASSERT_TRUE(data.serialize(archive, counted));
        archive.rewindForReading();
        Localisation_Template copy;
        ASSERT_TRUE(copy.serialize(archive, counted));
        EXPECT_EQ(archive.getBytesLeft(), 0);
        EXPECT_STREQ(copy.getText(LocalisationId(5), ZOR_LANGUAGE_JAPANESE).cStr(), "go");
        EXPECT_STREQ(copy.getText(LocalisationId(0xFFFFFFFE), ZOR_LANGUAGE_ENGLISH).cStr(), "<EMPTY:-2>");
        EXPECT_EQ(pathText(copy.getAudioPath(LocalisationId(5))), "voice/jp/five");
        EXPECT_EQ(copy.audioEntries.getValue(5)->extraValue, 3u);
        for (u32 i = 0; i < Localisation_Template::LanguageCount; ++i)
            EXPECT_EQ(copy.regionMasks[i], i * 3);
    }
}
} // namespace
