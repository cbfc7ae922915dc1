#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"

#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/TRCLocalisation_Template.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/localisation/LocalisationManager.h"
#include "engine/singleton/Singletons.h"

#include <string>

using namespace ZOR;

namespace
{
class PlainTRCManager : public TRCManagerAdapter
{
public:
    void term() override {}
};

// The cooked fixture tests/data/trc/localisation.tpl.bin (written byte by byte
// by make_localisation.py next to it).
std::string fixtureBytes()
{
    return readFileText(ZOR::Test::testDataFolder() + "/trc/localisation.tpl.bin");
}

const char* kTemplatePath = "enginedata/trc/localisation.tpl";

class TRCLocalisationTest : public ::testing::Test
{
protected:
    TRCLocalisationTest() : m_root("trc_localisation")
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_database = new TemplateDatabase();
        m_database->addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        m_previousDatabase = Singletons::m_this->m_templateDatabase;
        m_previousLocalisation = Singletons::m_this->m_localisationManager;
        Singletons::m_this->m_templateDatabase = m_database;
        Singletons::m_this->m_localisationManager = &m_localisation;
        aliasSlot slot;
        slot.m_path = Path(kTemplatePath);
        m_aliases.getContainer().setSlot(String8("localisationtrc"), slot);
    }
    ~TRCLocalisationTest() override
    {
        delete m_manager; // releases its template before the database goes
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        Singletons::m_this->m_localisationManager = m_previousLocalisation;
        delete m_database;
        delete m_server;
        DeviceFolders::clearFolders();
    }

    void writeCooked(const std::string& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(kTemplatePath)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    TempFolder m_root;
    FileServer* m_server = nullptr;
    TemplateDatabase* m_database = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
    LocalisationManager* m_previousLocalisation = nullptr;
    LocalisationManager m_localisation;
    AliasManager m_aliases;
    PlainTRCManager* m_manager = new PlainTRCManager();
};

TEST_F(TRCLocalisationTest, RecordsAreFoundByContextThroughTheAlias)
{
    const std::string bytes = fixtureBytes();
    ASSERT_FALSE(bytes.empty());
    writeCooked(bytes);
    m_localisation.localisation.texts[static_cast<u32>(m_localisation.getTextLanguage())][200u].text =
        String8("Saving, do not switch off");

    m_manager->onFirstTRCFrame();
    ASSERT_NE(m_manager->getLocalisationTemplate(), nullptr);
    EXPECT_EQ(m_database->findTemplate(Path(kTemplatePath))->getRefCount(), 1u);

    // The first record of 611 wins; the whole texts overwrite the flat fields.
    const TRCLocalisation_Detail* del = m_manager->getTRCLocalisationDetail(611);
    EXPECT_STREQ(del->m_message.getText().cStr(), "Delete this save?");
    EXPECT_EQ(del->m_message.m_locId.m_id, LocalisationId::InvalidId);
    EXPECT_EQ(del->m_buttonA.m_locId.m_id, LocalisationId::InvalidId);
    EXPECT_STREQ(del->m_buttonB.getText().cStr(), "No");
    EXPECT_EQ(del->m_defaultButton, ButtonType_A);
    // A title with its literal asked for keeps the literal despite its id.
    EXPECT_EQ(del->m_title.m_locId.m_id, 100u);
    EXPECT_STREQ(del->m_title.getText().cStr(), "Delete");

    // A localised message, and a box built from it.
    TRCMessage_Base box(StringID(1u), 623, -1);
    box.buildFromLocalisationDetail(623, 2);
    EXPECT_STREQ(box.m_message.cStr(), "Saving, do not switch off");
    EXPECT_STREQ(box.m_title.cStr(), "Warning");
    EXPECT_EQ(box.m_defaultButton, -1);
    EXPECT_EQ(box.m_answeringController, 2);

    // No record: the constructed default.
    const TRCLocalisation_Detail* none = m_manager->getTRCLocalisationDetail(5);
    EXPECT_TRUE(none->m_message.getText().isEmpty());
    EXPECT_EQ(none->m_title.m_locId.m_id, LocalisationId::InvalidId);
    EXPECT_EQ(none->m_defaultButton, ButtonType_B);

    // The engine's writer and reader agree: what is written reads back into
    // the same records (the flat fields are written from the whole texts).
    auto write = [](TRCLocalisation_Template& source)
    {
        ArchiveMemory archive;
        CSerializerObjectBinary writer;
        writer.Init(&archive, false);
        source.Serialize(&writer, ESerialize_Data_Load);
        return std::string(reinterpret_cast<const char*>(archive.getData()), archive.getLength());
    };
    const std::string written = write(*const_cast<TRCLocalisation_Template*>(m_manager->getLocalisationTemplate()));
    ArchiveMemory input(reinterpret_cast<const u8*>(written.data()), static_cast<i32>(written.size()));
    CSerializerObjectBinary reader;
    reader.Init(&input, false);
    TRCLocalisation_Template copy;
    copy.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(copy.m_details.size(), 3u);
    EXPECT_STREQ(copy.m_details[0].m_title.m_literalText.cStr(), "Delete");
    EXPECT_TRUE(copy.m_details[0].m_title.m_useLiteral);
    EXPECT_EQ(copy.m_details[1].m_message.m_locId.m_id, 200u);
    EXPECT_EQ(copy.m_details[2].m_defaultButton, ButtonType_C);
    EXPECT_EQ(write(copy), written);
}

TEST_F(TRCLocalisationTest, DamagedOrMissingTemplateLeavesTheDefaultRecord)
{
    const std::string bytes = fixtureBytes();
    ASSERT_GT(bytes.size(), 40u);
    struct Case
    {
        const char* name;
        std::string data;
        bool write;
    };
    std::string hugeCount = bytes;
    hugeCount[8] = '\x7F'; // record count far beyond the data
    std::string otherClass = bytes;
    otherClass[4] = '\x01';
    const Case cases[] = {
        {"missing", "", false},
        {"truncated", bytes.substr(0, bytes.size() - 9), true},
        {"count", hugeCount, true},
        {"class", otherClass, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        delete m_manager;
        m_manager = new PlainTRCManager();
        m_database->clear();
        if (c.write)
            writeCooked(c.data);
        ZOR::Test::LogLineCapture log;
        EXPECT_FALSE(m_manager->loadLUAFileForTRCLocalisation());
        EXPECT_FALSE(log.lineList().empty());
        EXPECT_EQ(m_manager->getLocalisationTemplate(), nullptr);
        const TRCLocalisation_Detail* detail = m_manager->getTRCLocalisationDetail(611);
        ASSERT_NE(detail, nullptr);
        EXPECT_TRUE(detail->m_message.getText().isEmpty());
        EXPECT_EQ(detail->m_defaultButton, ButtonType_B);
    }
}

TEST(TRCLocalisationTemplate, ClassIdentity)
{
    EXPECT_EQ(TRCLocalisation_Template::GetClassCRCStatic(), StringID("TRCLocalisation_Template").getId());
    TRCLocalisation_Template* created = TRCLocalisation_Template::CreateNewObjectStatic();
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsClassCRC(0xFB182DFCu));
    EXPECT_TRUE(created->IsClassCRC(0xD640A4ACu));
    EXPECT_TRUE(created->IsClassCRC(0xCA5ECDC2u));
    EXPECT_TRUE(created->m_details.empty());
    delete created;
}
} // namespace
