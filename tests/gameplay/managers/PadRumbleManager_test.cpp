// Named rumbles reach the input adapter's pads; the rumble table is read
// from the template the alias table names.
#include "../../core/file/FileTestSupport.h"
#include "../../engine/physics/CookedBytes.h"

#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Managers/PadRumbleManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct RumbleCall
{
    u32 pad;
    double duration;
    float left;
    float right;
};

// An adapter with two pads that records the rumble calls.
class RumblePads : public InputAdapter
{
public:
    RumblePads() : InputAdapter(false)
    {
        m_pads.padCount = 2;
        addController(&m_pads);
    }
    void startRumble(u32 pad, double duration, float left, float right) override
    {
        m_started.push_back({pad, duration, left, right});
    }
    void stopRumble(u32 pad) override { m_stopped.push_back(pad); }
    Controller m_pads;
    std::vector<RumbleCall> m_started;
    std::vector<u32> m_stopped;
};

TEST(PadRumbleManager, TheFirstRumbleOfANamePlaysOnAPadTheAdapterHas)
{
    PadRumbleManager manager;
    const StringID hit(0x41u);
    {
        // Nothing to play on without an adapter; stopping is skipped too.
        manager.startRumble(hit, 0);
        manager.stopRumble(0);
    }
    RumblePads pads;
    ASSERT_EQ(pads.getGamePadCount(), 2u);
    manager.startRumble(hit, 0); // empty table: nothing
    EXPECT_TRUE(pads.m_started.empty());

    vector<PadRumble> table;
    table.push_back({hit, 0.75f, 0.5f});
    table.push_back({hit, 0.25f, 2.0f});
    manager.setRumbles(table);
    manager.startRumble(hit, 1);
    manager.startRumble(hit, 2); // the pad count itself: no such pad
    manager.startRumble(StringID(0x42u), 0);
    ASSERT_EQ(pads.m_started.size(), 1u);
    EXPECT_EQ(pads.m_started[0].pad, 1u);
    EXPECT_EQ(pads.m_started[0].duration, 0.5);
    EXPECT_EQ(pads.m_started[0].left, 0.75f);
    EXPECT_EQ(pads.m_started[0].right, 0.75f);

    manager.stopRumble(0xFFFFFFFFu);
    EXPECT_EQ(pads.m_stopped, (std::vector<u32>{0xFFFFFFFFu}));
}

// A rumble table laid out by hand: the class id, then the template base (no
// bytes), the rumble count and each rumble's name, intensity and duration.
CookedBytes::Writer rumbleTable()
{
    CookedBytes::Writer bytes;
    bytes.u32v(PadRumbleManager_Template::GetClassCRCStatic());
    bytes.u32v(2);
    bytes.u32v(StringID("hit").getId()).f32v(0.75f).f32v(0.5f);
    bytes.u32v(StringID("land").getId()).f32v(0.25f).f32v(1.5f);
    return bytes;
}

TEST(PadRumbleManager, TheRumbleTableReadsEachRumbleInOrder)
{
    const std::vector<u8> bytes = rumbleTable().bytes();
    // Past the data version and the class id, as the template database
    // reads a template.
    std::vector<u8> fields(bytes.begin(), bytes.end());
    fields.erase(fields.begin() + 4, fields.begin() + 8);
    PadRumbleManager_Template table;
    ASSERT_TRUE(CookedBytes::read(fields, table));
    ASSERT_EQ(table.rumbles.size(), 2u);
    EXPECT_EQ(table.rumbles[0].name, StringID("hit"));
    EXPECT_EQ(table.rumbles[0].intensity, 0.75f);
    EXPECT_EQ(table.rumbles[0].duration, 0.5f);
    EXPECT_EQ(table.rumbles[1].name, StringID("land"));
    EXPECT_EQ(table.rumbles[1].duration, 1.5f);
    EXPECT_EQ(CookedBytes::write(table), fields);

    // A count the data cannot hold fails the read.
    std::vector<u8> cut(fields.begin(), fields.end() - 4);
    PadRumbleManager_Template truncated;
    EXPECT_FALSE(CookedBytes::read(cut, truncated));
}

// init takes the table the alias "padrumble" names from the template
// database; without the alias, or when the table does not load, the table
// stays empty.
class PadRumbleTableTest : public ::testing::Test
{
protected:
    PadRumbleTableTest() : m_root("padrumble")
    {
        String8::createThreadsData();
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_database = new TemplateDatabase();
        m_database->addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        m_previousDatabase = Singletons::m_this->m_templateDatabase;
        Singletons::m_this->m_templateDatabase = m_database;
    }
    ~PadRumbleTableTest() override
    {
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        delete m_database;
        delete m_server;
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    void writeCooked(const char* source, const std::vector<u8>& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked),
                      std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void nameTable(const char* source)
    {
        aliasSlot slot;
        slot.m_path = Path(source);
        m_aliases.getContainer().setSlot(String8(PadRumbleManager_Template::Alias), slot);
    }

    TempFolder m_root;
    FileServer* m_server = nullptr;
    TemplateDatabase* m_database = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
    AliasManager m_aliases;
};

TEST_F(PadRumbleTableTest, InitTakesTheRumblesOfTheNamedTable)
{
    writeCooked("gameconfig/rumbles.tpl", rumbleTable().bytes());
    PadRumbleManager manager;
    manager.init();
    EXPECT_TRUE(manager.isInitialized());
    EXPECT_TRUE(manager.getRumbles().empty()) << "no alias: nothing read";

    nameTable("gameconfig/rumbles.tpl");
    manager.init();
    ASSERT_EQ(manager.getRumbles().size(), 2u);
    EXPECT_EQ(manager.getRumbles()[1].name, StringID("land"));
    const TemplateObj* read = m_database->findTemplate(Path("gameconfig/rumbles.tpl"));
    EXPECT_TRUE(read == nullptr || read->getRefCount() == 0) << "the table is given back";

    RumblePads pads;
    manager.startRumble(StringID("land"), 0);
    ASSERT_EQ(pads.m_started.size(), 1u);
    EXPECT_EQ(pads.m_started[0].duration, 1.5);
    EXPECT_EQ(pads.m_started[0].left, 0.25f);

    PadRumbleManager missing;
    nameTable("gameconfig/none.tpl");
    missing.init();
    EXPECT_TRUE(missing.getRumbles().empty());
}
} // namespace
