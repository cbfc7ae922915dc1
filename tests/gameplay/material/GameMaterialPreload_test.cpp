// Start-up installs the game materials and the display template classes, so
// that a map's preload takes its shader templates, frieze configurations and
// game materials from the template database and gives them back.

#include "../../core/file/FileTestSupport.h"

#include "GameplayHooksScope.h"
#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/file/Path.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/dependencies/MetaPreres.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/resources/PreloadManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/CheatManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/GameMaterialManager.h"
#include "gameplay/GameMaterial_Template.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace ZOR;

namespace
{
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

// The map-dependency form written by hand: one map listing every file.
struct MapDependencyBytes
{
    std::vector<u8> data;
    MapDependencyBytes& u32be(u32 v)
    {
        for (int s = 24; s >= 0; s -= 8)
            data.push_back(static_cast<u8>(v >> s));
        return *this;
    }
    MapDependencyBytes& text(const char* s)
    {
        u32be(static_cast<u32>(std::strlen(s)));
        data.insert(data.end(), s, s + std::strlen(s));
        return *this;
    }
    MapDependencyBytes& file(const char* dir, const char* name)
    {
        text(dir).text(name);
        String8 full(dir);
        full += name;
        return u32be(StringID(full).getId()).u32be(0).u32be(0).u32be(0).u32be(0).u32be(0).u32be(0);
    }
};

class GameMaterialPreloadTest : public ::testing::Test
{
protected:
    GameMaterialPreloadTest() : m_root("gmtpreload")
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
        m_previousMapList = Singletons::m_this->m_metaPreres;
        Singletons::m_this->m_metaPreres = &m_mapList;
        setGameMaterialHooks({});
    }
    ~GameMaterialPreloadTest() override
    {
        PreloadManager::destroy();
        delete Singletons::m_this->m_cheatManager;
        Singletons::m_this->m_cheatManager = nullptr;
        delete Singletons::m_this->m_gameInterface;
        Singletons::m_this->setGameInterface(nullptr);
        Singletons::m_this->m_metaPreres = m_previousMapList;
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        delete m_database;
        delete m_server;
        DeviceFolders::clearFolders();
        String8::deleteThreadsData();
    }

    void writeCooked(const char* source, const std::string& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    u32 refCount(const char* path)
    {
        const TemplateObj* found = m_database->findTemplate(Path(path));
        return found ? found->getRefCount() : 0;
    }

    static void waitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ZOR::Test::GameplayHooksScope m_engineHooks;
    TempFolder m_root;
    FileServer* m_server = nullptr;
    TemplateDatabase* m_database = nullptr;
    TemplateDatabase* m_previousDatabase = nullptr;
    MetaPreres m_mapList;
    MetaPreres* m_previousMapList = nullptr;
};
} // namespace

TEST_F(GameMaterialPreloadTest, MapPreloadTakesAndReleasesEachTemplateKind)
{
    GameInterface* game = gameplay::createGameInterface();
    ASSERT_NE(game, nullptr);
    // The template classes the preload asks for by class id.
    game->initFactories();
    ASSERT_NE(gameMaterialHooks().request, nullptr);
    ASSERT_NE(gameMaterialHooks().release, nullptr);

    GFXMaterialShader_Template shader;
    shader.m_blendMode = 7;
    writeCooked("fx/stone.msh", cook(shader));
    FriseConfig frieze;
    writeCooked("friezes/grass.fcg", cook(frieze));
    GameMaterial_Template material;
    writeCooked("materials/mud.gmt", cook(material));

    MapDependencyBytes b;
    b.u32be(1).text("world/map.isc").u32be(StringID("map").getId()).u32be(4);
    b.u32be(0).u32be(1).u32be(2).u32be(3);
    b.u32be(4);
    b.file("fx/", "stone.msh").file("friezes/", "grass.fcg").file("materials/", "mud.gmt");
    b.file("materials/", "absent.gmt");
    ArchiveMemory archive(b.data.data(), static_cast<i32>(b.data.size()));
    ASSERT_TRUE(m_mapList.loadFromArchive(archive));

    PreloadManager::create();
    PreloadManager* manager = PreloadManager::getInstance();
    ASSERT_NE(manager, nullptr);
    manager->preLoadLogicData(Path("world/map.isc"));
    waitFor([manager] { return !manager->isLoading(); });
    ASSERT_FALSE(manager->isLoading());

    EXPECT_EQ(refCount("fx/stone.msh"), 1u);
    EXPECT_EQ(refCount("friezes/grass.fcg"), 1u);
    EXPECT_EQ(refCount("materials/mud.gmt"), 1u);
    const auto* loadedShader =
        static_cast<const GFXMaterialShader_Template*>(m_database->findTemplate(Path("fx/stone.msh")));
    ASSERT_NE(loadedShader, nullptr);
    EXPECT_EQ(loadedShader->GetObjectClassCRC(), GFXMaterialShader_Template::GetClassCRCStatic());
    EXPECT_EQ(loadedShader->m_blendMode, 7u);
    EXPECT_EQ(m_database->findTemplate(Path("friezes/grass.fcg"))->GetObjectClassCRC(),
              FriseConfig::GetClassCRCStatic());
    EXPECT_EQ(m_database->findTemplate(Path("materials/mud.gmt"))->GetObjectClassCRC(),
              GameMaterial_Template::GetClassCRCStatic());
    EXPECT_EQ(m_database->findTemplate(Path("materials/absent.gmt")), nullptr);

    manager->unLoadLogicData(Path("world/map.isc"));
    EXPECT_EQ(manager->getLogicDataCount(), 0u);
    EXPECT_EQ(refCount("fx/stone.msh"), 0u);
    EXPECT_EQ(refCount("friezes/grass.fcg"), 0u);
    EXPECT_EQ(refCount("materials/mud.gmt"), 0u);
}

TEST_F(GameMaterialPreloadTest, GameMaterialRequestsAreCounted)
{
    GameMaterial_Template material;
    writeCooked("materials/ice.gmt", cook(material));
    EXPECT_EQ(GameMaterialManager::requestGameMaterial(Path()), nullptr);
    EXPECT_EQ(GameMaterialManager::requestGameMaterial(Path("materials/none.gmt")), nullptr);
    const GameMaterial_Template* first = GameMaterialManager::requestGameMaterial(Path("materials/ice.gmt"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameMaterialManager::requestGameMaterial(Path("materials/ice.gmt")), first);
    EXPECT_EQ(first->getRefCount(), 2u);
    GameMaterialManager::releaseGameMaterial(nullptr);
    GameMaterialManager::releaseGameMaterial(first);
    EXPECT_EQ(first->getRefCount(), 1u);
    GameMaterialManager::releaseGameMaterial(first);
    EXPECT_EQ(refCount("materials/ice.gmt"), 0u);
}
