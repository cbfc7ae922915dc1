#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/aliasmanager/AliasManager.h"

#include <string>

using namespace ZOR;

namespace
{
// Alias file bytes written by hand, field by field (big-endian).
class AliasBytes
{
public:
    AliasBytes& u32be(u32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        return *this;
    }
    AliasBytes& text(const std::string& value)
    {
        u32be(static_cast<u32>(value.size()));
        m_bytes += value;
        return *this;
    }
    // Path archive form: directory, name, id, flags.
    AliasBytes& path(const std::string& directory, const std::string& name)
    {
        return text(directory).text(name).u32be(0).u32be(0);
    }
    AliasBytes& entry(const std::string& alias, const std::string& slotText, const std::string& directory,
                      const std::string& name, const u32* number)
    {
        text(alias).text(slotText).path(directory, name);
        if (number)
            u32be(*number);
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

const u32 kSeven = 7;
const u32 kEight = 8;

class AliasTest : public ::testing::Test
{
protected:
    AliasTest() : m_root("alias")
    {
        String8::createThreadsData();
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
    }
    ~AliasTest() override
    {
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }
    // The alias file is read under its own path, not a cooked name.
    void writeAliasFile(const std::string& bytes)
    {
        writeFileText(m_root / "documents/enginedata/common.alias8", bytes);
    }

    TempFolder m_root;
};

TEST_F(AliasTest, DefaultFileResolvesShortNames)
{
    AliasBytes file;
    file.u32be(1).u32be(3);
    file.entry("gameconfig", "game", "config/", "gameconfig.isg", &kSeven);
    file.entry("localisationtrc", "", "enginedata/localisation/", "trc.isg", &kEight);
    file.entry("MixedCase", "", "config/", "mixed.isg", &kEight);
    writeAliasFile(file.bytes());

    AliasManager manager;
    manager.loadDefault();
    EXPECT_TRUE(manager.getAliasFile() == Path("enginedata/common.alias8"));
    const aliasContainer& table = manager.getContainer();
    EXPECT_EQ(table.size(), 3u);
    EXPECT_TRUE(table.getPath(String8("GameConfig")) == Path("config/gameconfig.isg"));
    EXPECT_TRUE(table.getPath(String8("gameconfig")) == Path("config/gameconfig.isg"));
    EXPECT_TRUE(table.getPath(String8("localisationTRC")) == Path("enginedata/localisation/trc.isg"));
    // Names are kept as stored and lookups are lower-cased: a name stored
    // with capitals is never found.
    EXPECT_TRUE(table.getPath(String8("MixedCase")).isEmpty());
    EXPECT_TRUE(table.getPath(String8("rewardlist")).isEmpty());

    const aliasSlot& slot = (*table.getAliases().find(String8("gameconfig"))).second;
    EXPECT_STREQ(slot.m_text.cStr(), "game");
    EXPECT_EQ(slot.m_number, 7u);
}

TEST_F(AliasTest, VersionZeroSlotsCarryNoNumberAndLaterDuplicatesWin)
{
    AliasBytes file;
    file.u32be(0).u32be(3);
    file.entry("soundconfig", "", "config/", "sound.isg", nullptr);
    file.entry("zinput", "", "config/", "input.isg", nullptr);
    file.entry("soundconfig", "second", "config/", "sound2.isg", nullptr);
    writeAliasFile(file.bytes());

    aliasContainer table;
    EXPECT_TRUE(table.load(Path("enginedata/common.alias8")));
    EXPECT_EQ(aliasContainer::getFileVersion(), 0u);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_TRUE(table.getPath(String8("SoundConfig")) == Path("config/sound2.isg"));
    for (auto it = table.getAliases().begin(); it != table.getAliases().end(); ++it)
        EXPECT_EQ((*it).second.m_number, 0xFFFFFFFFu);
}

TEST_F(AliasTest, MissingOrDamagedFilesLeaveTheTableEmpty)
{
    aliasContainer table;
    aliasSlot stale;
    stale.m_path = Path("config/gameconfig.isg");
    table.setSlot(String8("gameconfig"), stale);
    EXPECT_FALSE(table.load(Path("enginedata/common.alias8")));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_TRUE(table.getPath(String8("gameconfig")).isEmpty());

    AliasBytes good;
    good.u32be(1).u32be(2);
    good.entry("gameconfig", "", "config/", "game.isg", &kSeven);
    good.entry("menuconfig", "", "config/", "menu.isg", &kSeven);
    const std::string whole = good.bytes();

    AliasBytes longDirectory;
    longDirectory.u32be(1).u32be(1).text("gameconfig").text("").u32be(300);
    longDirectory.u32be(0);
    std::string padding(400, 'a');
    const std::string longDirectoryBytes = longDirectory.bytes() + padding;

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"header cut", whole.substr(0, 6)},
        {"count the data cannot hold", AliasBytes().u32be(1).u32be(0x10000000).bytes() + whole.substr(8)},
        {"last entry cut", whole.substr(0, whole.size() - 3)},
        {"name length past the end", AliasBytes().u32be(1).u32be(1).u32be(0x7FFFFFF0).bytes() + padding},
        {"directory length over its limit", longDirectoryBytes},
    };
    for (const Case& c : cases)
    {
        writeAliasFile(c.bytes);
        table.setSlot(String8("stale"), aliasSlot());
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(table.load(Path("enginedata/common.alias8"))) << c.name;
        EXPECT_EQ(table.size(), 0u) << c.name;
        EXPECT_FALSE(log.lineList().empty()) << c.name;
    }

    writeAliasFile(whole);
    EXPECT_TRUE(table.load(Path("enginedata/common.alias8")));
    EXPECT_EQ(table.size(), 2u);
}

// The entry count is held against the bytes after it, entries of 24 bytes at
// least (28 with their number, from version 1 on): one entry more than they
// can hold is refused by the count.
TEST_F(AliasTest, EntryCountOnePastTheBytesLeftIsRefused)
{
    struct Case
    {
        const char* name;
        u32 version;
        u32 count;
        const char* refused; // nullptr: the table loads
    };
    const Case cases[] = {
        {"numbered entries, room for one", 1, 2, "alias table: 2 entries do not fit in the 29 bytes left"},
        {"numbered entry filling the bytes", 1, 1, nullptr},
        {"entries without number, room for one", 0, 2, "alias table: 2 entries do not fit in the 25 bytes left"},
        {"entry without number filling the bytes", 0, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AliasBytes file;
        file.u32be(c.version).u32be(c.count).entry("a", "", "", "", c.version != 0 ? &kSeven : nullptr);
        writeAliasFile(file.bytes());
        aliasContainer table;
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(table.load(Path("enginedata/common.alias8")), c.refused == nullptr);
        EXPECT_EQ(table.size(), c.refused == nullptr ? 1u : 0u);
        if (c.refused != nullptr)
        {
            EXPECT_TRUE(log.contains(c.refused)) << (log.lineList().empty() ? "" : log.lineList().front());
        }
    }
}

TEST_F(AliasTest, WrittenTableReadsBackTheSame)
{
    aliasContainer table;
    const char* names[] = {"zinput", "gameconfig", "menuconfig"};
    for (u32 i = 0; i < 3; ++i)
    {
        aliasSlot slot;
        slot.m_text = String8(names[i]);
        slot.m_path = Path((std::string("config/") + names[i] + ".isg").c_str());
        slot.m_number = i;
        table.setSlot(String8(names[i]), slot);
    }
    ArchiveMemory archive;
    ASSERT_TRUE(table.serialize(archive));
    // Version 1, count 3, then the names in ascending order.
    ASSERT_GE(archive.getLength(), 12);
    const u8* data = archive.getData();
    EXPECT_EQ(data[3], 1u);
    EXPECT_EQ(data[7], 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data + 12), 10), "gameconfig");

    archive.rewindForReading();
    aliasContainer copy;
    ASSERT_TRUE(copy.serialize(archive));
    EXPECT_EQ(archive.getBytesLeft(), 0);
    ASSERT_EQ(copy.size(), 3u);
    auto a = table.getAliases().begin();
    auto b = copy.getAliases().begin();
    for (; a != table.getAliases().end(); ++a, ++b)
    {
        EXPECT_TRUE((*a).first == (*b).first);
        EXPECT_TRUE((*a).second.m_text == (*b).second.m_text);
        EXPECT_TRUE((*a).second.m_path == (*b).second.m_path);
        EXPECT_EQ((*a).second.m_number, (*b).second.m_number);
    }
}
} // namespace
