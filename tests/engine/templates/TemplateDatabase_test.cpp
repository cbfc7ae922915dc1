#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/resources/ResourceManager.h"
#include "engine/singleton/Singletons.h"

#include <cstring>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
// A template class of the kind actors use, with one field of its own.
class TestActor_Template : public TemplatePickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestActor_Template, TemplatePickable)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Component;
    u32 m_speed = 5;
    String8 m_name;
};

void TestActor_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplatePickable");
    TemplatePickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplatePickable");
    serializer->Serialize("speed", m_speed);
    serializer->Serialize("name", m_name);
}

// A template class derived from it, registered in a factory.
class TestBoss_Template : public TestActor_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestBoss_Template, TestActor_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 m_phases = 1;
};

void TestBoss_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TestActor_Template");
    TestActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TestActor_Template");
    serializer->Serialize("phases", m_phases);
}

// Another template class, not derived from the actor template.
class TestConfig_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestConfig_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    u32 m_value = 0;
};

void TestConfig_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("value", m_value);
}

// A template that refuses to load.
class TestBroken_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TestBroken_Template, TemplateObj)

public:
    bool onTemplateLoaded(bool) override { return false; }
};

// Records the message boxes it is asked to show.
class RecordingSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
    ZOR_MESSAGEBOX_RESULT messageBox(const String8& title, const String8& text, u32 style) override
    {
        boxes.push_back(std::string(title.cStr()) + "|" + text.cStr() + "|" + std::to_string(style));
        return ZOR_MESSAGEBOX_RESULT_OK;
    }
    using SystemAdapter::messageBox;
    std::vector<std::string> boxes;
};

// The bytes of a cooked template as the engine's serializer writes them:
// data version, class id, the fields with the cooked-data flag.
template <typename T>
std::string cook(T& object)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(T::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, ESerialize_Data_Load);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

class TemplateDatabaseTest : public ::testing::Test
{
protected:
    TemplateDatabaseTest() : m_root("templates"), m_factory("templateTestFactory")
    {
        String8::createThreadsData();
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = new FileServer();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        m_factory.RegisterObject<TestBoss_Template>(TestBoss_Template::GetClassCRCStatic());
        m_factory.RegisterObject<TestConfig_Template>(TestConfig_Template::GetClassCRCStatic());
        m_database = new TemplateDatabase();
        m_database->addLoadFlags(TemplateDatabase::LoadFlag_Binary | TemplateDatabase::LoadFlag_LoadInPlace);
        m_previousDatabase = Singletons::m_this->m_templateDatabase;
        Singletons::m_this->m_templateDatabase = m_database;
    }
    ~TemplateDatabaseTest() override
    {
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        delete m_database;
        delete m_server;
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    // Writes the cooked file of a source path in the data folder.
    void writeCooked(const char* source, const std::string& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    void runFrames(u32 frames)
    {
        for (u32 i = 0; i < frames; ++i)
        {
            if (m_database->updateCleanUnusedTemplates())
                m_database->cleanUnusedTemplates();
        }
    }

    TempFolder m_root;
    ObjectFactory m_factory;
    FileServer* m_server = nullptr;
    TemplateDatabase* m_database = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
};

TEST_F(TemplateDatabaseTest, CookedTemplateLoadsFromItsCookedPathAndIsShared)
{
    TestActor_Template source;
    source.m_tags.push_back(String8("enemy"));
    source.m_tags.push_back(String8("flying"));
    source.m_conditionalUpdate = true;
    source.m_updateLayer = 3;
    source.m_speed = 42;
    source.m_name = String8("bat");
    writeCooked("world/actors/bat.tpl", cook(source));

    const Path path("world/actors/bat.tpl");
    const TestActor_Template* first = m_database->requestTemplate<TestActor_Template>(path, ObjectRef());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_speed, 42u);
    EXPECT_STREQ(first->m_name.cStr(), "bat");
    ASSERT_EQ(first->getTagList().size(), 2u);
    EXPECT_STREQ(first->getTagList()[1].cStr(), "flying");
    EXPECT_TRUE(first->getConditionalUpdate());
    EXPECT_FALSE(first->getFirstFlag());
    EXPECT_EQ(first->getUpdateLayer(), 3);
    EXPECT_TRUE(first->getFile() == path);
    EXPECT_EQ(first->getRefCount(), 1u);
    // Loaded templates hold a resource container for what they use.
    EXPECT_NE(first->getResourceContainer(), nullptr);

    // A second request shares the same object.
    const TestActor_Template* second = m_database->requestTemplate<TestActor_Template>(path, ObjectRef());
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->getRefCount(), 2u);
    // Also as a base class.
    EXPECT_EQ(m_database->requestTemplate<TemplatePickable>(path, ObjectRef()), first);
    EXPECT_EQ(first->getRefCount(), 3u);
    // Not as an unrelated class: null, and no reference taken.
    EXPECT_EQ(m_database->requestTemplate<TestConfig_Template>(path, ObjectRef()), nullptr);
    EXPECT_EQ(first->getRefCount(), 3u);
}

TEST_F(TemplateDatabaseTest, HandMadeBytesOfAPickableTemplate)
{
    // Version 1, class id of TemplatePickable, tags ["ab"], first flag,
    // conditional update, update layer 7 (reset to 0 after loading).
    const unsigned char bytes[] = {0, 0,   0,   1, 0x7D, 0x85, 0xE5, 0x99, 0, 0, 0, 1, 0, 0, 0,
                                   2, 'a', 'b', 0, 0,    0,    1,    0,    0, 0, 0, 0, 0, 0, 7};
    writeCooked("world/plain.tpl", std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes)));
    const TemplatePickable* loaded =
        m_database->requestTemplate<TemplatePickable>(Path("world/plain.tpl"), ObjectRef());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getTagList().size(), 1u);
    EXPECT_STREQ(loaded->getTagList()[0].cStr(), "ab");
    EXPECT_TRUE(loaded->getFirstFlag());
    EXPECT_FALSE(loaded->getConditionalUpdate());
    EXPECT_EQ(loaded->getUpdateLayer(), 0);
    vector<String8, MemoryId::mId_Vector> tags;
    loaded->getTags(tags);
    EXPECT_EQ(tags.size(), 1u);
}

TEST_F(TemplateDatabaseTest, StoredClassIdDecidesTheClassThatReadsTheBytes)
{
    TestBoss_Template boss;
    boss.m_speed = 7;
    boss.m_phases = 3;
    writeCooked("world/boss.tpl", cook(boss));
    TestConfig_Template config;
    config.m_value = 9;
    writeCooked("world/config.tpl", cook(config));

    // A derived template class, registered: read as what the file holds.
    const TestActor_Template* asActor =
        m_database->requestTemplate<TestActor_Template>(Path("world/boss.tpl"), ObjectRef());
    ASSERT_NE(asActor, nullptr);
    ASSERT_TRUE(asActor->IsClassCRC(TestBoss_Template::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<const TestBoss_Template*>(asActor)->m_phases, 3u);
    EXPECT_EQ(asActor->m_speed, 7u);

    // Another template class than the one asked for: null with a log line,
    // and nothing is cached.
    ZOR::Test::LogLineCapture log;
    EXPECT_EQ(m_database->requestTemplate<TestActor_Template>(Path("world/config.tpl"), ObjectRef()), nullptr);
    EXPECT_TRUE(log.contains("not a TestActor_Template"));
    EXPECT_EQ(m_database->findTemplate(Path("world/config.tpl")), nullptr);
    // Asked for as its own class, it loads.
    const TestConfig_Template* asConfig =
        m_database->requestTemplate<TestConfig_Template>(Path("world/config.tpl"), ObjectRef());
    ASSERT_NE(asConfig, nullptr);
    EXPECT_EQ(asConfig->m_value, 9u);

    // An id no factory knows.
    std::string unknown = cook(config);
    unknown[4] = 0x12;
    writeCooked("world/unknown.tpl", unknown);
    EXPECT_EQ(m_database->requestTemplate<TemplateObj>(Path("world/unknown.tpl"), ObjectRef()), nullptr);
}

TEST_F(TemplateDatabaseTest, DamagedOrMissingFilesGiveNull)
{
    TestActor_Template source;
    source.m_tags.push_back(String8("a"));
    source.m_name = String8("long enough name");
    const std::string whole = cook(source);

    struct Case
    {
        const char* name;
        std::string bytes;
    };
    std::string hugeCount = whole;
    hugeCount[8] = 0x7F; // tag count 0x7F000001
    const Case cases[] = {
        {"empty", std::string()},
        {"header only", whole.substr(0, 6)},
        {"truncated fields", whole.substr(0, whole.size() - 5)},
        {"tag count past the end", hugeCount},
    };
    for (const Case& c : cases)
    {
        writeCooked("world/bad.tpl", c.bytes);
        ZOR::Test::LogLineCapture log;
        EXPECT_EQ(m_database->requestTemplate<TestActor_Template>(Path("world/bad.tpl"), ObjectRef()), nullptr)
            << c.name;
        EXPECT_FALSE(log.lineList().empty()) << c.name;
        EXPECT_EQ(m_database->getTemplateCount(), 0u) << c.name;
    }
    EXPECT_EQ(m_database->requestTemplate<TestActor_Template>(Path("world/missing.tpl"), ObjectRef()), nullptr);
    EXPECT_EQ(m_database->getTemplateCount(), 0u);
}

TEST_F(TemplateDatabaseTest, TemplatesAreFreedTenFramesAfterTheirLastRelease)
{
    TestActor_Template source;
    writeCooked("world/a.tpl", cook(source));
    writeCooked("world/b.tpl", cook(source));
    const Path a("world/a.tpl");
    const Path b("world/b.tpl");

    ASSERT_NE(m_database->requestTemplate<TestActor_Template>(a, ObjectRef()), nullptr);
    ASSERT_NE(m_database->requestTemplate<TestActor_Template>(a, ObjectRef()), nullptr);
    ASSERT_NE(m_database->requestTemplate<TestActor_Template>(b, ObjectRef()), nullptr);

    // Two requests, two releases: only the second puts it on the release list.
    m_database->releaseTemplate(a, ObjectRef());
    EXPECT_EQ(m_database->getReleasedCount(), 0u);
    m_database->releaseTemplate(a, ObjectRef());
    EXPECT_EQ(m_database->getReleasedCount(), 1u);
    runFrames(5);
    // A release restarts the count for the whole burst.
    m_database->releaseTemplate(b, ObjectRef());
    runFrames(9);
    EXPECT_NE(m_database->findTemplate(a), nullptr);
    EXPECT_NE(m_database->findTemplate(b), nullptr);
    EXPECT_TRUE(m_database->updateCleanUnusedTemplates());
    m_database->cleanUnusedTemplates();
    EXPECT_EQ(m_database->findTemplate(a), nullptr);
    EXPECT_EQ(m_database->findTemplate(b), nullptr);
    EXPECT_EQ(m_database->getReleasedCount(), 0u);
    EXPECT_FALSE(m_database->updateCleanUnusedTemplates());

    // Requested again before the clean-up: it survives with a count of 1.
    const TestActor_Template* again = m_database->requestTemplate<TestActor_Template>(a, ObjectRef());
    ASSERT_NE(again, nullptr);
    m_database->releaseTemplate(a, ObjectRef());
    EXPECT_EQ(m_database->requestTemplate<TestActor_Template>(a, ObjectRef()), again);
    runFrames(20);
    EXPECT_EQ(m_database->findTemplate(a), again);
    EXPECT_EQ(again->getRefCount(), 1u);

    // Releasing an unknown path does nothing; without deferred release the
    // last release destroys at once.
    m_database->releaseTemplate(Path("world/none.tpl"), ObjectRef());
    m_database->setDeferRelease(false);
    m_database->releaseTemplate(a, ObjectRef());
    EXPECT_EQ(m_database->findTemplate(a), nullptr);
}

TEST_F(TemplateDatabaseTest, ResourceContainerIsRegisteredWhileTheTemplateLives)
{
    ResourceManager resources;
    TestActor_Template source;
    writeCooked("world/a.tpl", cook(source));
    const TestActor_Template* loaded =
        m_database->requestTemplate<TestActor_Template>(Path("world/a.tpl"), ObjectRef());
    ASSERT_NE(loaded, nullptr);
    ResourceContainer* container = loaded->getResourceContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_TRUE(resources.isResourceContainerRegistered(container));
    m_database->setDeferRelease(false);
    m_database->releaseTemplate(Path("world/a.tpl"), ObjectRef());
    EXPECT_FALSE(resources.isResourceContainerRegistered(container));
}

TEST_F(TemplateDatabaseTest, LoadFlagsChooseTheLoader)
{
    TestActor_Template source;
    source.m_speed = 99;
    writeCooked("world/a.tpl", cook(source));

    // Neither flag: every request returns null.
    m_database->setLoadFlags(0);
    EXPECT_EQ(m_database->requestTemplate<TestActor_Template>(Path("world/a.tpl"), ObjectRef()), nullptr);

    // Load in place alone: the file is not read, the template holds the
    // class's defaults, in one block.
    m_database->setLoadFlags(TemplateDatabase::LoadFlag_LoadInPlace);
    const TestActor_Template* defaults =
        m_database->requestTemplate<TestActor_Template>(Path("world/a.tpl"), ObjectRef());
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->m_speed, 5u);
    EXPECT_TRUE(defaults->isLoadedInPlace());
    m_database->releaseTemplate(Path("world/a.tpl"), ObjectRef());
    runFrames(10);
    EXPECT_EQ(m_database->findTemplate(Path("world/a.tpl")), nullptr);
}

TEST_F(TemplateDatabaseTest, FailedPostLoadKeepsTheTemplateAndLogs)
{
    TestBroken_Template broken;
    writeCooked("world/broken.tpl", cook(broken));
    ZOR::Test::LogLineCapture log;
    RecordingSystemAdapter system;
    const TestBroken_Template* loaded =
        m_database->requestTemplate<TestBroken_Template>(Path("world/broken.tpl"), ObjectRef());
    EXPECT_NE(loaded, nullptr);
    EXPECT_TRUE(log.contains("Errors in template: world/broken.tpl"));
    // The box: title, the text with the path on its own line, button set 1.
    EXPECT_EQ(system.boxes, std::vector<std::string>{"ERROR|Errors in template:\nworld/broken.tpl|1"});
    // Still handed out on the next request.
    EXPECT_EQ(m_database->requestTemplate<TestBroken_Template>(Path("world/broken.tpl"), ObjectRef()), loaded);
}

TEST_F(TemplateDatabaseTest, ClientHandlerReleasesEveryPathOnce)
{
    TestActor_Template source;
    const char* names[] = {"world/a.tpl", "world/b.tpl", "world/c.tpl"};
    {
        TemplateClientHandler handler;
        for (const char* name : names)
        {
            writeCooked(name, cook(source));
            ASSERT_NE(m_database->requestTemplate<TestActor_Template>(Path(name), ObjectRef()), nullptr);
            handler.addUsedTemplate(Path(name));
        }
        ASSERT_NE(m_database->requestTemplate<TestActor_Template>(Path(names[0]), ObjectRef()), nullptr);
        handler.freeUsedTemplates();
        EXPECT_EQ(handler.getUsedTemplateCount(), 0u);
        EXPECT_EQ(m_database->getReleasedCount(), 2u);
        EXPECT_EQ(m_database->findTemplate(Path(names[0]))->getRefCount(), 1u);
    }
    runFrames(10);
    EXPECT_EQ(m_database->getTemplateCount(), 1u);
}
} // namespace
