#include "BigEndianBytes.h"
#include "LogLineCapture.h"
#include "MemoryFileManager.h"
#include "TestData.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/Path.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/scene/SceneConfigs.h"
#include "gameplay/SceneConfigManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
constexpr u32 None = 0xFFFFFFFFu;
const u32 ConfigId = classIdOf("DefaultSceneConfig");
const u32 ParametersId = classIdOf("DefaultCSharpClass_GameModeParameters");

std::string readFixture(const char* name)
{
    std::ifstream in(Test::testDataFolder() + "/sceneconfigs/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string bytesOf(const ArchiveMemory& archive)
{
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

bool readContainer(const std::string& bytes, SceneConfigManager::SgsKey& key)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    return SceneConfigManager::serialize(archive, key);
}

std::string writeContainer(SceneConfigManager::SgsKey& key)
{
    ArchiveMemory archive;
    EXPECT_TRUE(SceneConfigManager::serialize(archive, key));
    return bytesOf(archive);
}

// The manager's map as the container it writes.
std::string writeManager(const SceneConfigManager& manager)
{
    return writeContainer(const_cast<SceneConfigManager::SgsKey&>(manager.getConfigs()));
}

// A configuration class counting its live objects, so that a test sees each
// one deleted exactly once (a second deletion is caught by the sanitizer).
class CountedSceneConfig : public SceneConfig
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(CountedSceneConfig, SceneConfig)
    ZOR_DECLARE_SERIALIZE()

public:
    CountedSceneConfig() { ++s_live; }
    ~CountedSceneConfig() override { --s_live; }
    static inline int s_live = 0;
};

void CountedSceneConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SceneConfig");
    SceneConfig::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SceneConfig");
}

// Container bytes: the leading word, the data version and the entry count.
BigEndianBytes container(u32 count)
{
    BigEndianBytes bytes;
    bytes.u32be(0).u32be(1).u32be(count);
    return bytes;
}

// Serves every file as it is, except one whose length it overstates: reading
// that file comes up short.
class ShortReadFile : public File
{
public:
    explicit ShortReadFile(std::string bytes) : m_bytes(std::move(bytes)) {}
    bool read(void* dst, u32 n, u32* got) override
    {
        const u32 count = std::min<u32>(n, static_cast<u32>(m_bytes.size() - m_position));
        std::memcpy(dst, m_bytes.data() + m_position, count);
        m_position += count;
        if (got != nullptr)
            *got = count;
        return true;
    }
    bool read(void* dst, u32 n) override
    {
        u32 got = 0;
        return read(dst, n, &got) && got == n;
    }
    bool close() override { return true; }
    u64 getLength() override { return m_bytes.size() + 16; }
    u64 seek(i64, u16) override { return m_position; }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

class ScriptedFiles : public InMemoryFileManager
{
public:
    File* openFile(const Path& path, u32 mode) override
    {
        const std::string key = memoryFilePathText(path);
        if (key == m_shortPath)
            return new ShortReadFile(m_files[key]);
        return InMemoryFileManager::openFile(path, mode);
    }
    std::string m_shortPath;
};
} // namespace

class SceneConfigManagerTest : public ::testing::Test
{
protected:
    SceneConfigManagerTest()
    {
        String8::createThreadsData();
        static const bool registered =
            (getSceneConfigsFactory()->RegisterObject<CountedSceneConfig>(CountedSceneConfig::GetClassCRCStatic()),
             true);
        (void)registered;
        m_errorLog.emplace(m_errors);
    }
    ~SceneConfigManagerTest() override
    {
        m_errorLog.reset();
        String8::deleteThreadsData();
    }

    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
};

TEST_F(SceneConfigManagerTest, ContainerFixtureReadsAndWritesBackByteExactly)
{
    const std::string base = readFixture("base.sgs");
    ASSERT_FALSE(base.empty());
    SceneConfigManager::SgsKey key;
    ASSERT_TRUE(readContainer(base, key));

    // Ascending unsigned key order; the absent entry keeps its key.
    const u32 keys[] = {0x10u, 0x12345678u, 0x7FFFFFFFu, 0x80000001u};
    const int parameters[] = {2, -1, 0, 1};
    ASSERT_EQ(key.getMap().size(), 4u);
    u32 i = 0;
    for (auto it = key.getMap().begin(); it != key.getMap().end(); ++it, ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ((*it).first.getId(), keys[i]);
        const SceneConfig* config = (*it).second;
        if (parameters[i] < 0)
        {
            EXPECT_EQ(config, nullptr);
            continue;
        }
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->GetObjectClassCRC(), ConfigId);
        ASSERT_EQ(config->getGameModeParameters().size(), static_cast<u32>(parameters[i]));
        for (const GameModeParameters* p : config->getGameModeParameters())
        {
            EXPECT_EQ(p->GetObjectClassCRC(), ParametersId);
            EXPECT_EQ(p->gameMode, None);
        }
    }
    EXPECT_EQ(writeContainer(key), base);

    // Built in another order, the map writes the same bytes.
    SceneConfigManager::SgsKey built;
    for (int k = 3; k >= 0; --k)
    {
        SceneConfig* config = nullptr;
        if (parameters[k] >= 0)
        {
            config = new DefaultSceneConfig();
            for (int p = 0; p < parameters[k]; ++p)
                config->getGameModeParameters().push_back(new DefaultCSharpClass_GameModeParameters());
        }
        built.getMap().Reference(StringID(keys[k])) = config;
    }
    EXPECT_EQ(writeContainer(built), base);

    // The leading word is not looked at; it is written back as 0.
    std::string episode = readFixture("episode.sgs");
    SceneConfigManager::SgsKey episodeKey;
    ASSERT_TRUE(readContainer(episode, episodeKey));
    EXPECT_EQ(episodeKey.getMap().size(), 2u);
    episode.replace(0, 4, std::string(4, '\0'));
    EXPECT_EQ(writeContainer(episodeKey), episode);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(SceneConfigManagerTest, EpisodeMergeReplacesOneEntryAndKeepsTheOthers)
{
    InMemoryFileManager files;
    files.put(Path("sgscontainer"), readFixture("base.sgs"));
    files.put(Path("dlc/ep1/sgscontainer"), readFixture("episode.sgs"));
    SceneConfigManager manager;
    manager.loadDefault();
    ASSERT_TRUE(manager.isLoadingEnabled());
    EXPECT_EQ(writeManager(manager), readFixture("base.sgs"));

    ASSERT_TRUE(manager.load(Path("dlc/ep1/sgscontainer"), true));
    EXPECT_EQ(writeManager(manager), readFixture("merged.sgs"));

    // A replacing load of the same file leaves exactly its entries.
    ASSERT_TRUE(manager.load(Path("dlc/ep1/sgscontainer"), false));
    SceneConfigManager::SgsKey expected;
    ASSERT_TRUE(readContainer(readFixture("episode.sgs"), expected));
    EXPECT_EQ(writeManager(manager), writeContainer(expected));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(SceneConfigManagerTest, ReplacedConfigurationsAreDeletedOnce)
{
    const u32 counted = CountedSceneConfig::GetClassCRCStatic();
    auto entries = [&](std::initializer_list<u32> keys)
    {
        BigEndianBytes bytes = container(static_cast<u32>(keys.size()));
        for (u32 k : keys)
            bytes.u32be(counted).u32be(k).u32be(0);
        return bytes.data;
    };
    InMemoryFileManager files;
    files.put(Path("sgscontainer"), entries({1, 2}));
    files.put(Path("dlc/a/sgscontainer"), entries({2, 3}));
    files.put(Path("empty"), container(0).data);
    {
        SceneConfigManager manager;
        manager.loadDefault();
        EXPECT_EQ(CountedSceneConfig::s_live, 2);
        ASSERT_TRUE(manager.load(Path("dlc/a/sgscontainer"), true));
        // Key 2's first configuration went at once.
        EXPECT_EQ(CountedSceneConfig::s_live, 3);
        ASSERT_TRUE(manager.load(Path("dlc/a/sgscontainer"), true));
        EXPECT_EQ(CountedSceneConfig::s_live, 3);
        EXPECT_EQ(manager.getConfigCount(), 3u);
        // A replacing load of an empty container deletes every configuration.
        ASSERT_TRUE(manager.load(Path("empty"), false));
        EXPECT_EQ(CountedSceneConfig::s_live, 0);
        EXPECT_EQ(manager.getConfigCount(), 0u);
        ASSERT_TRUE(manager.load(Path("dlc/a/sgscontainer"), true));
    }
    EXPECT_EQ(CountedSceneConfig::s_live, 0);
}

TEST_F(SceneConfigManagerTest, RefusedFilesLeaveTheMapAsItWas)
{
    const std::string base = readFixture("base.sgs");
    struct Case
    {
        const char* what;
        std::string bytes;
        bool shortRead;
        const char* cause; // in the first log line
    };
    const Case cases[] = {
        {"entry count past the end", container(0x10000000u).u32be(ConfigId).u32be(1).u32be(0).data, false,
         "268435456 scene configurations cannot fit"},
        {"parameter count past the end", container(1).u32be(ConfigId).u32be(1).u32be(0x40000000u).data, false,
         "1073741824 game mode parameters cannot fit"},
        // An entry takes 8 bytes at least, a parameter 4.
        {"entry count one past the bytes left", container(2).u32be(ConfigId).u32be(1).u32be(0).data, false,
         "2 scene configurations cannot fit in the 12 bytes left"},
        {"parameter count one past the bytes left", container(1).u32be(ConfigId).u32be(1).u32be(1).data, false,
         "1 game mode parameters cannot fit in the 0 bytes left"},
        {"configuration class not registered",
         container(2).u32be(ConfigId).u32be(1).u32be(0).u32be(classIdOf("NoSuchSceneConfig")).u32be(2).u32be(0).data,
         false, "of key 0x00000002 is not registered"},
        {"file ends inside an entry", base.substr(0, base.size() - 2), false, "cannot fit in the 2 bytes left"},
        {"leading word only", std::string(4, '\0'), false, "passes the end"},
        {"no leading word", std::string(3, '\0'), false, "has no header"},
        {"file reads short", base, true, "ended 16 bytes early"},
    };
    for (const Case& c : cases)
    {
        for (bool merge : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (merge ? " (merge)" : " (replace)"));
            ScriptedFiles files;
            files.put(Path("sgscontainer"), base);
            files.put(Path("bad/sgscontainer"), c.bytes);
            if (c.shortRead)
                files.m_shortPath = memoryFilePathText(Path("bad/sgscontainer"));
            SceneConfigManager manager;
            manager.loadDefault();
            ASSERT_EQ(manager.getConfigCount(), 4u);
            m_errors.clear();

            EXPECT_FALSE(manager.load(Path("bad/sgscontainer"), merge));
            EXPECT_EQ(writeManager(manager), base);
            // The cause is logged, then the refusal.
            ASSERT_EQ(m_errors.size(), 2u);
            EXPECT_NE(m_errors[0].find(c.cause), std::string::npos) << m_errors[0];
            EXPECT_NE(m_errors[1].find("bad/sgscontainer"), std::string::npos) << m_errors[1];
        }
    }
}

TEST_F(SceneConfigManagerTest, AbsentEntriesAndUnknownParametersKeepTheirPlace)
{
    // Key 1 stored as absent; key 2 lists an unregistered parameter class,
    // an absent parameter and a default one; key 3 follows.
    BigEndianBytes bytes = container(3);
    bytes.u32be(None).u32be(1);
    bytes.u32be(ConfigId).u32be(2).u32be(3).u32be(classIdOf("NoSuchParameters")).u32be(None).u32be(ParametersId);
    bytes.u32be(ConfigId).u32be(3).u32be(0);
    InMemoryFileManager files;
    files.put(Path("sgscontainer"), bytes.data);
    SceneConfigManager manager;
    manager.loadDefault();

    const SceneConfigManager::SgsKey& configs = manager.getConfigs();
    ASSERT_EQ(configs.getMap().size(), 3u);
    ASSERT_NE(configs.getMap().getValue(StringID(1u)), nullptr);
    EXPECT_EQ(configs.find(StringID(1u)), nullptr);
    ASSERT_NE(configs.find(StringID(2u)), nullptr);
    ASSERT_EQ(configs.find(StringID(2u))->getGameModeParameters().size(), 1u);
    EXPECT_EQ(configs.find(StringID(2u))->getGameModeParameters()[0]->GetObjectClassCRC(), ParametersId);
    ASSERT_NE(configs.find(StringID(3u)), nullptr);
    EXPECT_TRUE(m_errors.empty());

    // A scene's list reads its parameters the same way.
    BigEndianBytes scene;
    scene.u32be(1).u32be(0).u32be(1).u32be(ConfigId).u32be(2).u32be(classIdOf("NoSuchParameters")).u32be(ParametersId);
    ArchiveMemory archive(reinterpret_cast<const u8*>(scene.data.data()), static_cast<i32>(scene.data.size()));
    CSerializerObjectBinary reader(&archive, false);
    SceneConfigs list;
    list.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    ASSERT_EQ(list.getConfigs().size(), 1u);
    EXPECT_EQ(list.getConfigs()[0]->getGameModeParameters().size(), 1u);
    EXPECT_EQ(archive.getBytesLeft(), 0);
}

TEST_F(SceneConfigManagerTest, RemoteFilesAndMissingContainersLoadNothing)
{
    {
        InMemoryFileManager files;
        files.m_remote = true;
        files.put(Path("sgscontainer"), readFixture("base.sgs"));
        files.put(Path("dlc/a/sgscontainer"), readFixture("episode.sgs"));
        SceneConfigManager manager;
        EXPECT_FALSE(manager.load(Path("sgscontainer"), false)); // before loadDefault
        manager.loadDefault();
        EXPECT_FALSE(manager.isLoadingEnabled());
        EXPECT_FALSE(manager.load(Path("dlc/a/sgscontainer"), true));
        EXPECT_EQ(manager.getConfigCount(), 0u);
    }
    {
        InMemoryFileManager files;
        SceneConfigManager manager;
        manager.loadDefault();
        EXPECT_TRUE(manager.isLoadingEnabled());
        EXPECT_EQ(manager.getConfigCount(), 0u);
        EXPECT_FALSE(manager.load(Path("dlc/none/sgscontainer"), true));
    }
    EXPECT_TRUE(m_errors.empty());
}

// The base class is never made itself: only its concrete classes are.
TEST_F(SceneConfigManagerTest, OnlyConcreteConfigurationClassesAreCreated)
{
    std::unique_ptr<SceneConfig> base(SceneConfig::CreateNewObjectStatic());
    EXPECT_EQ(base, nullptr);
    DefaultSceneConfig config;
    std::unique_ptr<IRTTIObject> fromBase(config.SceneConfig::CreateNewObject());
    EXPECT_EQ(fromBase, nullptr);
    std::unique_ptr<IRTTIObject> made(config.CreateNewObject());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetObjectClassCRC(), ConfigId);
}
